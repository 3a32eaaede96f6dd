/*
 * Measures and draws Chinese and Latin text and checks its widths, the cell it stays in and the
 * colours it leaves. A font comes from MakeFont or from stock, is selected into a MemCanvas, and
 * the result is read back through At, Count or InkColumns. Lengths are counted in bytes and a
 * Chinese character takes two of them, which is what makes width a plain multiple of the byte
 * count in the 12 x 6 font.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GdiTestUtil.h"
#include "platform/gdi/TextEngine.h"

namespace {

// A width of 0 leaves the character width to the face. The caller owns the returned font.
HFONT MakeFont(const char* face, int h, int w, int weight = FW_MEDIUM) {
  return CreateFont(h, w, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

// Columns [x0, x1) that hold any pixel other than white.
std::pair<int, int> InkColumns(const MemCanvas& c, int w, int h) {
  // The bounds start crossed, so a blank canvas returns {w, 0}; a first value below the second
  // therefore proves that there is ink.
  int x0 = w, x1 = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (c.At(x, y) != kWhiteC) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + 1);
      }
  return {x0, x1};
}

}  // namespace

TEST(GdiText, FacesMapToTheInstalledChineseFonts) {
  struct Case {
    const char* face;
    const char* family;
  };
  const Case cases[] = {
      {"宋体", "AR PL UMing"},         {"新宋体", "AR PL UMing"},     {"楷体_GB2312", "AR PL UKai"},
      {"Tahoma", "WenQuanYi Zen Hei"}, {"黑体", "WenQuanYi Zen Hei"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.family);
    gdi::text::FontSpec spec;
    spec.face = k.face;
    auto font = gdi::text::Realize(spec);
    // rfind with position 0 matches only at the start, so a family name that goes on after the
    // expected words still passes.
    EXPECT_EQ(gdi::text::FamilyName(*font).rfind(k.family, 0), 0u) << gdi::text::FamilyName(*font);
  }
}

// Fonts looked up ahead on their own thread serve the drawing that starts meanwhile.
TEST(GdiText, PreparedFontsDrawWhileTheyArePrepared) {
  PrepareFonts();
  PrepareFonts();  // once only
  MemCanvas c(40, 14);
  SelectObject(c.dc, GetStockObject(DEFAULT_GUI_FONT));
  // The length 4 is in bytes: two characters of two bytes each, which at 12 pixels a character
  // gives the extent of 24.
  ASSERT_TRUE(TextOut(c.dc, 0, 0, "黑子", 4));
  SIZE sz;
  ASSERT_TRUE(GetTextExtentPoint32(c.dc, "黑子", 4, &sz));
  EXPECT_EQ(sz.cx, 24);
  const auto ink = InkColumns(c, 40, 14);
  EXPECT_LT(ink.first, ink.second);
  EXPECT_LE(ink.second, 24);
}

// The layout arithmetic of the windows counts 6 pixels per byte for the 12 x 6 font.
TEST(GdiText, TwelveBySixIsSixPixelsPerByte) {
  MemCanvas c(200, 20);
  HFONT f = MakeFont("宋体", 12, 6);
  SelectObject(c.dc, f);
  struct Case {
    const char* text;
    int width;
  };
  // "白子W" has 2 + 2 + 1 = 5 bytes and so 30 pixels; "62分05秒" has 8 and so 48. Empty text is 0 wide
  // but still reports the full height of 12.
  const Case cases[] = {{"A", 6}, {"abc123", 36}, {"黑子", 24}, {"白子W", 30}, {"", 0}, {"62分05秒", 48}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    SIZE sz;
    ASSERT_TRUE(GetTextExtentPoint32(c.dc, k.text, static_cast<int>(std::strlen(k.text)), &sz));
    EXPECT_EQ(sz.cx, k.width);
    EXPECT_EQ(sz.cy, 12);
    EXPECT_EQ(sz.cx, 6 * static_cast<int>(std::strlen(k.text)));
  }
  DeleteObject(f);
}

TEST(GdiText, TextOutDrawsInsideItsCells) {
  struct Case {
    const char* text;
  };
  const Case cases[] = {{"WWWW"}, {"围棋"}, {"Go围棋"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    MemCanvas c(100, 20);
    HFONT f = MakeFont("宋体", 12, 6);
    SelectObject(c.dc, f);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, kBlackC);
    const int n = static_cast<int>(std::strlen(k.text));
    TextOut(c.dc, 10, 4, k.text, n);
    auto [x0, x1] = InkColumns(c, 100, 20);
    EXPECT_GE(x0, 10);
    // "Go围棋" is 6 bytes, so its ink must end by 10 + 36 = 46 and, by the next check, span more
    // than 18 columns.
    EXPECT_LE(x1, 10 + 6 * n);
    EXPECT_GT(x1 - x0, 6 * n / 2);                   // there is real ink across the run
    EXPECT_EQ(c.Count(kWhiteC, 0, 0, 100, 4), 400);  // nothing above the cell
    // Another font is selected first, because the DC must not be left holding a deleted one.
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
  }
}

TEST(GdiText, OpaqueBackgroundFillsTheCell) {
  MemCanvas c(40, 20);
  HFONT f = MakeFont("宋体", 12, 6);
  SelectObject(c.dc, f);
  SetBkColor(c.dc, kGreen);
  TextOut(c.dc, 2, 2, "ab", 2);
  EXPECT_EQ(c.At(2, 2), kGreen);
  // Two bytes make a cell of 12 x 12 at (2, 2), so (13, 13) is its last pixel and 14 is outside
  // both ways.
  EXPECT_EQ(c.At(13, 13), kGreen);
  EXPECT_EQ(c.At(14, 2), kWhiteC);
  EXPECT_EQ(c.At(2, 14), kWhiteC);
  DeleteObject(f);
}

// At 12 pixels the Song faces draw from the font's embedded bitmaps: every pixel is ink or paper.
TEST(GdiText, SongAtTwelvePixelsIsCrisp) {
  MemCanvas c(80, 16);
  HFONT f = MakeFont("宋体", 12, 6);
  SelectObject(c.dc, f);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, kBlackC);
  TextOut(c.dc, 0, 2, "黑方白方", 8);
  int ink = 0, grey = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 80; ++x) {
      const COLORREF p = c.At(x, y);
      ink += p == kBlackC;
      grey += p != kBlackC && p != kWhiteC;
    }
  // Without a minimum of ink, a canvas where nothing was drawn would pass the check for grey.
  EXPECT_GT(ink, 40);
  EXPECT_EQ(grey, 0);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

TEST(GdiText, MonochromeTargetsStayBlackAndWhite) {
  MemCanvas c(60, 20, kWhiteC, true);
  HFONT f = MakeFont("Tahoma", 14, 0);  // an outline face, anti-aliased on colour targets
  SelectObject(c.dc, f);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, kBlackC);
  TextOut(c.dc, 2, 2, "Wag", 3);
  EXPECT_GT(c.Count(kBlackC, 0, 0, 60, 20), 10);
  // Black and white together must account for all 1200 pixels, so a single grey one fails the
  // test.
  EXPECT_EQ(c.Count(kBlackC, 0, 0, 60, 20) + c.Count(kWhiteC, 0, 0, 60, 20), 60 * 20);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}
