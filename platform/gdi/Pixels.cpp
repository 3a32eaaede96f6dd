/*
 * Runs pixman directly on the caller's pixel buffers, one call for each clipped rectangle, through
 * short-lived image wrappers where pixels are copied or blended. Straight-alpha pixels are first
 * premultiplied, or found to be opaque already, and then passed as a view to a drawing function.
 * No state is kept between calls, but the buffers must stay in place during one because the
 * wrappers point into them.
 */
#include "platform/gdi/Pixels.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

namespace gdi::pixels {

namespace {

// A pixman image over pixels we own, without a copy; pixman only reads a source.
class PixmanImage {
 public:
  // Pixman counts the stride in bytes, hence the 4. The x8r8g8b8 format makes it read alpha as 255
  // whatever the top byte holds.
  PixmanImage(const View& v)
      : m_image(pixman_image_create_bits_no_clear(v.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, v.width, v.height,
                                                  const_cast<std::uint32_t*>(v.bits), v.stride * 4)) {}
  explicit PixmanImage(Surface& s)
      : m_image(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, s.width, s.height, s.pixels.data(),
                                                  s.width * 4)) {}
  // Takes over the caller's reference, which the destructor gives back.
  explicit PixmanImage(pixman_image_t* image) : m_image(image) {}
  ~PixmanImage() {
    if (m_image) pixman_image_unref(m_image);
  }
  // A copy would release the same reference twice.
  PixmanImage(const PixmanImage&) = delete;
  PixmanImage& operator=(const PixmanImage&) = delete;
  pixman_image_t* get() const { return m_image; }

 private:
  pixman_image_t* m_image;
};

// Calls fn(x, y, w, h) for each of `rects` inside `box`, and inside the surface.
template <class Fn>
void ForEachPart(const Surface& dst, const RECT& box, const std::vector<RECT>& rects, Fn&& fn) {
  const LONG bx0 = std::max<LONG>(box.left, 0), by0 = std::max<LONG>(box.top, 0);
  const LONG bx1 = std::min<LONG>(box.right, dst.width), by1 = std::min<LONG>(box.bottom, dst.height);
  // Each rectangle is handled on its own, so `rects` must not overlap: a pixel lying in two of
  // them would be blended twice.
  for (const RECT& r : rects) {
    const LONG x0 = std::max(r.left, bx0), x1 = std::min(r.right, bx1);
    const LONG y0 = std::max(r.top, by0), y1 = std::min(r.bottom, by1);
    if (x1 > x0 && y1 > y0) fn(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
  }
}

}  // namespace

View SubView(const View& v, int x0, int y0, int x1, int y1) {
  View s = v;
  // The stride stays that of the whole view, since the rows are still that far apart. With a
  // stride of 100, the corner (5, 2) starts at pixel 205.
  s.bits = v.bits + static_cast<size_t>(y0) * static_cast<size_t>(v.stride) + static_cast<size_t>(x0);
  s.width = x1 - x0;
  s.height = y1 - y0;
  return s;
}

bool Premultiply(const Surface& in, Surface& out) {
  const size_t n = in.pixels.size();
  size_t i = 0;
  while (i < n && (in.pixels[i] >> 24) == 0xFF) ++i;
  // An empty surface also ends here and counts as opaque.
  if (i == n) {
    out = Surface();
    return true;
  }
  out.width = in.width;
  out.height = in.height;
  out.pixels.resize(n);
  // The opaque run already scanned is the same in both forms, so it is copied and the loop goes on
  // from i.
  std::copy(in.pixels.begin(), in.pixels.begin() + static_cast<std::ptrdiff_t>(i), out.pixels.begin());
  // x / 255, rounded, for x up to 255 * 255.
  auto div255 = [](std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; };
  for (; i < n; ++i) {
    const std::uint32_t p = in.pixels[i], a = p >> 24;
    if (a == 0xFF) {
      out.pixels[i] = p;
    } else if (a == 0) {
      out.pixels[i] = 0;
    } else {
      // Channel 200 at alpha 128 gives 25600, which div255 turns into 100.
      out.pixels[i] = (a << 24) | (div255(((p >> 16) & 0xFF) * a) << 16) | (div255(((p >> 8) & 0xFF) * a) << 8) |
                      div255((p & 0xFF) * a);
    }
  }
  return false;
}

void Over(const View& src, Surface& dst, int dx, int dy, const std::vector<RECT>& rects) {
  if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) return;
  PixmanImage s(src), d(dst);
  // An opaque source needs no blending, so SRC simply overwrites the destination.
  const pixman_op_t op = src.opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
  const RECT box{dx, dy, dx + src.width, dy + src.height};
  ForEachPart(dst, box, rects, [&](int x, int y, int w, int h) {
    // Subtracting dx turns a surface position into a source position: with dx = 10, a part
    // starting at x = 15 reads from source column 5.
    pixman_image_composite32(op, s.get(), nullptr, d.get(), x - dx, y - dy, 0, 0, x, y, w, h);
  });
}

void OverScaled(const View& src, Surface& dst, double originX, double originY, double scaleX, double scaleY,
                const RECT& box, const std::vector<RECT>& rects) {
  if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) return;
  PixmanImage s(src), d(dst);
  // Pixman's positions are taken relative to the box's corner, so that the rounding of the scale to
  // 16.16 fixed point grows with the box and not with its place on the surface.
  pixman_transform_t t;
  pixman_transform_init_identity(&t);
  // The matrix maps destination to source, so shrinking 200 pixels into 100 takes a scale of 2.
  // With box.left 10 and originX 8 the offset is 4; pixman adds the half pixel, and column 10
  // samples position 5.
  t.matrix[0][0] = pixman_double_to_fixed(scaleX);
  t.matrix[0][2] = pixman_double_to_fixed((box.left - originX) * scaleX);
  t.matrix[1][1] = pixman_double_to_fixed(scaleY);
  t.matrix[1][2] = pixman_double_to_fixed((box.top - originY) * scaleY);
  pixman_image_set_transform(s.get(), &t);
  pixman_image_set_filter(s.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // Without padding, samples past the edge would be transparent and the borders of the picture
  // would fade.
  pixman_image_set_repeat(s.get(), PIXMAN_REPEAT_PAD);
  const pixman_op_t op = src.opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
  ForEachPart(dst, box, rects, [&](int x, int y, int w, int h) {
    pixman_image_composite32(op, s.get(), nullptr, d.get(), x - box.left, y - box.top, 0, 0, x, y, w, h);
  });
}

void Fill(Surface& dst, const RECT& rc, std::uint32_t pixel) {
  ForEachPart(dst, rc, {rc}, [&](int x, int y, int w, int h) {
    // pixman_fill returns false when it has no routine for the job, and the rows are then written
    // by hand.
    if (!pixman_fill(dst.pixels.data(), dst.width, 32, x, y, w, h, pixel))
      for (int r = y; r < y + h; ++r) std::fill(dst.Row(r) + x, dst.Row(r) + x + w, pixel);
  });
}

void BlendConstant(const View& src, Surface& dst, int dx, int dy, unsigned alpha, const std::vector<RECT>& rects) {
  if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) return;
  View opaque = src;
  // Alpha bits in the source are ignored, leaving the constant mask as the only weight.
  opaque.opaque = true;
  PixmanImage s(opaque), d(dst);
  // Widens 8 bits to 16 so that the ends meet: 0x80 becomes 0x8080 and 255 becomes 0xFFFF.
  pixman_color_t c{0, 0, 0, static_cast<std::uint16_t>(std::min(alpha, 255u) * 0x101)};
  PixmanImage mask(pixman_image_create_solid_fill(&c));
  const RECT box{dx, dy, dx + src.width, dy + src.height};
  ForEachPart(dst, box, rects, [&](int x, int y, int w, int h) {
    pixman_image_composite32(PIXMAN_OP_OVER, s.get(), mask.get(), d.get(), x - dx, y - dy, 0, 0, x, y, w, h);
  });
}

}  // namespace gdi::pixels
