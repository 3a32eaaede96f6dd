// GDI+ Graphics: fills, outlines, images and strings, over a DC or an image.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/WideChar.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/GdiplusInternal.h"
#include "platform/gdi/TextEngine.h"

namespace Gdiplus {

// Everything one drawing call needs to know about its destination, filled by GetTarget and dropped
// when the call ends. The surface is borrowed; the clip is a copy, so narrowing it does not touch
// the DC.
struct Graphics::Target {
  Surface* surface = nullptr;
  int ox = 0, oy = 0;  // logical (0, 0) in surface coordinates
  Region clip;         // surface coordinates
  // True for images, whose alpha channel must survive, and false for DCs, whose pixels end up
  // opaque.
  bool keepAlpha = false;
};

namespace {

using gdi::text::BlendPixel;

REAL F(INT v) { return static_cast<REAL>(v); }

// Paints the pixels of `box` (surface coordinates) that lie in the clip: cov(lx, ly) gives the
// coverage 0..255 of the pixel whose centre is at logical (lx, ly), col(lx, ly) its colour.
template <class Cov, class Col>
void Paint(Graphics::Target& t, RECT box, Cov&& cov, Col&& col) {
  Surface& s = *t.surface;
  // Bounds the box by the surface itself, so row[x] stays inside the pixels even when a clip
  // rectangle reaches further.
  box.left = std::max<LONG>(box.left, 0);
  box.top = std::max<LONG>(box.top, 0);
  box.right = std::min<LONG>(box.right, s.width);
  box.bottom = std::min<LONG>(box.bottom, s.height);
  for (const RECT& c : t.clip.Rects()) {
    const int x0 = std::max(c.left, box.left), x1 = std::min(c.right, box.right);
    const int y0 = std::max(c.top, box.top), y1 = std::min(c.bottom, box.bottom);
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* row = s.Row(y);
      // Back to logical coordinates, at the pixel centre: with an origin of 10, surface row 12 is
      // logical 2.5. Coverage and colour functions can thus ignore the DC origin.
      const REAL ly = static_cast<REAL>(y - t.oy) + 0.5f;
      for (int x = x0; x < x1; ++x) {
        const REAL lx = static_cast<REAL>(x - t.ox) + 0.5f;
        const unsigned k = cov(lx, ly);
        // The colour is computed just for covered pixels, which spares gradients and image
        // sampling the empty corners of the box. A pixel listed in two clip rectangles would be
        // blended twice, so the rectangles must not overlap.
        if (k) BlendPixel(row[x], col(lx, ly), k, t.keepAlpha);
      }
    }
  }
}

// Rounds outwards and adds a pixel on each side for soft edges: 2.3 to 5.1 becomes 1 to 7 with an
// origin of 0. The box may be too large, since the coverage function decides for each pixel, but
// too small a box would cut edges off.
RECT BoundsOf(const Graphics::Target& t, REAL x0, REAL y0, REAL x1, REAL y1) {
  return RECT{static_cast<LONG>(std::floor(x0)) + t.ox - 1, static_cast<LONG>(std::floor(y0)) + t.oy - 1,
              static_cast<LONG>(std::ceil(x1)) + t.ox + 1, static_cast<LONG>(std::ceil(y1)) + t.oy + 1};
}

// Callers may pass values outside 0..1, as DrawLine does, and rely on the clamp. 0.5 gives 128.
unsigned ToCoverage(REAL c) { return static_cast<unsigned>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); }

// Coverage of the pixel centred at (px, py) by the ellipse centred at (cx, cy) with radii (a, b).
REAL EllipseCoverage(REAL px, REAL py, REAL cx, REAL cy, REAL a, REAL b, bool smooth) {
  // A radius of zero or less covers nothing and would break the divisions below. StrokeEllipse
  // counts on it: when the pen is wider than the ellipse the inner part vanishes and the shape
  // comes out filled.
  if (a <= 0 || b <= 0) return 0;
  auto inside = [&](REAL x, REAL y) {
    const REAL dx = (x - cx) / a, dy = (y - cy) / b;
    return dx * dx + dy * dy <= 1;
  };
  if (!smooth) return inside(px, py) ? 1.0f : 0.0f;
  const REAL dx = (px - cx) / a, dy = (py - cy) / b;
  const REAL d = std::sqrt(dx * dx + dy * dy);
  // Distances are measured in radii here, and one pixel is at most 1 / min(a, b) of that. With a
  // radius of 10 the margin is 0.1, so pixels below 0.9 are fully inside and those above 1.1 fully
  // outside; the costly sampling is left to the rim.
  const REAL margin = 1.0f / std::min(a, b);
  if (d < 1 - margin) return 1;
  if (d > 1 + margin) return 0;
  int n = 0;
  // A 4 x 4 grid of points at offsets -0.375, -0.125, 0.125 and 0.375 from the centre. Eight hits
  // out of 16 give a coverage of 0.5.
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) n += inside(px - 0.5f + (i + 0.5f) / 4, py - 0.5f + (j + 0.5f) / 4);
  return n / 16.0f;
}

// Bilinear or nearest sample of `s` at source position (x, y), kept inside [x0, x1) x [y0, y1).
std::uint32_t Sample(const Surface& s, REAL x, REAL y, int x0, int y0, int x1, int y1, bool nearest) {
  // The caller must pass a non-empty source range, or the clamp limits would cross.
  if (nearest) {
    const int ix = std::clamp(static_cast<int>(std::floor(x)), x0, x1 - 1);
    const int iy = std::clamp(static_cast<int>(std::floor(y)), y0, y1 - 1);
    return s.Row(iy)[ix];
  }
  // Pixel centres lie at half positions, so 0.5 is taken off: x = 2.5 reads pixel 2 alone, and x =
  // 3.0 mixes pixels 2 and 3 equally. The clamp repeats the border pixels, which keeps neighbours
  // outside the source part from bleeding in.
  const REAL fx = std::clamp(x - 0.5f, static_cast<REAL>(x0), static_cast<REAL>(x1 - 1));
  const REAL fy = std::clamp(y - 0.5f, static_cast<REAL>(y0), static_cast<REAL>(y1 - 1));
  // The cast equals floor because the clamped positions are not negative; callers keep x0 and y0
  // at 0 or more.
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  // At the last column or row the second neighbour is the same pixel again.
  const int jx = std::min(ix + 1, x1 - 1), jy = std::min(iy + 1, y1 - 1);
  const REAL ax = fx - ix, ay = fy - iy;
  const std::uint32_t p00 = s.Row(iy)[ix], p10 = s.Row(iy)[jx], p01 = s.Row(jy)[ix], p11 = s.Row(jy)[jx];
  // Interpolated with alpha weighting, so transparent neighbours lend no colour.
  REAL acc[4] = {0, 0, 0, 0};
  const REAL w[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
  const std::uint32_t p[4] = {p00, p10, p01, p11};
  // Halfway between opaque red and a fully transparent pixel, the alpha sum is 127.5 and red is
  // 255 * 127.5 / 127.5 = 255. The result is half-transparent pure red, not a darkened one.
  for (int k = 0; k < 4; ++k) {
    const REAL a = static_cast<REAL>(p[k] >> 24) * w[k];
    acc[0] += a;
    acc[1] += static_cast<REAL>((p[k] >> 16) & 0xFF) * a;
    acc[2] += static_cast<REAL>((p[k] >> 8) & 0xFF) * a;
    acc[3] += static_cast<REAL>(p[k] & 0xFF) * a;
  }
  // All four pixels are transparent; this also avoids dividing by zero below.
  if (acc[0] <= 0) return 0;
  auto ch = [&](REAL v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v / acc[0]), 0L, 255L)); };
  const auto alpha = static_cast<std::uint32_t>(std::clamp(std::lround(acc[0]), 0L, 255L));
  return (alpha << 24) | (ch(acc[1]) << 16) | (ch(acc[2]) << 8) | ch(acc[3]);
}

}  // namespace

// A bad DC is recorded, not thrown. The object still exists, and later drawing calls check the DC
// again for themselves.
Graphics::Graphics(HDC hdc) : m_hdc(hdc) {
  if (!gdi::GetDc(hdc)) m_lastStatus = InvalidParameter;
}

// The target overload of GetSurface is meant here, since the image will be drawn into.
Graphics::Graphics(Image* image) : m_image(image) {
  if (!image || !image->GetSurface()) m_lastStatus = InvalidParameter;
}

Graphics* Graphics::FromHDC(HDC hdc) { return new Graphics(hdc); }
Graphics* Graphics::FromImage(Image* image) { return new Graphics(image); }
Graphics::~Graphics() = default;

// Ok does not clear an earlier failure, so a caller may run several calls and ask once at the end.
// The status passes through, which allows return SetStatus(...).
Status Graphics::SetStatus(Status s) const {
  if (s != Ok) m_lastStatus = s;
  return s;
}

Status Graphics::GetLastStatus() const {
  const Status s = m_lastStatus;
  m_lastStatus = Ok;
  return s;
}

// False means nothing can be drawn, and callers turn it into InvalidParameter. An image needs no
// offset and is clipped to its own bounds.
bool Graphics::GetTarget(Target& t) const {
  if (m_image) {
    t.surface = m_image->GetSurface();
    if (!t.surface) return false;
    t.clip = Region::FromRect(RECT{0, 0, t.surface->width, t.surface->height});
    t.keepAlpha = true;
    return true;
  }
  auto dc = gdi::GetDc(m_hdc);
  if (!dc) return false;
  t.surface = gdi::Target(*dc);
  if (!t.surface) return false;
  // Mapping logical 0 gives the sum of the DC origin and the viewport origin, which is all the
  // painting code needs to convert between the two systems.
  t.ox = gdi::ToSurfaceX(*dc, 0);
  t.oy = gdi::ToSurfaceY(*dc, 0);
  t.clip = gdi::Clip(*dc);
  return true;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  // Refuses the Invalid value and anything past the last mode; the previous mode stays in force.
  if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias) return SetStatus(InvalidParameter);
  m_smoothing = mode;
  return Ok;
}

Status Graphics::SetInterpolationMode(InterpolationMode mode) {
  // Same rule as for smoothing: a refused value leaves the current mode alone.
  if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic)
    return SetStatus(InvalidParameter);
  m_interpolation = mode;
  return Ok;
}

// Accepted so that callers can go on, but the hint is not stored and does not change how text is
// drawn.
Status Graphics::SetTextRenderingHint(TextRenderingHint) { return Ok; }

// Pixel and display units both mean one pixel here, so there is nothing to store.
Status Graphics::SetPageUnit(Unit unit) {
  return unit == UnitPixel || unit == UnitDisplay ? Ok : SetStatus(NotImplemented);
}

// Replaces pixels instead of blending. Clearing an image to a transparent colour therefore really
// empties it, while on a DC the alpha is forced to 255.
Status Graphics::Clear(const Color& color) {
  Target t;
  if (!GetTarget(t)) return SetStatus(InvalidParameter);
  const std::uint32_t v = t.keepAlpha ? color.GetValue() : (color.GetValue() | 0xFF000000u);
  for (const RECT& c : t.clip.Rects())
    for (int y = c.top; y < c.bottom; ++y)
      std::fill(t.surface->Row(y) + c.left, t.surface->Row(y) + c.right, v);
  return Ok;
}

// The common end of all rectangle and ellipse fills. The smoothing mode chooses between a yes or
// no test at the pixel centre and partial coverage; the brush supplies the colour in logical
// coordinates.
Status Graphics::FillShape(const Brush* brush, REAL x, REAL y, REAL w, REAL h, bool ellipse) {
  Target t;
  if (!brush || !GetTarget(t)) return SetStatus(InvalidParameter);
  // A negative size extends to the left or upwards: x = 10 with w = -4 becomes x = 6 with w = 4.
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  // An empty shape is a success that paints nothing.
  if (w == 0 || h == 0) return Ok;
  const bool smooth = m_smoothing == SmoothingModeAntiAlias || m_smoothing == SmoothingModeHighQuality;
  auto col = [brush](REAL lx, REAL ly) { return brush->ColorAt(lx, ly); };
  if (ellipse) {
    const REAL cx = x + w / 2, cy = y + h / 2;
    Paint(
        t, BoundsOf(t, x, y, x + w, y + h),
        [&](REAL px, REAL py) { return ToCoverage(EllipseCoverage(px, py, cx, cy, w / 2, h / 2, smooth)); },
        col);
  } else {
    Paint(
        t, BoundsOf(t, x, y, x + w, y + h),
        [&](REAL px, REAL py) -> unsigned {
          // The left and top edges belong to the rectangle, the right and bottom ones do not. A
          // rectangle from 1 to 3 takes the centres 1.5 and 2.5, and two rectangles sharing an
          // edge neither overlap nor leave a gap.
          if (!smooth) return px >= x && px < x + w && py >= y && py < y + h ? 255 : 0;
          // Coverage is the area shared by the pixel and the rectangle. A left edge at 1.25 leaves
          // 0.75 of pixel 1, which at full height becomes 191 of 255.
          const REAL ox = std::min(px + 0.5f, x + w) - std::max(px - 0.5f, x);
          const REAL oy = std::min(py + 0.5f, y + h) - std::max(py - 0.5f, y);
          return ox > 0 && oy > 0 ? ToCoverage(ox * oy) : 0;
        },
        col);
  }
  return Ok;
}

// Integer coordinates name pixel edges, not centres, so they convert to REAL without an offset.
Status Graphics::FillRectangle(const Brush* b, INT x, INT y, INT w, INT h) {
  return FillShape(b, F(x), F(y), F(w), F(h), false);
}
Status Graphics::FillRectangle(const Brush* b, REAL x, REAL y, REAL w, REAL h) {
  return FillShape(b, x, y, w, h, false);
}
Status Graphics::FillRectangle(const Brush* b, const Rect& r) {
  return FillRectangle(b, r.X, r.Y, r.Width, r.Height);
}
Status Graphics::FillRectangle(const Brush* b, const RectF& r) {
  return FillShape(b, r.X, r.Y, r.Width, r.Height, false);
}
Status Graphics::FillEllipse(const Brush* b, INT x, INT y, INT w, INT h) {
  return FillShape(b, F(x), F(y), F(w), F(h), true);
}
Status Graphics::FillEllipse(const Brush* b, REAL x, REAL y, REAL w, REAL h) {
  return FillShape(b, x, y, w, h, true);
}
Status Graphics::FillEllipse(const Brush* b, const Rect& r) {
  return FillEllipse(b, r.X, r.Y, r.Width, r.Height);
}
Status Graphics::FillEllipse(const Brush* b, const RectF& r) {
  return FillShape(b, r.X, r.Y, r.Width, r.Height, true);
}

// Paints the outline as four filled bars in the pen's colour. The top and bottom bars include the
// corners and the side bars fit between them, so a translucent pen does not darken the corners.
// For a pen of 2 on (10, 10, 20, 10), the top bar covers y 9 to 11 and the sides 11 to 19.
Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL w, REAL h) {
  if (!pen) return SetStatus(InvalidParameter);
  Color c;
  pen->GetColor(&c);
  SolidBrush b(c);
  // Pens thinner than a pixel are widened to 1, otherwise a bar could miss the pixel centres and
  // vanish.
  const REAL pw = std::max(pen->GetWidth(), 1.0f), hw = pw / 2;
  // The pen is centred on the outline.
  Status s = FillShape(&b, x - hw, y - hw, w + pw, pw, false);
  // The first failing bar ends the drawing and its status is returned.
  if (s == Ok) s = FillShape(&b, x - hw, y + h - hw, w + pw, pw, false);
  if (s == Ok) s = FillShape(&b, x - hw, y + hw, pw, h - pw, false);
  if (s == Ok) s = FillShape(&b, x + w - hw, y + hw, pw, h - pw, false);
  return s;
}
Status Graphics::DrawRectangle(const Pen* p, INT x, INT y, INT w, INT h) {
  return DrawRectangle(p, F(x), F(y), F(w), F(h));
}
Status Graphics::DrawRectangle(const Pen* p, const Rect& r) {
  return DrawRectangle(p, r.X, r.Y, r.Width, r.Height);
}

// The ring is the coverage of an outer ellipse less that of an inner one, each half a pen width
// from the outline. With a radius of 10 and a pen of 2 the radii are 11 and 9; a pixel inside both
// gives 1 - 1 = 0.
Status Graphics::StrokeEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h) {
  Target t;
  if (!pen || !GetTarget(t)) return SetStatus(InvalidParameter);
  Color c;
  pen->GetColor(&c);
  const bool smooth = m_smoothing == SmoothingModeAntiAlias || m_smoothing == SmoothingModeHighQuality;
  const REAL hw = std::max(pen->GetWidth(), 1.0f) / 2;
  // The centre formula also holds for negative sizes; only the radii need their absolute value.
  const REAL cx = x + w / 2, cy = y + h / 2, a = std::fabs(w) / 2, b = std::fabs(h) / 2;
  Paint(
      t, BoundsOf(t, cx - a - hw, cy - b - hw, cx + a + hw, cy + b + hw),
      [&](REAL px, REAL py) {
        return ToCoverage(EllipseCoverage(px, py, cx, cy, a + hw, b + hw, smooth) -
                          EllipseCoverage(px, py, cx, cy, a - hw, b - hw, smooth));
      },
      [&](REAL, REAL) { return c.GetValue(); });
  return Ok;
}
Status Graphics::DrawEllipse(const Pen* p, INT x, INT y, INT w, INT h) {
  return StrokeEllipse(p, F(x), F(y), F(w), F(h));
}
Status Graphics::DrawEllipse(const Pen* p, REAL x, REAL y, REAL w, REAL h) {
  return StrokeEllipse(p, x, y, w, h);
}
Status Graphics::DrawEllipse(const Pen* p, const Rect& r) {
  return DrawEllipse(p, r.X, r.Y, r.Width, r.Height);
}

// Measures each pixel's distance to the segment and compares it with half the pen width. Beyond
// the ends the nearest point is the end point itself, so lines have round caps.
Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  Target t;
  if (!pen || !GetTarget(t)) return SetStatus(InvalidParameter);
  Color c;
  pen->GetColor(&c);
  const bool smooth = m_smoothing == SmoothingModeAntiAlias || m_smoothing == SmoothingModeHighQuality;
  const REAL hw = std::max(pen->GetWidth(), 1.0f) / 2;
  const REAL dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
  Paint(
      t,
      BoundsOf(t, std::min(x1, x2) - hw, std::min(y1, y2) - hw, std::max(x1, x2) + hw, std::max(y1, y2) + hw),
      [&](REAL px, REAL py) -> unsigned {
        // The position of the nearest point along the line, 0 at the start and 1 at the end. For a
        // line from (0, 0) to (10, 0), the point (12, 3) gives 1.2, cut to 1, and a distance of
        // about 3.6. A line of no length uses its start and comes out as a dot.
        REAL u = len2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / len2 : 0;
        u = std::clamp(u, 0.0f, 1.0f);
        const REAL ex = px - (x1 + u * dx), ey = py - (y1 + u * dy);
        const REAL d = std::sqrt(ex * ex + ey * ey);
        if (!smooth) return d <= hw ? 255 : 0;
        // Fades over one pixel around the edge: with hw = 1, a distance of 0.5 is fully covered,
        // 1.0 is half covered and 1.5 is empty.
        return ToCoverage(hw + 0.5f - d);
      },
      [&](REAL, REAL) { return c.GetValue(); });
  return Ok;
}
Status Graphics::DrawLine(const Pen* p, INT x1, INT y1, INT x2, INT y2) {
  return DrawLine(p, F(x1), F(y1), F(x2), F(y2));
}

// Images.

Status Graphics::DrawImageAffine(Image* image, const PointF* pts, REAL sx, REAL sy, REAL sw, REAL sh) {
  // All image drawing ends here. The three points say where the upper-left, upper-right and
  // lower-left corners of the source rectangle go. Drawing onto a DC uses pixman if the image is
  // merely moved or smoothly stretched, an unscaled copy into an image runs its own loop, and the
  // rest is sampled pixel by pixel.
  Target t;
  if (!GetTarget(t)) return SetStatus(InvalidParameter);
  const Surface* src = image ? std::as_const(*image).GetSurface() : nullptr;
  if (!src) return SetStatus(InvalidParameter);
  if (sw <= 0 || sh <= 0) return SetStatus(InvalidParameter);
  // The source rectangle, kept inside the image.
  const int x0 = std::max(0, static_cast<int>(std::floor(sx))),
            y0 = std::max(0, static_cast<int>(std::floor(sy)));
  // Only the readable range is cut to the image; the mapping keeps the full sx and sw, so the
  // visible part stays in place and scale. A part wholly outside the image draws nothing and still
  // returns Ok.
  const int x1 = std::min(src->width, static_cast<int>(std::ceil(sx + sw)));
  const int y1 = std::min(src->height, static_cast<int>(std::ceil(sy + sh)));
  if (x1 <= x0 || y1 <= y0) return Ok;
  const REAL ux = pts[1].X - pts[0].X, uy = pts[1].Y - pts[0].Y;  // along the source's width
  const REAL vx = pts[2].X - pts[0].X, vy = pts[2].Y - pts[0].Y;  // along its height
  // The signed area of the parallelogram, negative when the image is mirrored. Near zero the
  // corners lie on one line, and dividing by it later would fail.
  const REAL det = ux * vy - uy * vx;
  if (std::fabs(det) < 1e-6f) return Ok;
  const bool nearest = m_interpolation == InterpolationModeNearestNeighbor;
  // True for a plain move by whole pixels: same size, no turn, and no fractions in either
  // position. The comparisons are exact, so the slightest scaling takes another path.
  const bool unscaled = uy == 0 && vx == 0 && ux == sw && vy == sh && pts[0].X == std::floor(pts[0].X) &&
                        pts[0].Y == std::floor(pts[0].Y) && sx == std::floor(sx) && sy == std::floor(sy);
  // Mirrored or turned images, and nearest sampling with scaling, do not qualify and go on to the
  // general code.
  if (!t.keepAlpha && (unscaled || (!nearest && uy == 0 && vx == 0 && ux > 0 && vy > 0))) {
    // Onto a DC, pixel for pixel or stretched along the axes and smoothly: pixman, over premultiplied
    // pixels.
    const gdi::pixels::View view = gdi::pixels::SubView(image->m_data->DrawableFrame(), x0, y0, x1, y1);
    if (unscaled) {
      // Places the first pixel of the view, not the source corner. With sx = -2, x0 is 0, so an
      // image drawn at 10 starts at 12, leaving the two missing columns free.
      gdi::pixels::Over(view, *t.surface, static_cast<int>(pts[0].X) + t.ox - static_cast<int>(sx) + x0,
                        static_cast<int>(pts[0].Y) + t.oy - static_cast<int>(sy) + y0, t.clip.Rects());
      return Ok;
    }
    // The pixels whose centres lie inside the destination rectangle; the centre of pixel x samples
    // source position sx + (x + 0.5 - left) * sw / width.
    const double left = static_cast<double>(pts[0].X) + t.ox, top = static_cast<double>(pts[0].Y) + t.oy;
    // Source pixels per destination pixel: 200 pixels drawn 100 wide give a scale of 2.
    const double scaleX = static_cast<double>(sw) / ux, scaleY = static_cast<double>(sh) / vy;
    // Where source pixel x0 lands on the surface. With left = 10, sx = -2, x0 = 0 and a scale of 2
    // it is 10 + 2 / 2 = 11.
    const double originX = left - (sx - x0) / scaleX, originY = top - (sy - y0) / scaleY;
    // pixman works with 16.16 fixed-point numbers, so large positions or extreme scales must not
    // reach it. If a limit is exceeded, drawing falls through to the general sampling at the end.
    auto fits = [](double scale, double origin) {
      return scale > 1.0 / 4096 && scale < 4096 && std::fabs(origin * scale) < 16384 && std::fabs(origin) < 16384;
    };
    if (fits(scaleX, originX) && fits(scaleY, originY)) {
      // The first pixel whose centre is at or past v: 10.3 gives 10 and 10.6 gives 11. Using it
      // for both sides makes the box half-open. The clamp comes before the cast so that a huge
      // value can't overflow a LONG.
      auto edge = [](double v) { return static_cast<LONG>(std::ceil(std::clamp(v - 0.5, -32768.0, 32768.0))); };
      const RECT box{edge(left), edge(top), edge(left + ux), edge(top + vy)};
      gdi::pixels::OverScaled(view, *t.surface, originX, originY, scaleX, scaleY, box, t.clip.Rects());
      return Ok;
    }
  }
  if (unscaled) {
    // Pixel for pixel into an image, which keeps its own alpha: no sampling.
    const int dx = static_cast<int>(pts[0].X) + t.ox - static_cast<int>(sx);
    const int dy = static_cast<int>(pts[0].Y) + t.oy - static_cast<int>(sy);
    Surface& s = *t.surface;
    for (const RECT& c : t.clip.Rects()) {
      // The overlap of the clip, the moved source and the surface, so the inner loop needs no
      // checks.
      const int cx0 = std::max({c.left, x0 + dx, 0}), cx1 = std::min({c.right, x1 + dx, s.width});
      const int cy0 = std::max({c.top, y0 + dy, 0}), cy1 = std::min({c.bottom, y1 + dy, s.height});
      for (int y = cy0; y < cy1; ++y) {
        std::uint32_t* row = s.Row(y);
        const std::uint32_t* srow = src->Row(y - dy);
        for (int x = cx0; x < cx1; ++x) {
          const std::uint32_t p = srow[x - dx];
          const std::uint32_t a = p >> 24;
          // Opaque pixels are copied, fully transparent ones skipped, and the rest blended with
          // their own alpha at full coverage.
          if (a == 255)
            row[x] = p;
          else if (a)
            BlendPixel(row[x], p, 255, t.keepAlpha);
        }
      }
    }
    return Ok;
  }
  REAL minX = pts[0].X, maxX = pts[0].X, minY = pts[0].Y, maxY = pts[0].Y;
  // The fourth corner is not passed in; it is the upper-right corner plus the vector along the
  // height.
  const REAL cornersX[3] = {pts[1].X, pts[2].X, pts[1].X + vx},
             cornersY[3] = {pts[1].Y, pts[2].Y, pts[1].Y + vy};
  for (int i = 0; i < 3; ++i) {
    minX = std::min(minX, cornersX[i]);
    maxX = std::max(maxX, cornersX[i]);
    minY = std::min(minY, cornersY[i]);
    maxY = std::max(maxY, cornersY[i]);
  }
  Paint(
      t, BoundsOf(t, minX, minY, maxX, maxY),
      [&](REAL px, REAL py) -> unsigned {
        const REAL rx = px - pts[0].X, ry = py - pts[0].Y;
        // Solves the point for its shares u and v of the two edge vectors. With corners (0, 0),
        // (10, 0) and (0, 20), det is 200, and the point (5, 5) gives u = 0.5 and v = 0.25. Shares
        // from 0 up to but not including 1 are inside. Pixels are taken whole or not at all, so
        // the edges stay hard in every smoothing mode.
        const REAL u = (rx * vy - ry * vx) / det, v = (ux * ry - uy * rx) / det;
        return u >= 0 && u < 1 && v >= 0 && v < 1 ? 255 : 0;
      },
      [&](REAL px, REAL py) {
        const REAL rx = px - pts[0].X, ry = py - pts[0].Y;
        const REAL u = (rx * vy - ry * vx) / det, v = (ux * ry - uy * rx) / det;
        // The shares are scaled to the full source rectangle, while the limits keep the sampling
        // inside the part that exists.
        return Sample(*src, sx + u * sw, sy + v * sh, x0, y0, x1, y1, nearest);
      });
  return Ok;
}

// Turns the rectangle into its three corners. A negative width puts the second corner left of the
// first, which mirrors the image.
Status Graphics::DrawImage(Image* image, const RectF& d, REAL sx, REAL sy, REAL sw, REAL sh, Unit,
                           const ImageAttributes*, void*, void*) {
  const PointF pts[3] = {PointF(d.X, d.Y), PointF(d.X + d.Width, d.Y), PointF(d.X, d.Y + d.Height)};
  return DrawImageAffine(image, pts, sx, sy, sw, sh);
}

Status Graphics::DrawImage(Image* image, const Rect& d, INT sx, INT sy, INT sw, INT sh, Unit unit,
                           const ImageAttributes* attr, void* cb, void* data) {
  return DrawImage(image, RectF(F(d.X), F(d.Y), F(d.Width), F(d.Height)), F(sx), F(sy), F(sw), F(sh), unit,
                   attr, cb, data);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL w, REAL h) {
  // Checked here already because the size of the image is needed to build the source rectangle.
  const Surface* s = image ? std::as_const(*image).GetSurface() : nullptr;
  if (!s) return SetStatus(InvalidParameter);
  return DrawImage(image, RectF(x, y, w, h), 0, 0, F(s->width), F(s->height), UnitPixel);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT w, INT h) {
  return DrawImage(image, F(x), F(y), F(w), F(h));
}
Status Graphics::DrawImage(Image* image, const Rect& r) {
  return DrawImage(image, r.X, r.Y, r.Width, r.Height);
}
Status Graphics::DrawImage(Image* image, const RectF& r) {
  return DrawImage(image, r.X, r.Y, r.Width, r.Height);
}

// One image pixel per target pixel; any resolution stored with the image plays no part.
Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
  const Surface* s = image ? std::as_const(*image).GetSurface() : nullptr;
  if (!s) return SetStatus(InvalidParameter);
  return DrawImage(image, x, y, F(s->width), F(s->height));
}
Status Graphics::DrawImage(Image* image, INT x, INT y) { return DrawImage(image, F(x), F(y)); }

// The source size serves as the destination size too, which is what makes the copy unscaled.
Status Graphics::DrawImage(Image* image, INT x, INT y, INT sx, INT sy, INT sw, INT sh, Unit unit) {
  return DrawImage(image, Rect(x, y, sw, sh), sx, sy, sw, sh, unit);
}

Status Graphics::DrawImage(Image* image, const PointF* pts, INT count) {
  const Surface* s = image ? std::as_const(*image).GetSurface() : nullptr;
  if (!s || !pts || count != 3) return SetStatus(InvalidParameter);
  return DrawImageAffine(image, pts, 0, 0, F(s->width), F(s->height));
}

Status Graphics::DrawImage(Image* image, const Point* pts, INT count) {
  // The points are read before the REAL overload can check them, so the test has to be repeated
  // here.
  if (!pts || count != 3) return SetStatus(InvalidParameter);
  const PointF f[3] = {PointF(F(pts[0].X), F(pts[0].Y)), PointF(F(pts[1].X), F(pts[1].Y)),
                       PointF(F(pts[2].X), F(pts[2].Y))};
  return DrawImage(image, f, 3);
}

// Strings.

namespace {

using TUnit = gdi::text::Unit;
using TextFont = gdi::text::Font;

// One laid-out line. The width stays 0 until trimming is finished, because trimming changes the
// units.
struct TextLine {
  std::vector<TUnit> units;
  int width = 0;
};

// Just the plain space counts; a tab is not a place to break.
bool Blank(const TUnit& u) { return u.cp == ' '; }

// Breaks between words and around double-byte characters; a word wider than the line is broken
// between characters, as GDI+ does.
void Wrap(TextFont& font, const std::vector<TUnit>& para, int maxWidth, std::vector<TextLine>& out) {
  size_t start = 0;
  // An empty paragraph still gives a line, so blank lines in the text keep their height.
  if (para.empty()) out.push_back(TextLine{});
  while (start < para.size()) {
    int width = 0;
    size_t lastBreak = std::string::npos, i = start;
    for (; i < para.size(); ++i) {
      // A break may come before unit i if it or its predecessor is double-byte, or if a space
      // precedes it. The last such place is remembered.
      if (i > start && (para[i].bytes == 2 || para[i - 1].bytes == 2 || Blank(para[i - 1]))) lastBreak = i;
      const int adv = gdi::text::Advance(font, para[i]);
      // A line takes at least one unit even if that is too wide, so the loop always moves on.
      // Spaces may run past the edge, as they are dropped at the break. With units 10 wide and a
      // limit of 35, "ab cd" stops at c and gives "ab" and "cd".
      if (width + adv > maxWidth && i > start && !Blank(para[i])) break;
      width += adv;
    }
    size_t end = i;
    if (i < para.size() && lastBreak != std::string::npos && lastBreak > start) end = lastBreak;
    // Spaces before the break are dropped, but those at the end of the paragraph are kept.
    size_t trim = end;
    while (trim > start && Blank(para[trim - 1]) && end < para.size()) --trim;
    TextLine line;
    line.units.assign(para.begin() + static_cast<std::ptrdiff_t>(start),
                      para.begin() + static_cast<std::ptrdiff_t>(trim));
    out.push_back(std::move(line));
    start = end;
    while (start < para.size() && Blank(para[start])) ++start;
  }
}

std::vector<TUnit> Ellipsis() { return {TUnit{'.', 1}, TUnit{'.', 1}, TUnit{'.', 1}}; }

// Cuts a line to `maxWidth`, with "..." at the end or, for paths, in the middle.
void Trim(TextFont& font, TextLine& line, int maxWidth, StringTrimming trimming, bool cut) {
  // A line that fits is still processed when cut is set, since the dots must show that further
  // lines are missing.
  const int full = gdi::text::MeasureRun(font, line.units.data(), line.units.size());
  if (full <= maxWidth && !cut) return;
  // The line stays too long, and just the clip of the layout hides the excess.
  if (trimming == StringTrimmingNone) return;
  const bool dots = trimming == StringTrimmingEllipsisCharacter || trimming == StringTrimmingEllipsisWord ||
                    trimming == StringTrimmingEllipsisPath;
  const std::vector<TUnit> e = dots ? Ellipsis() : std::vector<TUnit>{};
  const int ew = gdi::text::MeasureRun(font, e.data(), e.size());
  if (trimming == StringTrimmingEllipsisPath) {
    // Finds the last separator; from there on the tail is kept whole. "C:\dir\name.txt" may become
    // "C:\d...\name.txt". Without a separator the path is shortened at its end like other text.
    size_t slash = line.units.size();
    for (size_t i = line.units.size(); i-- > 0;)
      if (line.units[i].cp == '\\' || line.units[i].cp == '/') {
        slash = i;
        break;
      }
    if (slash < line.units.size()) {
      std::vector<TUnit> tail(line.units.begin() + static_cast<std::ptrdiff_t>(slash), line.units.end());
      const int tw = gdi::text::MeasureRun(font, tail.data(), tail.size());
      int w = 0;
      size_t keep = 0;
      // The dots and the tail are reserved first, and the start gets what is left. If nothing is
      // left, the result is the dots and the tail, even when these are too wide.
      while (keep < slash && w + gdi::text::Advance(font, line.units[keep]) + ew + tw <= maxWidth)
        w += gdi::text::Advance(font, line.units[keep++]);
      std::vector<TUnit> out(line.units.begin(), line.units.begin() + static_cast<std::ptrdiff_t>(keep));
      out.insert(out.end(), e.begin(), e.end());
      out.insert(out.end(), tail.begin(), tail.end());
      line.units = std::move(out);
      return;
    }
  }
  int w = 0;
  size_t keep = 0;
  // Keeps as many units as fit beside the dots; ew is 0 for trimming without dots.
  while (keep < line.units.size() && w + gdi::text::Advance(font, line.units[keep]) + ew <= maxWidth)
    w += gdi::text::Advance(font, line.units[keep++]);
  if ((trimming == StringTrimmingWord || trimming == StringTrimmingEllipsisWord) &&
      keep < line.units.size()) {
    // Goes back to the start of the word that was cut. For "hello world" with 8 units kept this
    // gives 6, and after the trailing space is dropped the line reads "hello...". A double-byte
    // character also ends the search, and a single long word stays cut between characters.
    size_t k = keep;
    while (k > 0 && !Blank(line.units[k - 1]) && line.units[k - 1].bytes == 1) --k;
    if (k > 0) keep = k;
  }
  line.units.resize(keep);
  while (!line.units.empty() && Blank(line.units.back())) line.units.pop_back();
  line.units.insert(line.units.end(), e.begin(), e.end());
}

}  // namespace

// Lays out the text and then, if draw is set, paints it; measuring shares the same steps and stops
// before the painting. The order is paragraphs, wrapping, dropping lines by height, trimming,
// alignment. Each step relies on the one before: only after lines are dropped is it known which
// line gets the dots. A layout width or height of 0 means no limit in that direction.
Status Graphics::DrawStringImpl(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                                const StringFormat* format, const Brush* brush, bool draw, RectF* bounding,
                                INT* fitted, INT* linesOut) const {
  if (!text || !font || (draw && !brush)) return SetStatus(InvalidParameter);
  if (!font->IsAvailable()) return SetStatus(InvalidParameter);
  Target t;
  if (draw && !GetTarget(t)) return SetStatus(InvalidParameter);
  size_t n = 0;
  // A negative length means the text ends at a zero character; otherwise the length is trusted and
  // zeros do not end it.
  if (length < 0) {
    while (text[n]) ++n;
  } else {
    n = static_cast<size_t>(length);
  }
  const StringFormat fmt = format ? *format : StringFormat();
  const INT flags = fmt.GetFormatFlags();
  if (flags & StringFormatFlagsDirectionVertical) {
    // Vertical text: one character per line from the top, the next column to the right of the last
    // when the layout's height is full; each character is laid out as a horizontal string of its own.
    StringFormat one(&fmt);
    // The vertical flag must go, or the call below would repeat itself without end.
    one.SetFormatFlags((flags & ~StringFormatFlagsDirectionVertical) | StringFormatFlagsNoWrap);
    one.SetAlignment(StringAlignmentNear);
    one.SetLineAlignment(StringAlignmentNear);
    const REAL step = font->GetHeight(96.0f);
    REAL x = layout.X, y = layout.Y, widest = 0;
    INT count = 0;
    for (size_t i = 0; i < n; ++i) {
      // A surrogate pair is one character and must not be split across two lines.
      const size_t units = (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < n) ? 2 : 1;
      // A column takes at least one character even if the layout is lower than a line. With a
      // height of 0 there is a single endless column.
      if (layout.Height > 0 && y + step > layout.Y + layout.Height && y > layout.Y) {
        x += step;
        y = layout.Y;
      }
      RectF box;
      // The empty layout switches off trimming and clipping for the single character.
      const Status s = DrawStringImpl(text + i, static_cast<INT>(units), font, RectF(x, y, 0, 0), &one, brush,
                                      draw, &box, nullptr, nullptr);
      if (s != Ok) return s;
      widest = std::max(widest, x + box.Width - layout.X);
      y += step;
      i += units - 1;
      ++count;
    }
    // Once a second column exists the full layout height is reported, otherwise just the height
    // used.
    if (bounding) *bounding = RectF(layout.X, layout.Y, widest, n ? (x > layout.X ? layout.Height : y - layout.Y) : 0);
    if (fitted) *fitted = static_cast<INT>(n);
    if (linesOut) *linesOut = count;
    return SetStatus(Ok);
  }

  gdi::text::FontSpec spec;
  spec.face = Utf16ToCp936(font->FamilyName());
  spec.height = font->PixelSize();
  spec.bold = (font->GetStyle() & FontStyleBold) != 0;
  spec.underline = (font->GetStyle() & FontStyleUnderline) != 0;
  spec.strikeOut = (font->GetStyle() & FontStyleStrikeout) != 0;
  auto tf = gdi::text::Realize(spec);
  const int lineH = gdi::text::GetMetrics(*tf).height;

  const auto all = gdi::text::UnitsFromUtf16(std::u16string_view(text, n));
  // Starting with one paragraph gives even an empty text one line. Carriage returns are skipped,
  // so a CR LF pair counts as one break.
  std::vector<std::vector<TUnit>> paras(1);
  for (const TUnit& u : all) {
    if (u.cp == '\r') continue;
    if (u.cp == '\n') {
      paras.emplace_back();
      continue;
    }
    paras.back().push_back(u);
  }
  const int boxW = static_cast<int>(std::floor(layout.Width));
  const bool wrap = !(flags & StringFormatFlagsNoWrap) && layout.Width > 0;
  std::vector<TextLine> lines;
  for (const auto& p : paras) {
    if (wrap)
      Wrap(*tf, p, boxW, lines);
    else
      lines.push_back(TextLine{p, 0});
  }
  // Lines that do not fit the height go; the last one kept is trimmed when text was cut.
  bool cut = false;
  if (layout.Height > 0) {
    // At least one line is kept. For a height of 50 and lines of 20, two fit completely; without
    // LineLimit a partly visible third is kept too and the clip cuts it.
    size_t fit = static_cast<size_t>(std::max(1, static_cast<int>(layout.Height) / lineH));
    if (!(flags & StringFormatFlagsLineLimit) && fit * lineH < layout.Height && fit < lines.size()) ++fit;
    if (lines.size() > fit) {
      lines.resize(fit);
      cut = true;
    }
  }
  if (layout.Width > 0)
    for (size_t i = 0; i < lines.size(); ++i)
      Trim(*tf, lines[i], boxW, fmt.GetTrimming(), cut && i + 1 == lines.size());
  int widest = 0;
  // Measured only now because trimming may have changed the lines; the alignment below needs the
  // final widths.
  for (TextLine& l : lines) {
    l.width = gdi::text::MeasureRun(*tf, l.units.data(), l.units.size());
    widest = std::max(widest, l.width);
  }
  const int total = lineH * static_cast<int>(lines.size());
  // With a layout height of 0, centring places the block around the origin: 20 pixels of text at y
  // = 100 start at 90.
  REAL top = layout.Y;
  if (fmt.GetLineAlignment() == StringAlignmentCenter)
    top = layout.Y + (layout.Height - total) / 2;
  else if (fmt.GetLineAlignment() == StringAlignmentFar)
    top = layout.Y + layout.Height - total;

  auto lineX = [&](const TextLine& l) {
    if (fmt.GetAlignment() == StringAlignmentCenter) return layout.X + (layout.Width - l.width) / 2;
    if (fmt.GetAlignment() == StringAlignmentFar) return layout.X + layout.Width - l.width;
    return layout.X;
  };
  if (bounding) {
    // Centred or right-aligned lines start at different places, so the box begins at the leftmost
    // one.
    REAL left = layout.X;
    if (!lines.empty()) {
      left = lineX(lines[0]);
      for (const TextLine& l : lines) left = std::min(left, lineX(l));
    }
    *bounding = RectF(left, top, static_cast<REAL>(widest), static_cast<REAL>(total));
  }
  if (fitted) {
    // The dots added by trimming are among the units, so the sum is limited to the length of the
    // text.
    size_t count = 0;
    for (const TextLine& l : lines) count += l.units.size();
    *fitted = static_cast<INT>(std::min(count, all.size()));
  }
  if (linesOut) *linesOut = static_cast<INT>(lines.size());
  // Measuring must end here: the target was not looked up and has no surface.
  if (!draw) return Ok;

  // A local copy, because the canvas keeps a pointer to it; it has to live until the last run is
  // drawn.
  Region clip = t.clip;
  if (!(flags & StringFormatFlagsNoClip) && layout.Width > 0 && layout.Height > 0) {
    const RECT box{static_cast<LONG>(std::floor(layout.X)) + t.ox,
                   static_cast<LONG>(std::floor(layout.Y)) + t.oy,
                   static_cast<LONG>(std::ceil(layout.X + layout.Width)) + t.ox,
                   static_cast<LONG>(std::ceil(layout.Y + layout.Height)) + t.oy};
    clip = Region::Combine(clip, Region::FromRect(box), RGN_AND);
  }
  gdi::text::Canvas canvas;
  canvas.surface = t.surface;
  canvas.clip = &clip;
  canvas.keepAlpha = t.keepAlpha;
  // One colour for the whole text, so a gradient brush shows as the colour it has at the centre of
  // the layout.
  canvas.color = brush->ColorAt(layout.X + layout.Width / 2, layout.Y + layout.Height / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int x = static_cast<int>(std::lround(lineX(lines[i]))) + t.ox;
    // The top is rounded once and whole line heights are added, which keeps the spacing even: 10.5
    // with lines of 16 gives 11, 27 and 43.
    const int y = static_cast<int>(std::lround(top)) + static_cast<int>(i) * lineH + t.oy;
    gdi::text::DrawRun(*tf, lines[i].units.data(), lines[i].units.size(), x, y, canvas);
  }
  return Ok;
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                            const StringFormat* format, const Brush* brush) {
  return DrawStringImpl(text, length, font, layout, format, brush, true, nullptr, nullptr, nullptr);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                            const Brush* brush) {
  return DrawString(text, length, font, origin, nullptr, brush);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                            const StringFormat* format, const Brush* brush) {
  // A layout of zero size has no wrapping, trimming or clipping; the origin is the point the
  // alignment refers to.
  return DrawStringImpl(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, brush, true, nullptr,
                        nullptr, nullptr);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                               const StringFormat* format, RectF* bounding, INT* fitted, INT* lines) const {
  // The box is required, while the two counters may be null.
  if (!bounding) return SetStatus(InvalidParameter);
  return DrawStringImpl(text, length, font, layout, format, nullptr, false, bounding, fitted, lines);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                               RectF* bounding) const {
  return MeasureString(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, bounding);
}

}  // namespace Gdiplus
