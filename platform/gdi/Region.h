// A region as y-x banded rectangles: rows of equal height, each a sorted list of disjoint spans.
// The value type behind HRGN and behind every DC's clip.
#pragma once

#include <vector>

#include "platform/base/WinTypes.h"

class Region {
 public:
  Region() = default;
  static Region FromRect(const RECT& rc);
  static Region FromEllipse(const RECT& rc);
  static Region FromRoundRect(const RECT& rc, int ellipseWidth, int ellipseHeight);
  // mode: RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF.
  static Region Combine(const Region& a, const Region& b, int mode);

  bool IsEmpty() const { return m_rects.empty(); }
  bool IsSimple() const { return m_rects.size() == 1; }
  const std::vector<RECT>& Rects() const { return m_rects; }
  RECT Bounds() const;
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& rc) const;
  void Offset(int dx, int dy);
  bool operator==(const Region& o) const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;

 private:
  static Region FromRows(int top, const std::vector<std::pair<int, int>>& rows);
  std::vector<RECT> m_rects;  // sorted by top, then left; bands do not overlap
};

// The spans [x0, x1) of the ellipse inscribed in `rc` for the rows [y0, y1), one per row (empty
// outside the ellipse).
void EllipseSpans(const RECT& rc, int y0, int y1, std::vector<std::pair<int, int>>& spans);
// The same for a rectangle with rounded corners.
void RoundRectSpans(const RECT& rc, int ellipseWidth, int ellipseHeight, int y0, int y1,
                    std::vector<std::pair<int, int>>& spans);
