// The image holder over PNG files with alpha.
#include <gtest/gtest.h>

#include "looks/ImageHolder.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/SurfaceDC.h"
#include "tests/support/TempDir.h"

namespace {

// Each test draws the PNG at m_path onto a white 20 x 20 bitmap selected into m_dc, then reads the
// pixels back from m_target. Only the left 2 x 2 of the picture is opaque, so a red box two pixels
// wide means natural size.
class ImageHolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    m_path = m_dir / "imageholder_red.png";
    // A 4 x 2 red picture with a transparent right half.
    Surface s(4, 2, 0xFFFF0000u);
    // These pixels are black as well as transparent, so a draw that ignored alpha would darken the
    // white target.
    s.Row(0)[2] = s.Row(0)[3] = s.Row(1)[2] = s.Row(1)[3] = 0x00000000u;
    ASSERT_TRUE(SaveSurfacePng(s, m_path));
    m_target = CreateBitmapFromSurface(Surface(20, 20, 0xFFFFFFFFu));
    m_dc = CreateCompatibleDC(nullptr);
    m_old = SelectObject(m_dc, m_target);
  }
  // GDI does not delete a bitmap while a DC holds it, so the old one is selected back first. An
  // ImageHolder local to a test body is already destroyed here, before GDI+ shuts down.
  void TearDown() override {
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
    DeleteObject(m_target);
    Gdiplus::GdiplusShutdown(m_token);
  }
  std::uint32_t At(int x, int y) { return GetBitmapSurface(m_target)->Row(y)[x] & 0xFFFFFFu; }
  // The bounding box of the red pixels.
  RECT Red() {
    // The box starts inverted, so the first red pixel replaces all four sides; with no red at all,
    // right stays -1. Right and bottom are exclusive: red in columns 3 and 4 gives left 3 and
    // right 5.
    RECT r{100, 100, -1, -1};
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        if (At(x, y) == 0xFF0000) {
          r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }

  ULONG_PTR m_token = 0;
  TempDir m_dir;
  std::string m_path;
  HBITMAP m_target = nullptr;
  HDC m_dc = nullptr;
  HGDIOBJ m_old = nullptr;
};

TEST_F(ImageHolderTest, MissingFileReportsFalseAndDrawsNothing) {
  ImageHolder image;
  EXPECT_FALSE(image.LoadFromFile("/nonexistent/stone.png"));
  EXPECT_EQ(image.GetSize().cx, 0);
  EXPECT_TRUE(image.DrawAt(m_dc, 0, 0));
  EXPECT_TRUE(image.DrawInRect(m_dc, RECT{0, 0, 10, 10}));
  EXPECT_EQ(Red().right, -1);
  ImageHolder empty;
  EXPECT_TRUE(empty.DrawAt(m_dc, 0, 0));
}

TEST_F(ImageHolderTest, DrawsAtNaturalSizeOrIntoARectangle) {
  ImageHolder image;
  ASSERT_TRUE(image.LoadFromFile(m_path.c_str()));
  EXPECT_EQ(image.GetSize().cx, 4);
  EXPECT_EQ(image.GetSize().cy, 2);

  image.DrawAt(m_dc, 3, 5);
  RECT r = Red();
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 5) << "the transparent half leaves the target as it was";
  // Column 6 is the picture's last, transparent column: 3 + 3.
  EXPECT_EQ(At(6, 5), 0xFFFFFFu);
}

TEST_F(ImageHolderTest, AllZeroRectangleMeansNaturalSizeAtTheOrigin) {
  ImageHolder image;
  ASSERT_TRUE(image.LoadFromFile(m_path.c_str()));
  image.DrawInRect(m_dc, RECT{0, 0, 0, 0});
  RECT r = Red();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 2);
  EXPECT_EQ(r.bottom, 2);
}

TEST_F(ImageHolderTest, RectangleStretchesTheWholeImage) {
  ImageHolder image;
  ASSERT_TRUE(image.LoadFromFile(m_path.c_str()));
  image.DrawInRect(m_dc, RECT{0, 0, 10, 10});
  RECT r = Red();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  // The red half ends at 10 * 2 / 4 = 5. Interpolation may blend the pixels at that edge, and
  // Red() counts pure red only, hence the one-pixel tolerance.
  EXPECT_GE(r.right, 4);
  EXPECT_LE(r.right, 6);
  EXPECT_EQ(r.bottom, 10);
}

TEST_F(ImageHolderTest, SourceRectangleIntoADestination) {
  ImageHolder image;
  ASSERT_TRUE(image.LoadFromFile(m_path.c_str()));
  // The destination comes first, then the source. The source is just the opaque 2 x 2, so red must
  // fill the whole 8 x 4 destination.
  image.DrawStretched(m_dc, RECT{10, 10, 18, 14}, RECT{0, 0, 2, 2});
  RECT r = Red();
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 18);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.bottom, 14);
}

}  // namespace
