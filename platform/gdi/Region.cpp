/*
 * Keeps a set of pixels as rectangles sorted by top and then left, and builds, combines and
 * queries such sets. Curved shapes first become one span per row, and two regions are combined
 * band by band between their horizontal edges; both paths end in a builder that joins equal
 * neighbouring bands. Because of that joining, equal areas give equal lists, which comparison and
 * the region kind depend on. The queries stop early on the strength of the sort order, so new code
 * must preserve it.
 */
#include "platform/gdi/Region.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/Gdi.h"

namespace {

using Spans = std::vector<std::pair<int, int>>;

// Spans of `rects` that cover the band [y0, y1) (the band lies wholly inside or outside each row).
void SpansInBand(const std::vector<RECT>& rects, int y0, Spans& out) {
  out.clear();
  for (const RECT& r : rects) {
    // The list is sorted by top, so no later rectangle can reach this band either.
    if (r.top > y0) break;
    if (r.bottom > y0) out.emplace_back(r.left, r.right);
  }
}

bool Apply(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND:
      return a && b;
    case RGN_OR:
      return a || b;
    case RGN_XOR:
      return a != b;
    case RGN_DIFF:
      return a && !b;
    default:
      return a;
  }
}

// Cuts the row at every edge of both inputs. Between two neighbouring cuts neither input changes,
// so testing the left end is enough. For [0, 10) and [5, 15) the cuts are 0, 5, 10 and 15: AND
// keeps [5, 10), XOR keeps [0, 5) and [10, 15).
void CombineSpans(const Spans& a, const Spans& b, int mode, Spans& out) {
  out.clear();
  std::vector<int> xs;
  xs.reserve((a.size() + b.size()) * 2);
  for (auto& s : a) {
    xs.push_back(s.first);
    xs.push_back(s.second);
  }
  for (auto& s : b) {
    xs.push_back(s.first);
    xs.push_back(s.second);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    const int x0 = xs[i], x1 = xs[i + 1];
    while (ia < a.size() && a[ia].second <= x0) ++ia;
    while (ib < b.size() && b[ib].second <= x0) ++ib;
    // The indexes only move forward, which needs both span lists sorted and free of overlaps.
    const bool inA = ia < a.size() && a[ia].first <= x0;
    const bool inB = ib < b.size() && b[ib].first <= x0;
    if (!Apply(mode, inA, inB)) continue;
    // Touching pieces are joined, so that OR of [0, 5) and [5, 9) gives the single span [0, 9).
    if (!out.empty() && out.back().second == x0)
      out.back().second = x1;
    else
      out.emplace_back(x0, x1);
  }
}

// Builds banded rectangles from per-row spans, merging equal neighbouring rows.
class BandBuilder {
 public:
  explicit BandBuilder(std::vector<RECT>& out) : m_out(out) {}
  // Bands must arrive from top to bottom, since only the last one is remembered for merging.
  void Add(int y0, int y1, const Spans& spans) {
    if (y1 <= y0) return;
    // An empty band clears the remembered spans, so the rows below a gap start new rectangles.
    if (spans.empty()) {
      m_lastStart = m_out.size();
      m_lastSpans.clear();
      m_lastBottom = y0;
      return;
    }
    // If this band touches the last one and has the same spans, the existing rectangles are
    // stretched down: three equal rows end as one rectangle three rows high.
    if (m_lastBottom == y0 && spans == m_lastSpans && m_lastStart < m_out.size()) {
      for (size_t i = m_lastStart; i < m_out.size(); ++i) m_out[i].bottom = y1;
    } else {
      m_lastStart = m_out.size();
      for (auto& s : spans) m_out.push_back(RECT{s.first, y0, s.second, y1});
      m_lastSpans = spans;
    }
    m_lastBottom = y1;
  }

 private:
  std::vector<RECT>& m_out;
  // Index in m_out of the first rectangle of the last band.
  size_t m_lastStart = 0;
  Spans m_lastSpans;
  int m_lastBottom = 0;
};

}  // namespace

void EllipseSpans(const RECT& rc, int y0, int y1, Spans& spans) {
  spans.clear();
  if (y1 <= y0) return;
  // Rows the shape misses keep the empty span {0, 0}, so entry i always stands for row y0 + i.
  spans.assign(static_cast<size_t>(y1 - y0), {0, 0});
  const double w = static_cast<double>(rc.right) - rc.left, h = static_cast<double>(rc.bottom) - rc.top;
  if (w <= 0 || h <= 0) return;
  const double a = w / 2.0, b = h / 2.0, cx = rc.left + a, cy = rc.top + b;
  for (int y = std::max(y0, static_cast<int>(rc.top)); y < std::min(y1, static_cast<int>(rc.bottom)); ++y) {
    // Each row is measured at its centre. In a 10 x 10 box at the origin, row 0 gives dy = -0.9
    // and half = 2.18, which rounds to the span [3, 7).
    const double dy = (y + 0.5 - cy) / b;
    const double t = 1.0 - dy * dy;
    if (t <= 0) continue;
    const double half = a * std::sqrt(t);
    spans[static_cast<size_t>(y - y0)] = {static_cast<int>(std::lround(cx - half)),
                                          static_cast<int>(std::lround(cx + half))};
  }
}

void RoundRectSpans(const RECT& rc, int ew, int eh, int y0, int y1, Spans& spans) {
  spans.clear();
  if (y1 <= y0) return;
  spans.assign(static_cast<size_t>(y1 - y0), {0, 0});
  const long long w = static_cast<long long>(rc.right) - rc.left,
                  h = static_cast<long long>(rc.bottom) - rc.top;
  if (w <= 0 || h <= 0) return;
  // The corner ellipse is held between nothing and the full box, so a negative size means square
  // corners and an oversized one makes the shape an ellipse.
  const double rx = static_cast<double>(std::clamp<long long>(ew, 0, w)) / 2.0;
  const double ry = static_cast<double>(std::clamp<long long>(eh, 0, h)) / 2.0;
  for (int y = std::max(y0, static_cast<int>(rc.top)); y < std::min(y1, static_cast<int>(rc.bottom)); ++y) {
    const double yc = y + 0.5;
    // How far the row's centre reaches into a corner arc; it stays 0 on the straight middle part,
    // which is not inset.
    double dy = 0;
    if (yc < rc.top + ry)
      dy = rc.top + ry - yc;
    else if (yc > rc.bottom - ry)
      dy = yc - (rc.bottom - ry);
    int inset = 0;
    // With a 10 x 10 corner ellipse, the top row has dy = 4.5 and ry = 5, giving an inset of 3.
    if (dy > 0 && ry > 0) {
      const double t = 1.0 - (dy / ry) * (dy / ry);
      inset =
          t <= 0 ? static_cast<int>(std::lround(rx)) : static_cast<int>(std::lround(rx - rx * std::sqrt(t)));
    }
    spans[static_cast<size_t>(y - y0)] = {rc.left + inset, rc.right - inset};
  }
}

// An empty or inverted rectangle gives the empty region; no such rectangle enters the list.
Region Region::FromRect(const RECT& rc) {
  Region r;
  if (rc.right > rc.left && rc.bottom > rc.top) r.m_rects.push_back(rc);
  return r;
}

Region Region::FromRows(int top, const std::vector<std::pair<int, int>>& rows) {
  Region out;
  BandBuilder bands(out.m_rects);
  Spans one;
  for (size_t i = 0; i < rows.size(); ++i) {
    one.clear();
    if (rows[i].second > rows[i].first) one.push_back(rows[i]);
    bands.Add(top + static_cast<int>(i), top + static_cast<int>(i) + 1, one);
  }
  return out;
}

// Curved regions are built row by row, within rows [-kRowLimit, kRowLimit): far beyond any screen.
constexpr int kRowLimit = 1 << 16;

Region Region::FromEllipse(const RECT& rc) {
  Spans rows;
  // Only the rows are limited, which bounds the memory and time used. The curve itself is still
  // computed from the full `rc`.
  const int y0 = std::max(static_cast<int>(rc.top), -kRowLimit),
            y1 = std::min(static_cast<int>(rc.bottom), kRowLimit);
  EllipseSpans(rc, y0, y1, rows);
  return FromRows(y0, rows);
}

Region Region::FromRoundRect(const RECT& rc, int ew, int eh) {
  Spans rows;
  const int y0 = std::max(static_cast<int>(rc.top), -kRowLimit),
            y1 = std::min(static_cast<int>(rc.bottom), kRowLimit);
  RoundRectSpans(rc, ew, eh, y0, y1, rows);
  return FromRows(y0, rows);
}

// Does for rows what CombineSpans does within one: every top and bottom is a cut, and inside a
// band neither region changes. The result is built apart from both inputs, so a caller may assign
// it over either of them.
Region Region::Combine(const Region& a, const Region& b, int mode) {
  std::vector<int> ys;
  ys.reserve((a.m_rects.size() + b.m_rects.size()) * 2);
  for (auto& r : a.m_rects) {
    ys.push_back(r.top);
    ys.push_back(r.bottom);
  }
  for (auto& r : b.m_rects) {
    ys.push_back(r.top);
    ys.push_back(r.bottom);
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Region out;
  BandBuilder bands(out.m_rects);
  Spans sa, sb, sr;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    SpansInBand(a.m_rects, ys[i], sa);
    SpansInBand(b.m_rects, ys[i], sb);
    CombineSpans(sa, sb, mode, sr);
    bands.Add(ys[i], ys[i + 1], sr);
  }
  return out;
}

RECT Region::Bounds() const {
  if (m_rects.empty()) return RECT{};
  // The first rectangle has the smallest top, so the loop leaves that side alone.
  RECT b = m_rects.front();
  for (const RECT& r : m_rects) {
    b.left = std::min(b.left, r.left);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : m_rects) {
    if (r.top > y) break;
    if (y < r.bottom && x >= r.left && x < r.right) return true;
  }
  return false;
}

// Right and bottom edges are exclusive: rectangles that only touch do not intersect.
bool Region::Intersects(const RECT& rc) const {
  for (const RECT& r : m_rects) {
    if (r.top >= rc.bottom) break;
    if (r.bottom > rc.top && r.left < rc.right && r.right > rc.left) return true;
  }
  return false;
}

// Moving all rectangles alike keeps their order and banding, so nothing is rebuilt.
void Region::Offset(int dx, int dy) {
  for (RECT& r : m_rects) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

bool Region::operator==(const Region& o) const {
  if (m_rects.size() != o.m_rects.size()) return false;
  for (size_t i = 0; i < m_rects.size(); ++i) {
    const RECT &p = m_rects[i], &q = o.m_rects[i];
    if (p.left != q.left || p.top != q.top || p.right != q.right || p.bottom != q.bottom) return false;
  }
  return true;
}

int Region::Kind() const {
  if (m_rects.empty()) return NULLREGION;
  return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
