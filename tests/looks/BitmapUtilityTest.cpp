// The device-independent bitmap utility: pixel formats, filters and .bmp files from outside.
#include <gtest/gtest.h>

#include <vector>

#include "looks/BitmapUtility.h"

namespace {

// A .bmp file image: 40-byte header, no colour table, `bpp` bits, rows given top-down.
std::vector<BYTE> BmpFile(int w, int h, int bpp, bool topDown, const std::vector<std::vector<BYTE>>& rows) {
  // Rows are padded to a multiple of four bytes: one 24-bit pixel gives (24 + 31) / 32 * 4 = 4,
  // and two give 8.
  int stride = ((w * bpp + 31) / 32) * 4;
  std::vector<BYTE> f;
  auto u16 = [&](unsigned v) { f.push_back(BYTE(v)), f.push_back(BYTE(v >> 8)); };
  auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
  u16(0x4D42);
  // The pixels start at 54, after the 14-byte file header and the 40-byte info header.
  u32(unsigned(54 + stride * h));
  u32(0);
  u32(54);
  // A negative height is how the format marks rows stored from the top down.
  u32(40), u32(unsigned(w)), u32(unsigned(topDown ? -h : h)), u16(1), u16(unsigned(bpp));
  for (int i = 0; i < 6; ++i) u32(0);
  for (int i = 0; i < h; ++i) {
    // The caller's rows are top-down, so a bottom-up file takes the last one first.
    const auto& row = rows[size_t(topDown ? i : h - 1 - i)];
    std::vector<BYTE> padded(size_t(stride), 0);
    std::copy(row.begin(), row.end(), padded.begin());
    f.insert(f.end(), padded.begin(), padded.end());
  }
  return f;
}

TEST(ImageTest, RowsAreTopDownOverBottomUpMemoryForFilesOfBothOrders) {
  // Bytes are stored blue, green, red, so {1, 2, 3} reads back as 0x030201.
  std::vector<std::vector<BYTE>> rows = {{1, 2, 3}, {4, 5, 6}};
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown);
    CImageTest img;
    auto file = BmpFile(1, 2, 24, topDown, rows);
    ASSERT_TRUE(img.LoadFromMemory(file.data(), file.size()));
    EXPECT_EQ(img.Height(), 2);
    EXPECT_EQ(img.GetPixelValue(0, 0), 0x030201u);
    EXPECT_EQ(img.GetPixelValue(0, 1), 0x060504u);
  }
}

TEST(ImageTest, DamagedFilesAreRefused) {
  auto good = BmpFile(2, 2, 24, false, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  std::vector<Case> cases;
  // Each 8-byte row ends in two padding bytes, so the byte cut here is padding, and even that must
  // be refused.
  cases.push_back({"truncated pixels", {good.begin(), good.end() - 1}});
  cases.push_back({"truncated header", {good.begin(), good.begin() + 30}});
  auto badOffset = good;
  // The pixel offset starts at byte 10 and becomes 0xFFFF, far past the end of this 70-byte file.
  badOffset[10] = 0xFF, badOffset[11] = 0xFF;
  cases.push_back({"pixel offset past the end", badOffset});
  auto huge = good;
  // Bytes 18 to 21 hold the width, which becomes 0x7FFFFFFF, too large for a row size computed in
  // 32 bits.
  huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF, huge[21] = 0x7F;
  cases.push_back({"width beyond reason", huge});
  auto rle = good;
  rle[30] = BI_RLE8;
  cases.push_back({"run-length compression", rle});
  auto depth = good;
  depth[28] = 7;
  cases.push_back({"depth 7", depth});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CImageTest img;
    EXPECT_FALSE(img.LoadFromMemory(c.bytes.data(), c.bytes.size()));
    // A refused load must also leave no half-built image behind.
    EXPECT_TRUE(img.IsEmpty());
  }
}

TEST(ImageTest, FiltersSpreadAPixelByTheirKernels) {
  struct Case {
    int kind;
    // Expected values at the lit pixel, beside it and diagonally from it. Kind 4 weighs them 4, 2
    // and 1 out of 16, giving 40, 20 and 10; kind 1 gives 160 / 9, cut to 17.
    int centre, side, corner;
  };
  // A single pixel of 160 on black: the kernel weights divided by their sum.
  for (const Case& c : {Case{1, 160 / 9, 160 / 9, 160 / 9}, Case{2, 320 / 10, 160 / 10, 160 / 10},
                        Case{4, 640 / 16, 320 / 16, 160 / 16}}) {
    SCOPED_TRACE(c.kind);
    CImageTest img;
    ASSERT_TRUE(img.Create(5, 5, 24));
    img.Fill(0);
    // Three bytes per pixel, so this is the blue byte of column 2.
    img.Row(2)[2 * 3] = 160;
    ASSERT_TRUE(img.Filter(c.kind));
    EXPECT_EQ(img.Width(), 5);
    EXPECT_EQ(img.GetPixelValue(2, 2) & 0xFF, DWORD(c.centre));
    EXPECT_EQ(img.GetPixelValue(2, 1) & 0xFF, DWORD(c.side));
    EXPECT_EQ(img.GetPixelValue(1, 1) & 0xFF, DWORD(c.corner));
    // Two pixels from the centre is outside a 3 x 3 kernel.
    EXPECT_EQ(img.GetPixelValue(0, 0) & 0xFF, 0u);
  }
  CImageTest grey;
  ASSERT_TRUE(grey.Create(4, 4, 8, BI_RGB, nullptr, true));
  EXPECT_FALSE(grey.Filter(4)) << "8 bits are not filtered";
  CImageTest other;
  ASSERT_TRUE(other.Create(4, 4, 32));
  EXPECT_FALSE(other.Filter(3));
}

TEST(ImageTest, SixteenBitsAreFiveFiveFive) {
  CImageTest img;
  ASSERT_TRUE(img.Create(3, 2, 16));
  // Each channel keeps its top five bits and is widened by repeating its high bits: 0x80 becomes
  // 16, then 16 * 8 + 16 / 4 = 0x84, and 0x40 becomes 0x42.
  img.Fill(0xFF8040);
  EXPECT_EQ(img.GetPixelValue(2, 1), 0xFF8442u);
}

TEST(ImageTest, GreyTableAndEdgeRepeatingCanvas) {
  CImageTest img;
  ASSERT_TRUE(img.Create(2, 1, 4, BI_RGB, nullptr, true));
  RGBQUAD table[16];
  ASSERT_EQ(img.GetColorTable(0, 16, table), 16);
  // Sixteen greys from 0 to 255 lie 255 / 15 = 17 apart.
  EXPECT_EQ(table[1].rgbRed, 17);
  EXPECT_EQ(table[15].rgbBlue, 255);

  CImageTest rgb;
  ASSERT_TRUE(rgb.Create(2, 1, 32));
  rgb.Row(0)[0] = 10;
  rgb.Row(0)[4] = 20;
  // Three columns and two rows are added, so 2 x 1 becomes 5 x 3. The new corners repeat the
  // nearest source pixel, 10 at the top left and 20 at the bottom right.
  ASSERT_TRUE(rgb.EnlargeCanvas(2, 1, 1, 1));
  EXPECT_EQ(rgb.Width(), 5);
  EXPECT_EQ(rgb.Height(), 3);
  EXPECT_EQ(rgb.GetPixelValue(0, 0) & 0xFF, 10u);
  EXPECT_EQ(rgb.GetPixelValue(4, 2) & 0xFF, 20u);
  ASSERT_TRUE(rgb.Crop(2, 1, 1, 1));
  EXPECT_EQ(rgb.Width(), 2);
  EXPECT_EQ(rgb.GetPixelValue(1, 0) & 0xFF, 20u);
}

}  // namespace
