// DrawImage onto a DC against a straight-alpha reference: unscaled, stretched along the axes, clipped,
// offset by the viewport, and after the image changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "GdiTestUtil.h"
#include "platform/gdi/Gdiplus.h"

using namespace Gdiplus;

namespace {

std::uint32_t Mix(std::uint32_t seed) {
  seed ^= seed << 13;
  seed ^= seed >> 17;
  return seed ^ (seed << 5);
}

// src (straight alpha) over the opaque dst, exact.
std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
  const unsigned a = s >> 24;
  auto ch = [&](int shift) {
    const unsigned v = ((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (255 - a);
    return ((v + 127) / 255) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

int MaxChannelDiff(std::uint32_t a, std::uint32_t b) {
  int m = 0;
  for (int shift = 0; shift < 32; shift += 8)
    m = std::max(m, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return m;
}

// A canvas of varied opaque colours.
void Scatter(MemCanvas& c, std::uint32_t seed) {
  Surface* s = GetBitmapSurface(c.bmp);
  for (auto& p : s->pixels) p = 0xFF000000u | ((seed = Mix(seed)) & 0xFFFFFF);
}

}  // namespace

TEST(DrawImageBlend, UnscaledTranslucentMatchesStraightAlphaInsideTheClipOnly) {
  Bitmap img(40, 30);
  std::uint32_t seed = 7;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      seed = Mix(seed);
      // Every alpha kind: transparent, opaque and partial.
      const std::uint32_t a = (x % 5 == 0) ? 0 : (x % 5 == 1) ? 255 : (seed >> 24);
      img.SetPixel(x, y, Color((a << 24) | (seed & 0xFFFFFF)));
    }
  MemCanvas c(64, 48);
  Scatter(c, 99);
  const Surface before = c.Pixels();
  SetViewportOrgEx(c.dc, 3, 2, nullptr);
  HRGN clip = CreateRectRgn(10, 5, 30, 40);  // device coordinates
  SelectClipRgn(c.dc, clip);
  DeleteObject(clip);
  Graphics g(c.dc);
  // Source part (4, 2) 30 x 25 at logical (5, 1), i.e. device (8, 3).
  ASSERT_EQ(g.DrawImage(&img, 5, 1, 4, 2, 30, 25, UnitPixel), Ok);
  const Surface& after = c.Pixels();
  int worst = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool inside = x >= 10 && x < 30 && y >= 5 && y < 28 && x >= 8 && x < 38 && y >= 3;
      const std::uint32_t d = before.Row(y)[x];
      if (!inside) {
        ASSERT_EQ(after.Row(y)[x], d) << x << "," << y;
        continue;
      }
      std::uint32_t s = 0;
      img.GetPixel(x - 8 + 4, y - 3 + 2, reinterpret_cast<Color*>(&s));
      const std::uint32_t want = Over(s, d);
      worst = std::max(worst, MaxChannelDiff(after.Row(y)[x], want));
    }
  EXPECT_LE(worst, 1);
}

TEST(DrawImageBlend, StretchedCoversExactlyItsRectangleAndSamplesCentres) {
  // Two translucent columns: red at alpha 128, blue at alpha 64.
  Bitmap img(2, 1);
  img.SetPixel(0, 0, Color(128, 255, 0, 0));
  img.SetPixel(1, 0, Color(64, 0, 0, 255));
  const std::uint32_t red = 0x80FF0000u, blue = 0x400000FFu, white = 0xFFFFFFFFu;
  struct Case {
    InterpolationMode mode;
    int x, w;
  };
  for (const Case k : {Case{InterpolationModeNearestNeighbor, 3, 8}, Case{InterpolationModeNearestNeighbor, 1, 5},
                       Case{InterpolationModeBilinear, 2, 8}}) {
    SCOPED_TRACE(testing::Message() << k.mode << " " << k.x << " " << k.w);
    MemCanvas c(16, 6);
    Graphics g(c.dc);
    g.SetInterpolationMode(k.mode);
    ASSERT_EQ(g.DrawImage(&img, k.x, 1, k.w, 3), Ok);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 16; ++x) {
        const std::uint32_t got = c.Pixels().Row(y)[x];
        if (x < k.x || x >= k.x + k.w || y < 1 || y >= 4) {
          ASSERT_EQ(got, white) << x << "," << y;
          continue;
        }
        const double pos = (x - k.x + 0.5) * 2.0 / k.w;  // source position of the pixel centre
        if (k.mode == InterpolationModeNearestNeighbor) {
          EXPECT_LE(MaxChannelDiff(got, Over(pos < 1 ? red : blue, white)), 1) << x;
        } else {
          // Premultiplied interpolation between the column centres, edges padded.
          const double t = std::clamp(pos - 0.5, 0.0, 1.0), alpha = 128 * (1 - t) + 64 * t;
          EXPECT_NEAR(static_cast<double>((got >> 16) & 0xFF), 128 * (1 - t) + 255 - alpha, 1.5) << x;
          EXPECT_NEAR(static_cast<double>((got >> 8) & 0xFF), 255 - alpha, 1.5) << x;
          EXPECT_NEAR(static_cast<double>(got & 0xFF), 64 * t + 255 - alpha, 1.5) << x;
        }
      }
  }
}

TEST(DrawImageBlend, ChangesToTheImageShowInTheNextDraw) {
  Bitmap img(4, 4);
  Graphics ig(&img);
  SolidBrush half(Color(128, 0, 0, 0));
  ig.FillRectangle(&half, 0, 0, 4, 4);
  MemCanvas c(4, 4);
  Graphics g(c.dc);
  g.DrawImage(&img, 0, 0);
  EXPECT_NEAR(GetRValue(c.At(1, 1)), 127, 1);
  // Drawn into, then set pixel by pixel: both show.
  SolidBrush red(Color(255, 255, 0, 0));
  ig.FillRectangle(&red, 0, 0, 2, 4);
  img.SetPixel(3, 3, Color(255, 0, 255, 0));
  MemCanvas c2(4, 4);
  Graphics g2(c2.dc);
  g2.DrawImage(&img, 0, 0);
  EXPECT_EQ(c2.At(0, 0), kRed);
  EXPECT_EQ(c2.At(3, 3), kGreen);
  EXPECT_NEAR(GetRValue(c2.At(2, 0)), 127, 1);
  // An opaque image is copied as it is; a stretched one fills its rectangle.
  Bitmap solid(2, 2, PixelFormat24bppRGB);
  solid.SetPixel(0, 0, Color(255, 0, 0, 255));
  g2.DrawImage(&solid, 0, 0);
  EXPECT_EQ(c2.At(0, 0), kBlue);
  EXPECT_EQ(c2.Pixels().Row(0)[0] >> 24, 0xFFu);
}
