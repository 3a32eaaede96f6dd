// MFC's geometry value classes over the Win32 structs.
#pragma once

#include <algorithm>

#include "platform/base/WinTypes.h"

class CSize : public SIZE {
 public:
  constexpr CSize() : SIZE{0, 0} {}
  constexpr CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
  // Implicit on purpose of use: a plain SIZE can stand wherever a CSize is expected, and the class
  // adds no data of its own.
  constexpr CSize(const SIZE& s) : SIZE(s) {}
  constexpr bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
  constexpr CSize operator+(const CSize& o) const { return {cx + o.cx, cy + o.cy}; }
  constexpr CSize operator-(const CSize& o) const { return {cx - o.cx, cy - o.cy}; }
};

class CPoint : public POINT {
 public:
  constexpr CPoint() : POINT{0, 0} {}
  constexpr CPoint(int x_, int y_) : POINT{x_, y_} {}
  constexpr CPoint(const POINT& p) : POINT(p) {}
  // An LPARAM from a mouse message: signed x in the low word, y in the high word.
  explicit constexpr CPoint(LPARAM lp) : POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)} {}
  constexpr bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  constexpr CPoint operator+(const CSize& s) const { return {x + s.cx, y + s.cy}; }
  constexpr CPoint operator-(const CSize& s) const { return {x - s.cx, y - s.cy}; }
  // The operand type decides the result: point minus point is a size, point minus size is a point.
  // (10,7) - (4,2) gives the size (6,5).
  constexpr CSize operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
  constexpr CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
  constexpr void Offset(int dx, int dy) { x += dx; y += dy; }
  constexpr CPoint& operator+=(const CSize& s) { x += s.cx; y += s.cy; return *this; }
  constexpr CPoint& operator-=(const CSize& s) { x -= s.cx; y -= s.cy; return *this; }
};

class CRect : public RECT {
 public:
  constexpr CRect() : RECT{0, 0, 0, 0} {}
  constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  constexpr CRect(const RECT& r) : RECT(r) {}
  // A null pointer gives the all-zero rectangle instead of being dereferenced.
  constexpr CRect(const RECT* r) : RECT(r ? *r : RECT{}) {}
  // With a SIZE the second argument is added to the corner; with a POINT, below, it is the
  // opposite corner itself. From (10,20), a SIZE of 5 by 5 ends at (15,25), while a POINT (5,5)
  // ends at (5,5) and leaves the rectangle inverted.
  constexpr CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
  constexpr CRect(POINT tl, POINT br) : RECT{tl.x, tl.y, br.x, br.y} {}

  // Negative when the edges are inverted; NormalizeRect puts them in order first.
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr CSize Size() const { return {Width(), Height()}; }
  constexpr CPoint TopLeft() const { return {left, top}; }
  constexpr CPoint BottomRight() const { return {right, bottom}; }
  // Integer division rounds toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2. The sum of
  // the two edges must fit in an int.
  constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
  // Inverted edges count as empty too, not just equal ones. IsRectNull is narrower: (5,5,5,9) is
  // empty but not null.
  constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
  constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // Half-open: the right and bottom edges are outside, as in Win32.
  constexpr bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  constexpr void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  constexpr void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  constexpr void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  constexpr void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
  // Both opposite edges shift by the same distance, so the size is kept; assigning left and top
  // alone would change it.
  constexpr void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
  constexpr void MoveToX(int x) { OffsetRect(x - left, 0); }
  constexpr void MoveToY(int y) { OffsetRect(0, y - top); }
  // Each side moves by the full amount, so the width grows by 2 * dx and the height by 2 * dy;
  // negative values shrink.
  constexpr void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
  constexpr void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
  // Nothing stops at zero size: a width of 10 from 0 deflated by 6 leaves left 6 and right 4, an
  // inverted rectangle that IsRectEmpty reports as empty.
  constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  constexpr void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  constexpr void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // Returns false and leaves an empty rectangle when the two do not overlap.
  constexpr bool IntersectRect(const RECT& a, const RECT& b) {
    // The result is built apart from the target because a or b may be this very rectangle, as in
    // operator&=. (0,0,10,10) and (5,5,20,20) give (5,5,10,10); rectangles that merely share an
    // edge give an empty result.
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    if (r.IsRectEmpty()) {
      SetRectEmpty();
      return false;
    }
    *this = r;
    return true;
  }
  constexpr bool UnionRect(const RECT& a, const RECT& b) {
    const CRect ca(a), cb(b);
    // An empty operand is left out, so an all-zero rectangle used as a starting value does not
    // stretch the union to the origin. When both are empty the result takes b's edges as they are
    // and the return is false.
    if (ca.IsRectEmpty()) { *this = cb; return !cb.IsRectEmpty(); }
    if (cb.IsRectEmpty()) { *this = ca; return true; }
    SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom));
    return true;
  }
  constexpr bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  constexpr CRect& operator&=(const RECT& o) { IntersectRect(*this, o); return *this; }
  constexpr CRect& operator|=(const RECT& o) { UnionRect(*this, o); return *this; }
  // The pointer refers to this object, so a function that fills a RECT writes straight into it.
  constexpr operator LPRECT() { return this; }
  constexpr operator LPCRECT() const { return this; }
};
