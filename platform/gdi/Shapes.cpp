// Rectangles, ellipses, rounded rectangles, lines, pixels and region fills.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gdi/GdiInternal.h"

using namespace gdi;

namespace {

RECT ToSurface(const DcObj& dc, const RECT& rc) {
  return RECT{ToSurfaceX(dc, rc.left), ToSurfaceY(dc, rc.top), ToSurfaceX(dc, rc.right),
              ToSurfaceY(dc, rc.bottom)};
}

// Puts the corners in order, so callers may give them either way round. Equal coordinates still
// leave an empty rectangle.
RECT Normalised(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return RECT{l, t, r, b};
}

void FillRectBrush(DcObj& dc, const RECT& surfaceRc, const BrushObj& brush) {
  ForEachClipped(dc, surfaceRc, [&](const RECT& r) { FillWithBrush(dc, brush, r); });
}

void FillRegionBrush(DcObj& dc, const Region& surfaceRgn, const BrushObj& brush) {
  for (const RECT& rc : surfaceRgn.Rects()) FillRectBrush(dc, rc, brush);
}

bool HasPen(const DcObj& dc) { return dc.state.pen && dc.state.pen->style != PS_NULL; }
bool HasBrush(const DcObj& dc) { return dc.state.brush && dc.state.brush->style != BS_NULL; }

// Reads the pen without a check, so HasPen must have answered true first.
std::uint32_t PenPixel(DcObj& dc) { return DcPixel(dc, dc.state.pen->color); }

// The rows of `box` that can show on the DC's surface.
void VisibleRows(DcObj& dc, const RECT& box, int& y0, int& y1) {
  // Limits the work on a huge figure to rows that can show. With no surface or no overlap y1 is
  // not above y0, and callers then draw nothing.
  const Surface* s = Target(dc);
  const RECT clip = Clip(dc).Bounds();
  y0 = std::max({static_cast<int>(box.top), 0, static_cast<int>(clip.top)});
  y1 = std::min({static_cast<int>(box.bottom), s ? s->height : 0, static_cast<int>(clip.bottom)});
}

// Fills the rows [y0, y0 + outer.size()) of a shape: the interior (the inner spans) with the
// brush, the ring between the outer and the inner spans with the pen.
void DrawSpanShape(DcObj& dc, int y0, const std::vector<std::pair<int, int>>& outer,
                   const std::vector<std::pair<int, int>>& inner) {
  const bool pen = HasPen(dc), brush = HasBrush(dc);
  const std::uint32_t penPx = pen ? PenPixel(dc) : 0;
  for (size_t i = 0; i < outer.size(); ++i) {
    const int y = y0 + static_cast<int>(i);
    const auto [ox0, ox1] = outer[i];
    if (ox1 <= ox0) continue;
    // Without a pen there is no ring, and the brush covers the whole outer span.
    int ix0 = ox0, ix1 = ox1;
    if (pen) {
      // Needs `inner` to have a row for each row of `outer`; callers get this by computing both
      // for the same y0 and y1.
      ix0 = inner[i].first;
      ix1 = inner[i].second;
    }
    // Near the top and bottom of the ring a row has no interior, so the pen runs right across it.
    if (ix1 <= ix0) {
      if (pen) FillSpan(dc, y, ox0, ox1, penPx);
      continue;
    }
    // With outer [3, 17) and inner [5, 15), the pen fills [3, 5) and [15, 17), and the brush the
    // rest.
    if (pen) {
      FillSpan(dc, y, ox0, ix0, penPx);
      FillSpan(dc, y, ix1, ox1, penPx);
    }
    if (brush) FillRectBrush(dc, RECT{ix0, y, ix1, y + 1}, *dc.state.brush);
  }
}

// Pen width and the outer box of a figure drawn with it: Win32 centres wide pens on the outline,
// except PS_INSIDEFRAME, which keeps them inside.
RECT OuterBox(const DcObj& dc, RECT box, int& w) {
  // A width of 0 means no pen; the callers' inner box then equals the outer one.
  w = HasPen(dc) ? dc.state.pen->width : 0;
  if (w > 1 && dc.state.pen->style != PS_INSIDEFRAME) {
    // The growth on both sides adds up to w - 1: width 3 grows by 1 and 1, width 4 by 2 and 1.
    const int grow = w / 2;
    box.left -= grow;
    box.top -= grow;
    box.right += (w - 1) / 2;
    box.bottom += (w - 1) / 2;
  }
  return box;
}

void PlotPen(DcObj& dc, int x, int y, int w, std::uint32_t px) {
  if (w <= 1) {
    FillSpan(dc, y, x, x + 1, px);
    return;
  }
  // Stamps a w x w square around the point: width 3 covers -1 to 1, width 4 covers -2 to 1.
  const int lo = -(w / 2), hi = lo + w;
  for (int dy = lo; dy < hi; ++dy) FillSpan(dc, y + dy, x + lo, x + hi, px);
}

// Bresenham from (x0, y0) to (x1, y1), the last point excluded as in Win32; surface coordinates.
void DrawLine(DcObj& dc, int x0, int y0, int x1, int y1) {
  if (!HasPen(dc)) return;
  const int w = dc.state.pen->width;
  const Surface* surface = Target(dc);
  if (!surface) return;
  // A line reaching far outside the surface is cut to it first (Liang-Barsky), so that its length
  // costs nothing; lines inside keep their exact pixels.
  const int margin = w + 2;
  // The margin exceeds the pen's reach, so the stamps at a cut end stay off the surface and no
  // false line end shows.
  const double bx0 = -margin, by0 = -margin, bx1 = surface->width + margin, by1 = surface->height + margin;
  if (x0 < bx0 || x1 < bx0 || y0 < by0 || y1 < by0 || x0 > bx1 || x1 > bx1 || y0 > by1 || y1 > by1) {
    // t0 and t1 bound the part of the line inside the box, as fractions of its length. On a
    // surface 100 wide with pen width 1, a level line from x = -1000 to 1000 gets 0.4985 and
    // 0.5515, so it is cut to -3 and 103.
    double t0 = 0, t1 = 1;
    const double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - bx0, bx1 - x0, y0 - by0, by1 - y0};
    for (int i = 0; i < 4; ++i) {
      // The line runs parallel to this side, so it is either wholly outside it or not limited by
      // it.
      if (p[i] == 0) {
        if (q[i] < 0) return;
      } else {
        // A negative p means the line enters across this side and can raise t0; a positive one
        // means it leaves and can lower t1.
        const double t = q[i] / p[i];
        if (p[i] < 0)
          t0 = std::max(t0, t);
        else
          t1 = std::min(t1, t);
      }
    }
    // The line leaves before it has entered, so it passes the box by.
    if (t0 > t1) return;
    const int nx0 = static_cast<int>(std::lround(x0 + t0 * dx)),
              ny0 = static_cast<int>(std::lround(y0 + t0 * dy));
    const int nx1 = static_cast<int>(std::lround(x0 + t1 * dx)),
              ny1 = static_cast<int>(std::lround(y0 + t1 * dy));
    x0 = nx0;
    y0 = ny0;
    x1 = nx1;
    y1 = ny1;
  }
  const std::uint32_t px = PenPixel(dc);
  // dy is kept negative so that one error term can serve both axes.
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  // A line of zero length never enters the loop, so a thin pen draws nothing for it, while a wide
  // one still leaves its end stamp.
  while (x != x1 || y != y1) {
    PlotPen(dc, x, y, w, px);
    // Both tests use the value from before either step, which lets x and y advance together on a
    // diagonal.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y += stepY;
    }
  }
  if (w > 1) PlotPen(dc, x1, y1, w, px);  // wide pens have round-ish caps at both ends
}

}  // namespace

int FillRect(HDC hdc, const RECT* rc, HBRUSH hbrush) {
  auto dc = GetDc(hdc);
  auto brush = GetBrush(hbrush);
  if (!dc || !rc || !brush) return 0;
  FillRectBrush(*dc, ToSurface(*dc, *rc), *brush);
  return 1;
}

// The frame is one pixel thick and lies inside the rectangle, whatever pen is selected.
int FrameRect(HDC hdc, const RECT* rc, HBRUSH hbrush) {
  auto dc = GetDc(hdc);
  auto brush = GetBrush(hbrush);
  if (!dc || !rc || !brush) return 0;
  const RECT r = ToSurface(*dc, *rc);
  // Nothing to draw still counts as success. It also keeps the edge strips below from being placed
  // outside an empty rectangle.
  if (r.right <= r.left || r.bottom <= r.top) return 1;
  FillRectBrush(*dc, RECT{r.left, r.top, r.right, r.top + 1}, *brush);
  FillRectBrush(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, *brush);
  FillRectBrush(*dc, RECT{r.left, r.top, r.left + 1, r.bottom}, *brush);
  FillRectBrush(*dc, RECT{r.right - 1, r.top, r.right, r.bottom}, *brush);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rc) {
  auto dc = GetDc(hdc);
  if (!dc || !rc) return FALSE;
  Surface* s = Target(*dc);
  ForEachClipped(*dc, ToSurface(*dc, *rc), [&](const RECT& r) {
    // Inverting flips alpha as well, so it is set back to 255: 0xFF102030 becomes 0xFFEFDFCF, and
    // a second call restores the colour.
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) s->Row(y)[x] = ~s->Row(y)[x] | 0xFF000000u;
  });
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = GetDc(hdc);
  if (!dc) return FALSE;
  int w = 0;
  const RECT box = OuterBox(*dc, ToSurface(*dc, Normalised(left, top, right, bottom)), w);
  // A pen wider than half the box turns this rectangle inside out. The brush is then skipped and
  // the rows below are filled with the pen from side to side.
  const RECT inner{box.left + w, box.top + w, box.right - w, box.bottom - w};
  if (HasBrush(*dc) && inner.right > inner.left && inner.bottom > inner.top)
    FillRectBrush(*dc, inner, *dc->state.brush);
  if (w > 0) {
    const std::uint32_t px = PenPixel(*dc);
    int y0, y1;
    VisibleRows(*dc, box, y0, y1);
    for (int y = y0; y < y1; ++y) {
      // Rows above and below the interior are solid pen; the others get only a left and a right
      // strip.
      if (y < inner.top || y >= inner.bottom || inner.right <= inner.left) {
        FillSpan(*dc, y, box.left, box.right, px);
      } else {
        FillSpan(*dc, y, box.left, inner.left, px);
        FillSpan(*dc, y, inner.right, box.right, px);
      }
    }
  }
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = GetDc(hdc);
  if (!dc) return FALSE;
  int w = 0;
  const RECT box = OuterBox(*dc, ToSurface(*dc, Normalised(left, top, right, bottom)), w);
  std::vector<std::pair<int, int>> outer, inner;
  int y0, y1;
  VisibleRows(*dc, box, y0, y1);
  EllipseSpans(box, y0, y1, outer);
  const RECT in{box.left + w, box.top + w, box.right - w, box.bottom - w};
  // Uses the same rows as the outer ellipse, since DrawSpanShape pairs the two lists by index.
  // Without a pen w is 0 and both are equal.
  EllipseSpans(in, y0, y1, inner);
  DrawSpanShape(*dc, y0, outer, inner);
  return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ew, int eh) {
  auto dc = GetDc(hdc);
  if (!dc) return FALSE;
  int w = 0;
  const RECT box = OuterBox(*dc, ToSurface(*dc, Normalised(left, top, right, bottom)), w);
  std::vector<std::pair<int, int>> outer, inner;
  int y0, y1;
  VisibleRows(*dc, box, y0, y1);
  RoundRectSpans(box, ew, eh, y0, y1, outer);
  const RECT in{box.left + w, box.top + w, box.right - w, box.bottom - w};
  // The corner ellipse shrinks by the pen on both sides so the ring follows the curve: 20 with a
  // pen of 3 leaves 14. A negative result is clamped to square corners.
  RoundRectSpans(in, ew - 2 * w, eh - 2 * w, y0, y1, inner);
  DrawSpanShape(*dc, y0, outer, inner);
  return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  auto dc = GetDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.pos;
  // The position is stored in the DC's own coordinates and converted only when a line is drawn, so
  // a later change of origin applies to it.
  dc->state.pos = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  auto dc = GetDc(hdc);
  if (!dc) return FALSE;
  const POINT from = dc->state.pos;
  DrawLine(*dc, ToSurfaceX(*dc, from.x), ToSurfaceY(*dc, from.y), ToSurfaceX(*dc, x), ToSurfaceY(*dc, y));
  // The position moves even if no pen was there to draw the line.
  dc->state.pos = POINT{x, y};
  return TRUE;
}

// Neither uses nor moves the current position. Each segment leaves out its last point, which the
// next one draws as its first; with a thin pen the final point of the chain therefore stays
// undrawn.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
  auto dc = GetDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  for (int i = 0; i + 1 < count; ++i)
    DrawLine(*dc, ToSurfaceX(*dc, points[i].x), ToSurfaceY(*dc, points[i].y),
             ToSurfaceX(*dc, points[i + 1].x), ToSurfaceY(*dc, points[i + 1].y));
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto dc = GetDc(hdc);
  if (!dc) return CLR_INVALID;
  const int sx = ToSurfaceX(*dc, x), sy = ToSurfaceY(*dc, y);
  if (!Clip(*dc).Contains(sx, sy)) return CLR_INVALID;
  Surface* s = Target(*dc);
  if (!s || !s->Contains(sx, sy)) return CLR_INVALID;
  const std::uint32_t v = DcPixel(*dc, color);
  s->Row(sy)[sx] = v;
  // Returns the colour actually stored, which can differ from the one asked for if DcPixel had to
  // adapt it.
  return ToColorRef(v);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  auto dc = GetDc(hdc);
  if (!dc) return CLR_INVALID;
  const int sx = ToSurfaceX(*dc, x), sy = ToSurfaceY(*dc, y);
  Surface* s = Target(*dc);
  // Pixels outside the clip cannot be read, even where the surface has them.
  if (!s || !s->Contains(sx, sy) || !Clip(*dc).Contains(sx, sy)) return CLR_INVALID;
  return ToColorRef(s->Row(sy)[sx]);
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbrush) {
  auto dc = GetDc(hdc);
  auto rgn = GetRegion(hrgn);
  auto brush = GetBrush(hbrush);
  if (!dc || !rgn || !brush) return FALSE;
  // Works on a copy, because the shift to surface coordinates must not move the caller's region.
  Region r = rgn->region;
  // The surface position of the DC's (0, 0) is the shift for the whole region.
  r.Offset(ToSurfaceX(*dc, 0), ToSurfaceY(*dc, 0));
  FillRegionBrush(*dc, r, *brush);
  return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbrush, int w, int h) {
  auto dc = GetDc(hdc);
  auto rgn = GetRegion(hrgn);
  auto brush = GetBrush(hbrush);
  if (!dc || !rgn || !brush || w < 0 || h < 0) return FALSE;
  const Region& r = rgn->region;
  // Shrinks the region by keeping only what stays covered when it is shifted each of the four
  // ways. For columns [0, 10) and w = 1 the shifts give [-1, 9) and [1, 11), leaving [1, 9); the
  // frame is what was lost.
  Region inner = r;
  const int shifts[4][2] = {{-w, 0}, {w, 0}, {0, -h}, {0, h}};
  for (auto& s : shifts) {
    Region moved = r;
    moved.Offset(s[0], s[1]);
    inner = Region::Combine(inner, moved, RGN_AND);
  }
  Region frame = Region::Combine(r, inner, RGN_DIFF);
  frame.Offset(ToSurfaceX(*dc, 0), ToSurfaceY(*dc, 0));
  FillRegionBrush(*dc, frame, *brush);
  return TRUE;
}

// Regions.

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // Equal coordinates give a valid handle to an empty region, which can serve as a target for
  // CombineRgn.
  auto r = std::make_shared<RegionObj>();
  r->region = Region::FromRect(Normalised(left, top, right, bottom));
  return static_cast<HRGN>(Insert(r));
}
HRGN CreateRectRgnIndirect(const RECT* rc) {
  return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ew, int eh) {
  auto r = std::make_shared<RegionObj>();
  r->region = Region::FromRoundRect(Normalised(left, top, right, bottom), ew, eh);
  return static_cast<HRGN>(Insert(r));
}
HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  auto r = std::make_shared<RegionObj>();
  r->region = Region::FromEllipse(Normalised(left, top, right, bottom));
  return static_cast<HRGN>(Insert(r));
}
HRGN CreateEllipticRgnIndirect(const RECT* rc) {
  return rc ? CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}

int CombineRgn(HRGN hdst, HRGN ha, HRGN hb, int mode) {
  auto dst = GetRegion(hdst);
  auto a = GetRegion(ha);
  if (!dst || !a) return ERROR;
  // A copy does not look at `hb`, so that may be null here.
  if (mode == RGN_COPY) {
    dst->region = a->region;
    return dst->region.Kind();
  }
  auto b = GetRegion(hb);
  // The range test relies on the four modes having consecutive values, as in Win32. On ERROR the
  // destination keeps its old region.
  if (!b || mode < RGN_AND || mode > RGN_DIFF) return ERROR;
  // `hdst` may equal `ha` or `hb`, because Combine finishes its result before the assignment.
  dst->region = Region::Combine(a->region, b->region, mode);
  return dst->region.Kind();
}

int OffsetRgn(HRGN hrgn, int dx, int dy) {
  auto r = GetRegion(hrgn);
  if (!r) return ERROR;
  r->region.Offset(dx, dy);
  return r->region.Kind();
}

int GetRgnBox(HRGN hrgn, LPRECT out) {
  auto r = GetRegion(hrgn);
  if (!r || !out) return ERROR;
  *out = r->region.Bounds();
  // An empty region succeeds with an all-zero box and NULLREGION.
  return r->region.Kind();
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
  auto r = GetRegion(hrgn);
  return r && r->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN hrgn, const RECT* rc) {
  auto r = GetRegion(hrgn);
  return r && rc && r->region.Intersects(*rc) ? TRUE : FALSE;
}

// A stale handle is equal to nothing, not even to itself.
BOOL EqualRgn(HRGN ha, HRGN hb) {
  auto a = GetRegion(ha);
  auto b = GetRegion(hb);
  return a && b && a->region == b->region ? TRUE : FALSE;
}

// Replaces the value behind the existing handle, so other holders of that handle see the new
// rectangle.
BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
  auto r = GetRegion(hrgn);
  if (!r) return FALSE;
  r->region = Region::FromRect(Normalised(left, top, right, bottom));
  return TRUE;
}
