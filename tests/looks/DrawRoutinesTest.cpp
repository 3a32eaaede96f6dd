// The skin drawing routines, pixel by pixel on small memory bitmaps.
#include <gtest/gtest.h>

#include <vector>

#include "looks/DrawRoutines.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SurfaceDC.h"

namespace {

constexpr std::uint32_t kKey = 0xFF000000u;  // black
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// A memory DC over a new bitmap of given pixels (rows top-down).
class Picture {
 public:
  Picture(int w, int h, std::uint32_t fill)
      : Picture(w, h, std::vector<std::uint32_t>(size_t(w) * h, fill)) {}
  Picture(int w, int h, const std::vector<std::uint32_t>& pixels) {
    Surface s(w, h);
    s.pixels = pixels;
    m_bitmap = CreateBitmapFromSurface(s);
    m_dc = CreateCompatibleDC(nullptr);
    m_old = SelectObject(m_dc, m_bitmap);
  }
  ~Picture() {
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
  }
  HDC dc() const { return m_dc; }
  HBITMAP bitmap() const { return m_bitmap; }
  std::uint32_t At(int x, int y) const { return GetBitmapSurface(m_bitmap)->Row(y)[x] | 0xFF000000u; }
  // Deselects the bitmap, so that a routine may select it into a DC of its own.
  void Release() { SelectObject(m_dc, m_old); }

 private:
  HBITMAP m_bitmap;
  HDC m_dc;
  HGDIOBJ m_old;
};

TEST(DrawTransparentStretch, KeyPixelsStayTransparentWhenStretched) {
  Picture src(2, 2, {kKey, kRed, kGreen, kKey});
  Picture dst(4, 4, kBlue);
  ASSERT_TRUE(DrawTransparentStretch(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 2, 2, RGB(0, 0, 0)));
  const std::uint32_t want[4][4] = {{kBlue, kBlue, kRed, kRed},
                                    {kBlue, kBlue, kRed, kRed},
                                    {kGreen, kGreen, kBlue, kBlue},
                                    {kGreen, kGreen, kBlue, kBlue}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, y), want[y][x]) << x << "," << y;
}

TEST(DrawTransparentStretch, AnyOtherKeyColourAndAnOffsetSource) {
  Picture src(3, 1, {kRed, kWhite, kGreen});
  Picture dst(2, 1, kBlue);
  ASSERT_TRUE(DrawTransparentStretch(dst.dc(), 0, 0, 2, 1, src.dc(), 1, 0, 2, 1, RGB(255, 255, 255)));
  EXPECT_EQ(dst.At(0, 0), kBlue);
  EXPECT_EQ(dst.At(1, 0), kGreen);
}

TEST(DrawTransparentStretch, NothingWithoutASize) {
  Picture src(2, 2, kRed);
  Picture dst(2, 2, kBlue);
  for (auto [cx, cy, scx, scy] : {std::tuple{0, 2, 2, 2}, {2, -1, 2, 2}, {2, 2, 0, 2}, {2, 2, 2, 0}}) {
    EXPECT_FALSE(DrawTransparentStretch(dst.dc(), 0, 0, cx, cy, src.dc(), 0, 0, scx, scy, 0));
  }
  EXPECT_EQ(dst.At(0, 0), kBlue);
}

TEST(DrawBitmapToRect, SameSizeIsCopiedAndBlackStaysBlack) {
  Picture src(3, 2, {kKey, kRed, kGreen, kWhite, kKey, kBlue});
  src.Release();
  Picture dst(5, 4, kWhite);
  ASSERT_TRUE(DrawBitmapToRect(dst.dc(), RECT{1, 1, 4, 3}, src.bitmap(), RECT{0, 0, 3, 2}, nullptr));
  EXPECT_EQ(dst.At(1, 1), kKey);
  EXPECT_EQ(dst.At(2, 1), kRed);
  EXPECT_EQ(dst.At(3, 2), kBlue);
  EXPECT_EQ(dst.At(0, 0), kWhite);
  EXPECT_FALSE(DrawBitmapToRect(dst.dc(), RECT{0, 0, 1, 1}, nullptr, RECT{0, 0, 1, 1}, nullptr));
  EXPECT_FALSE(DrawBitmapToRect(nullptr, RECT{0, 0, 1, 1}, src.bitmap(), RECT{0, 0, 1, 1}, nullptr));
}

TEST(DrawBitmapToRect, SameSizeTakesThePartAtTheSourceCorner) {
  Picture src(4, 1, {kRed, kGreen, kBlue, kWhite});
  src.Release();
  Picture dst(2, 1, kKey);
  ASSERT_TRUE(DrawBitmapToRect(dst.dc(), RECT{0, 0, 2, 1}, src.bitmap(), RECT{2, 0, 4, 1}, nullptr));
  EXPECT_EQ(dst.At(0, 0), kBlue);
  EXPECT_EQ(dst.At(1, 0), kWhite);
}

// A 6 x 6 skin piece: a one-pixel red frame around a green centre, stretched to 12 x 12 with the
// border rectangle at the frame: the frame stays one pixel wide and the centre is filled with
// unscaled 4 x 4 blocks (the last blocks may reach into the frame's pixels, as nearest sampling on a
// 4-pixel grid does).
TEST(DrawBitmapToRect, OtherSizeKeepsTheEdgesAndFillsTheCentre) {
  std::vector<std::uint32_t> px(36, kGreen);
  for (int i = 0; i < 6; ++i) px[i] = px[30 + i] = px[i * 6] = px[i * 6 + 5] = kRed;
  Picture src(6, 6, px);
  src.Release();
  Picture dst(12, 12, kWhite);
  RECT border{1, 1, 5, 5};
  ASSERT_TRUE(DrawBitmapToRect(dst.dc(), RECT{0, 0, 12, 12}, src.bitmap(), RECT{0, 0, 6, 6}, &border));
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dst.At(i, 0), kRed);
    EXPECT_EQ(dst.At(i, 11), kRed);
    EXPECT_EQ(dst.At(0, i), kRed);
    EXPECT_EQ(dst.At(11, i), kRed);
  }
  for (int y = 1; y < 8; ++y)
    for (int x = 1; x < 8; ++x) EXPECT_EQ(dst.At(x, y), kGreen) << x << "," << y;
}

// The pieces of the edges come from the source rectangle, wherever it lies in the bitmap: a source
// in the right half of a bitmap whose left half is blue never shows blue.
TEST(DrawSkinStretch, EdgesComeFromTheSourceRectangleItself) {
  const int w = 24, h = 6;
  std::vector<std::uint32_t> px(size_t(w) * h, kBlue);
  for (int y = 0; y < h; ++y)
    for (int x = 12; x < w; ++x) px[size_t(y) * w + x] = x < 18 ? kRed : kGreen;
  Picture src(w, h, px);
  src.Release();
  Picture dst(30, 6, kWhite);
  RECT source{12, 0, 24, 6};
  RECT border{12, 1, 24, 5};  // top and bottom edges only
  ASSERT_TRUE(DrawSkinStretch(dst.dc(), RECT{0, 0, 30, 6}, src.bitmap(), &source, &border, false));
  for (int x = 0; x < 30; ++x) {
    SCOPED_TRACE(x);
    EXPECT_NE(dst.At(x, 0), kBlue);
    EXPECT_NE(dst.At(x, 5), kBlue);
  }
  // The right end of the top edge is the source's own right end.
  EXPECT_EQ(dst.At(29, 0), kGreen);
  EXPECT_EQ(dst.At(0, 0), kRed);
}

// A zero-width source has no edge tiles to lay: the routine must come back.
TEST(DrawSkinStretch, EndsOnAZeroWidthSource) {
  Picture src(4, 4, kRed);
  src.Release();
  Picture dst(8, 8, kWhite);
  RECT empty{2, 0, 2, 4};
  EXPECT_TRUE(DrawSkinStretch(dst.dc(), RECT{0, 0, 8, 8}, src.bitmap(), &empty, nullptr, true));
  EXPECT_FALSE(DrawSkinStretch(dst.dc(), RECT{0, 0, 8, 8}, nullptr, nullptr, nullptr, true));
}

// Black pixels of the edges are transparent; the centre is copied as it is.
TEST(DrawSkinStretch, BlackEdgesAreTransparentTheCentreIsNot) {
  Picture src(12, 12, kKey);
  src.Release();
  Picture dst(24, 24, kWhite);
  RECT border{4, 4, 8, 8};
  ASSERT_TRUE(DrawSkinStretch(dst.dc(), RECT{0, 0, 24, 24}, src.bitmap(), nullptr, &border, true));
  EXPECT_EQ(dst.At(0, 0), kWhite);
  EXPECT_EQ(dst.At(23, 12), kWhite);
  EXPECT_EQ(dst.At(12, 23), kWhite);
  EXPECT_EQ(dst.At(12, 12), kKey);
  EXPECT_EQ(dst.At(4, 19), kKey);
}

}  // namespace
