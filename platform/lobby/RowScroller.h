// The vertical scroll position over rows that both lobby widgets keep, with the thin bar they draw
// at their right edge: a press above or below the thumb pages, the wheel moves three rows.
#pragma once

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/ui/WinUser.h"

class CRowScroller {
 public:
  static constexpr int kBarWidth = 10;

  // Keeps the top row in range; a view that showed the end keeps showing it when `follow`.
  void SetCounts(int total, int visible, bool follow) {
    const bool atEnd = AtEnd();
    m_total = std::max(0, total);
    m_visible = std::max(1, visible);
    if (follow && atEnd) m_top = MaxTop();
    m_top = std::clamp(m_top, 0, MaxTop());
  }
  int Top() const { return m_top; }
  int Total() const { return m_total; }
  int Visible() const { return m_visible; }
  bool AtEnd() const { return m_top >= MaxTop(); }
  // True when the top row changed.
  bool ScrollBy(int rows) {
    const int before = m_top;
    m_top = std::clamp(m_top + rows, 0, MaxTop());
    return m_top != before;
  }
  bool Wheel(short delta) { return ScrollBy(delta > 0 ? -3 : 3); }

  // The bar's rectangle in a client area.
  static RECT Bar(const RECT& area) {
    return RECT{area.right - kBarWidth, area.top, area.right, area.bottom};
  }
  void Paint(HDC dc, const RECT& bar) const {
    HBRUSH track = ::CreateSolidBrush(RGB(236, 236, 236));
    ::FillRect(dc, &bar, track);
    ::DeleteObject(track);
    if (m_total <= m_visible) return;
    const RECT thumb = Thumb(bar);
    HBRUSH brush = ::CreateSolidBrush(RGB(170, 170, 170));
    ::FillRect(dc, &thumb, brush);
    ::DeleteObject(brush);
  }
  // A press in the bar pages towards it; true when the press was in the bar.
  bool Press(const RECT& bar, POINT p) {
    if (!::PtInRect(&bar, p)) return false;
    const RECT thumb = Thumb(bar);
    if (p.y < thumb.top) ScrollBy(-m_visible);
    if (p.y >= thumb.bottom) ScrollBy(m_visible);
    return true;
  }

 private:
  int MaxTop() const { return std::max(0, m_total - m_visible); }
  RECT Thumb(const RECT& bar) const {
    const int h = bar.bottom - bar.top;
    if (m_total <= 0) return bar;
    const int thumbH = std::max(12, h * m_visible / std::max(m_total, 1));
    const int span = std::max(0, h - thumbH);
    const int y = MaxTop() > 0 ? span * m_top / MaxTop() : 0;
    return RECT{bar.left + 2, bar.top + y, bar.right - 2, bar.top + y + thumbH};
  }

  int m_total = 0;
  int m_visible = 1;
  int m_top = 0;
};
