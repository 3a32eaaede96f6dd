/*
 * Paints shapes by turning a signed distance into per-pixel coverage and blending the colour by
 * that amount. The shape methods hand a coverage and a colour function to Cover. Like the box
 * fills and Draw, they end in Blend, which drops pixels off the canvas, so shapes may hang over
 * the edges. Colours stay straight between calls; Blur premultiplies them only while it runs. The
 * noise depends on nothing but position, seed and octave count, so a texture repeats exactly.
 */
#include "tools/artgen/Canvas.h"

namespace artgen {

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Scale(const Rgba& c, float k) {
  return Rgba{std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
              std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

// Negative sizes become 0, which lets Crop take an inverted box and return an empty canvas.
Canvas::Canvas(int w, int h, Rgba fill)
    : m_w(std::max(w, 0)), m_h(std::max(h, 0)), m_px(static_cast<size_t>(m_w) * m_h, fill) {}

void Canvas::Blend(int x, int y, const Rgba& c, float coverage) {
  if (!Contains(x, y)) return;
  float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (sa <= 0.0f) return;
  Rgba& d = At(x, y);
  float da = d.a * (1.0f - sa);
  float oa = sa + da;
  if (oa <= 0.0f) {
    d = Rgba{0, 0, 0, 0};
    return;
  }
  // Dividing by the combined alpha brings the weighted sum back to straight colour. White at half
  // coverage over opaque black gives 0.5 grey with alpha 1; over a transparent pixel it stays pure
  // white with alpha 0.5.
  d.r = (c.r * sa + d.r * da) / oa;
  d.g = (c.g * sa + d.g * da) / oa;
  d.b = (c.b * sa + d.b * da) / oa;
  d.a = oa;
}

void Canvas::FillBox(const Box& b, const Rgba& c) {
  for (int y = std::max(b.top, 0); y < std::min(b.bottom, m_h); ++y)
    for (int x = std::max(b.left, 0); x < std::min(b.right, m_w); ++x) Blend(x, y, c);
}

void Canvas::Shade(const Box& b, const std::function<Rgba(float, float)>& f) {
  for (int y = std::max(b.top, 0); y < std::min(b.bottom, m_h); ++y)
    for (int x = std::max(b.left, 0); x < std::min(b.right, m_w); ++x) Blend(x, y, f(x + 0.5f, y + 0.5f));
}

// Folds the point into one quadrant around the centre and measures from the box shrunk by radius.
// For a square from 0 to 10 with radius 2, the point (10, 5) gives qx = 2, qy = -3 and distance 0;
// the centre gives -5. The radius must not exceed half the shorter side, or hx or hy turns
// negative.
float RoundRectDistance(float x, float y, float l, float t, float r, float b, float radius) {
  float cx = (l + r) * 0.5f, cy = (t + b) * 0.5f;
  float hx = (r - l) * 0.5f - radius, hy = (b - t) * 0.5f - radius;
  float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

template <class Coverage, class Colour>
void Canvas::Cover(float l, float t, float r, float b, const Coverage& coverage, const Colour& colour) {
  const int x0 = std::max(0, static_cast<int>(std::floor(l)) - 1),
            x1 = std::min(m_w, static_cast<int>(std::ceil(r)) + 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(t)) - 1),
            y1 = std::min(m_h, static_cast<int>(std::ceil(b)) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float cov = coverage(x + 0.5f, y + 0.5f);
      if (cov > 0) Blend(x, y, colour(x + 0.5f, y + 0.5f), cov);
    }
}

void Canvas::RoundRect(float l, float t, float r, float b, float radius,
                       const std::function<Rgba(float, float)>& f) {
  Cover(
      l, t, r, b,
      [&](float px, float py) { return CoverageFromDistance(RoundRectDistance(px, py, l, t, r, b, radius)); },
      f);
}

void Canvas::RoundRect(float l, float t, float r, float b, float radius, const Rgba& c) {
  RoundRect(l, t, r, b, radius, [&](float, float) { return c; });
}

// Multiplies the shape's coverage by the complement of the same shape moved inwards by w. With w =
// 2, a pixel centre 1 inside the edge is fully covered, one 2 inside is half covered and one 3
// inside is empty.
void Canvas::RoundFrame(float l, float t, float r, float b, float radius, float w, const Rgba& c) {
  Cover(
      l, t, r, b,
      [&](float px, float py) {
        const float d = RoundRectDistance(px, py, l, t, r, b, radius);
        return CoverageFromDistance(d) * CoverageFromDistance(-d - w);
      },
      [&](float, float) { return c; });
}

void Canvas::Disc(float cx, float cy, float radius, const Rgba& c) {
  Cover(
      cx - radius, cy - radius, cx + radius, cy + radius,
      [&](float px, float py) { return CoverageFromDistance(std::hypot(px - cx, py - cy) - radius); },
      [&](float, float) { return c; });
}

void Canvas::Ring(float cx, float cy, float radius, float width, const Rgba& c) {
  const float outer = radius + width * 0.5f;
  Cover(
      cx - outer, cy - outer, cx + outer, cy + outer,
      [&](float px, float py) {
        return CoverageFromDistance(std::fabs(std::hypot(px - cx, py - cy) - radius) - width * 0.5f);
      },
      [&](float, float) { return c; });
}

void Canvas::Line(float x0, float y0, float x1, float y1, float w, const Rgba& c) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len = std::hypot(dx, dy);
  // A zero-length line has no direction to divide by, so it draws nothing.
  if (len <= 0) return;
  const float ux = dx / len, uy = dy / len;
  Cover(
      std::min(x0, x1) - w, std::min(y0, y1) - w, std::max(x0, x1) + w, std::max(y0, y1) + w,
      [&](float cx, float cy) {
        const float px = cx - x0, py = cy - y0;
        // The offset from the start is split into parts along and across the line. The largest of
        // the three edge distances decides, which cuts the ends off square at the end points.
        const float along = px * ux + py * uy;
        const float across = std::fabs(-px * uy + py * ux);
        return CoverageFromDistance(std::max(across - w * 0.5f, std::max(-along, along - len)));
      },
      [&](float, float) { return c; });
}

void Canvas::Draw(const Canvas& src, int x, int y, float opacity) {
  for (int sy = 0; sy < src.m_h; ++sy)
    for (int sx = 0; sx < src.m_w; ++sx) Blend(x + sx, y + sy, src.At(sx, sy), opacity);
}

Canvas Canvas::Crop(const Box& b) const {
  // Parts of the box outside this canvas stay transparent, so the result keeps the box's full
  // size.
  Canvas out(b.Width(), b.Height());
  for (int y = 0; y < out.m_h; ++y)
    for (int x = 0; x < out.m_w; ++x)
      if (Contains(b.left + x, b.top + y)) out.At(x, y) = At(b.left + x, b.top + y);
  return out;
}

void Canvas::Blur(int radius, int passes) {
  if (radius <= 0 || m_w == 0 || m_h == 0) return;
  std::vector<Rgba> tmp(m_px.size());
  // Weighting by alpha keeps the colour of transparent pixels out of the average: opaque white
  // beside transparent black fades to weaker white, not to grey.
  for (auto& p : m_px) p = Rgba{p.r * p.a, p.g * p.a, p.b * p.a, p.a};
  auto pass = [&](bool horizontal) {
    int n = horizontal ? m_w : m_h, lines = horizontal ? m_h : m_w;
    for (int l = 0; l < lines; ++l) {
      for (int i = 0; i < n; ++i) {
        Rgba sum{0, 0, 0, 0};
        for (int k = -radius; k <= radius; ++k) {
          int j = i + k;
          // Samples beyond the edge are left out of the sum but still count in the divisor, as if
          // transparent. With radius 2, the first pixel of a long opaque row gets 3 of 5 samples
          // and alpha 0.6.
          if (j < 0 || j >= n) continue;
          const Rgba& p = horizontal ? At(j, l) : At(l, j);
          sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
        }
        float k = 1.0f / static_cast<float>(2 * radius + 1);
        size_t idx = horizontal ? static_cast<size_t>(l) * m_w + i : static_cast<size_t>(i) * m_w + l;
        tmp[idx] = Rgba{sum.r * k, sum.g * k, sum.b * k, sum.a * k};
      }
    }
    m_px.swap(tmp);
  };
  for (int p = 0; p < passes; ++p) {
    pass(true);
    pass(false);
  }
  // Back to straight colour; pixels with almost no alpha are cleared instead of being divided by
  // it.
  for (auto& p : m_px) p = p.a > 1e-6f ? Rgba{p.r / p.a, p.g / p.a, p.b / p.a, p.a} : Rgba{0, 0, 0, 0};
}

static std::uint32_t ToByte(float v) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Surface Canvas::ToSurface(bool keepAlpha) const {
  Surface s(m_w, m_h);
  for (int y = 0; y < m_h; ++y)
    for (int x = 0; x < m_w; ++x) {
      const Rgba& p = At(x, y);
      // Without keepAlpha only the alpha byte changes; the colours go out straight, not blended
      // with anything.
      std::uint32_t a = keepAlpha ? ToByte(p.a) : 255u;
      s.Row(y)[x] = (a << 24) | (ToByte(p.r) << 16) | (ToByte(p.g) << 8) | ToByte(p.b);
    }
  return s;
}

Canvas Canvas::FromSurface(const Surface& s) {
  Canvas c(s.width, s.height);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      std::uint32_t v = s.Row(y)[x];
      c.At(x, y) = Rgba{((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f,
                        ((v >> 24) & 0xFF) / 255.0f};
    }
  return c;
}

static float Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(float x, float y, std::uint32_t seed) {
  // floor, not truncation, keeps fx and fy in 0 to 1 for negative positions too: -0.25 lies in
  // cell -1 at 0.75.
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float fx = x - xi, fy = y - yi;
  float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
  float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed), c = Hash(xi, yi + 1, seed),
        d = Hash(xi + 1, yi + 1, seed);
  return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

float Fbm(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
    norm += amp;
    x *= 2.03f, y *= 2.03f, amp *= 0.5f;
  }
  // Three octaves add weights 0.5 + 0.25 + 0.125 = 0.875; dividing by that sum keeps the result in
  // 0 to 1. octaves must be at least 1, or norm is 0.
  return sum / norm;
}

}  // namespace artgen
