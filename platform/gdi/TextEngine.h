// Text for GDI and GDI+: FreeType renders, fontconfig finds the faces, glyphs are cached.
//
// Face mapping: "宋体" and "新宋体" draw with AR PL UMing (whose embedded bitmaps are crisp at 12 px),
// "楷体_GB2312" and "楷体" with AR PL UKai, anything else with WenQuanYi Zen Hei. The Chinese faces
// (and any face with a Chinese name) lay text out in cells, as their originals do: a character of one
// CP936 byte is half a cell wide (the font's width, or half its height when the width is 0) and a
// character of two bytes a whole cell, so a 12 x 6 font gives 6 pixels per byte. Other faces use the
// glyphs' own advances. The height is the em size in pixels whatever its sign (the Chinese originals'
// cell height equals their em size).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace gdi::text {

// One character of a string: its code point and how many CP936 bytes it takes (1 or 2).
struct Unit {
  char32_t cp = 0;
  int bytes = 1;
};
std::vector<Unit> UnitsFromCp936(std::string_view s);
std::vector<Unit> UnitsFromUtf16(std::u16string_view s);

struct FontSpec {
  std::string face;  // CP936 face name
  int height = 12;   // em size in pixels
  int width = 0;     // half-cell width, 0 = height / 2
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};
FontSpec SpecFromLogFont(const LOGFONT& lf);

class Font;
// A realised font, shared and cached by spec.
std::shared_ptr<Font> Realize(const FontSpec& spec);
// Realises `spec` on a thread of its own (the first call only); the engine's users wait for it.
void Prepare(const FontSpec& spec);

struct Metrics {
  int height = 0;  // cell height
  int ascent = 0;
  int descent = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
};
Metrics GetMetrics(Font& font);
int Advance(Font& font, const Unit& u);
int MeasureRun(Font& font, const Unit* units, size_t n);
// The family actually used (for tests and diagnostics).
std::string FamilyName(Font& font);

// Where text goes: a surface, a clip in surface coordinates and a colour. With `keepAlpha` the
// coverage also raises the target's alpha (GDI+ drawing into an image); otherwise pixels become opaque.
struct Canvas {
  Surface* surface = nullptr;
  const Region* clip = nullptr;
  std::uint32_t color = 0xFF000000u;  // 0xAARRGGBB; alpha scales the coverage
  bool keepAlpha = false;
  bool mono = false;  // a monochrome target: coverage becomes all or nothing
};
// Draws a run with its top-left cell corner at (x, top) in surface coordinates.
void DrawRun(Font& font, const Unit* units, size_t n, int x, int top, const Canvas& canvas);

// Blends one pixel: `color` (0xAARRGGBB) over *dst with coverage 0..255.
inline void BlendPixel(std::uint32_t& dst, std::uint32_t color, unsigned coverage, bool keepAlpha) {
  const unsigned a = (coverage * ((color >> 24) & 0xFF) + 127) / 255;
  if (a == 0) return;
  if (a == 255) {
    dst = color | 0xFF000000u;
    return;
  }
  const unsigned sr = (color >> 16) & 0xFF, sg = (color >> 8) & 0xFF, sb = color & 0xFF;
  const unsigned dr = (dst >> 16) & 0xFF, dg = (dst >> 8) & 0xFF, db = dst & 0xFF;
  if (!keepAlpha) {
    const unsigned ia = 255 - a;
    // x / 255, rounded, for x up to 255 * 255, without a division.
    auto div255 = [](unsigned x) { return (x + 128 + ((x + 128) >> 8)) >> 8; };
    dst = 0xFF000000u | (div255(sr * a + dr * ia) << 16) | (div255(sg * a + dg * ia) << 8) |
          div255(sb * a + db * ia);
    return;
  }
  const unsigned da = (dst >> 24) & 0xFF;
  const unsigned outA = a + (da * (255 - a) + 127) / 255;
  if (outA == 0) {
    dst = 0;
    return;
  }
  const unsigned wd = da * (255 - a) / 255;
  auto mix = [&](unsigned s, unsigned d) { return (s * a + d * wd + outA / 2) / outA; };
  dst = (outA << 24) | (std::min(255u, mix(sr, dr)) << 16) | (std::min(255u, mix(sg, dg)) << 8) |
        std::min(255u, mix(sb, db));
}

}  // namespace gdi::text
