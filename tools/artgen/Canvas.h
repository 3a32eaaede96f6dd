// A floating-point RGBA canvas for drawing the default art: anti-aliased shapes, gradients and
// procedural textures, then converted to the BGRA surfaces that the drawing layer saves.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/Surface.h"

namespace artgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

constexpr Rgba Rgb(int r, int g, int b, float a = 1.0f) {
  return Rgba{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
              a};
}
Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba Scale(const Rgba& c, float k);  // brightness, alpha kept

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// Straight (not premultiplied) colour with coverage blended source-over.
class Canvas {
 public:
  Canvas(int w, int h, Rgba fill = Rgba{0, 0, 0, 0});
  int Width() const { return m_w; }
  int Height() const { return m_h; }
  Rgba& At(int x, int y) { return m_px[static_cast<size_t>(y) * m_w + x]; }
  const Rgba& At(int x, int y) const { return m_px[static_cast<size_t>(y) * m_w + x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h; }

  // Source-over with the colour's alpha times the coverage.
  void Blend(int x, int y, const Rgba& c, float coverage = 1.0f);
  void FillBox(const Box& b, const Rgba& c);
  // Per-pixel colour from a function of the pixel centre.
  void Shade(const Box& b, const std::function<Rgba(float x, float y)>& f);
  // Rounded rectangle with anti-aliased corners; colour from a function of the pixel centre.
  void RoundRect(float l, float t, float r, float b, float radius,
                 const std::function<Rgba(float, float)>& f);
  void RoundRect(float l, float t, float r, float b, float radius, const Rgba& c);
  // Outline of a rounded rectangle, width w inside its edge.
  void RoundFrame(float l, float t, float r, float b, float radius, float w, const Rgba& c);
  void Disc(float cx, float cy, float radius, const Rgba& c);
  void Ring(float cx, float cy, float radius, float width, const Rgba& c);
  // A straight line of width w with round-free ends, anti-aliased.
  void Line(float x0, float y0, float x1, float y1, float w, const Rgba& c);
  // Draws another canvas at (x, y), source-over.
  void Draw(const Canvas& src, int x, int y, float opacity = 1.0f);
  Canvas Crop(const Box& b) const;
  // Separable box blur of all channels (premultiplied internally), radius in pixels, passes times.
  void Blur(int radius, int passes = 3);

  // Opaque pixels: alpha forced to 1 over the given background colour.
  Surface ToSurface(bool keepAlpha) const;
  static Canvas FromSurface(const Surface& s);

 private:
  // Blends colour(px, py) with coverage(px, py) over the pixels of the box (l, t)-(r, b) and one
  // pixel around it, clipped to the canvas.
  template <class Coverage, class Colour>
  void Cover(float l, float t, float r, float b, const Coverage& coverage, const Colour& colour);

  int m_w, m_h;
  std::vector<Rgba> m_px;
};

// Coverage of a pixel (centre px, py) by a shape given by its signed distance (negative inside).
inline float CoverageFromDistance(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }
float RoundRectDistance(float x, float y, float l, float t, float r, float b, float radius);

// Smooth value noise and fractal sum in [0, 1].
float ValueNoise(float x, float y, std::uint32_t seed);
float Fbm(float x, float y, int octaves, std::uint32_t seed);

}  // namespace artgen
