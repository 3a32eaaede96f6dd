// The pixel work under the drawing layer: alpha blending, stretching and compositing, run on pixman.
// The callers keep the GDI meaning (raster operations, colour keys, clipping); these functions only
// move pixels inside the rectangles they are given.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/gdi/Surface.h"

namespace gdi::pixels {

// Source pixels, read only: premultiplied ARGB, or opaque (alpha bits ignored).
struct View {
  const std::uint32_t* bits = nullptr;
  int width = 0, height = 0;
  int stride = 0;  // in pixels
  bool opaque = false;
};
inline View ViewOf(const Surface& s, bool opaque) { return View{s.pixels.data(), s.width, s.height, s.width, opaque}; }
// The part [x0, x1) x [y0, y1) of a view, which must lie inside it.
View SubView(const View& v, int x0, int y0, int x1, int y1);

// Writes the premultiplied form of straight-alpha `in` to `out`; answers whether every pixel is opaque
// (then `out` is left empty: `in` can be drawn as it is).
bool Premultiply(const Surface& in, Surface& out);

// Draws `src` OVER `dst` with its top-left pixel at (dx, dy), only inside `rects` (surface
// coordinates, clipped to `dst` here). Every touched pixel of `dst` comes out opaque-coloured as
// src + dst * (1 - alpha); an opaque source is copied with alpha 255.
void Over(const View& src, Surface& dst, int dx, int dy, const std::vector<RECT>& rects);

// Draws `src` stretched OVER `dst`: the centre of destination pixel x (x + 0.5) samples source
// position (x + 0.5 - originX) * scaleX (likewise y), bilinear between pixel centres over
// premultiplied pixels, edges padded. Only the pixels of `box` inside `rects` change.
void OverScaled(const View& src, Surface& dst, double originX, double originY, double scaleX, double scaleY,
                const RECT& box, const std::vector<RECT>& rects);

// Fills `rc` of `dst` (clipped to it) with `pixel`.
void Fill(Surface& dst, const RECT& rc, std::uint32_t pixel);

// Blends the opaque `src` at constant `alpha` (0..255) over `dst`, placed at (dx, dy), inside
// `rects`: dst = src * alpha + dst * (1 - alpha), opaque.
void BlendConstant(const View& src, Surface& dst, int dx, int dy, unsigned alpha, const std::vector<RECT>& rects);

}  // namespace gdi::pixels
