/*
 * Checks text layout either by drawing on a white canvas and boxing the pixels that are no longer
 * white, or by asking for the size with DT_CALCRECT, which draws nothing. The expected numbers
 * rest on the 12-pixel font that TextCanvas selects, where a single-byte character advances 6
 * pixels, a Chinese one 12, and a line is 12 high.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GdiTestUtil.h"

namespace {

class TextCanvas : public MemCanvas {
 public:
  TextCanvas(int w, int h) : MemCanvas(w, h) {
    font = CreateFont(12, 6, 0, 0, FW_MEDIUM, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
  }
  ~TextCanvas() {
    // The DC is still alive here, as ~MemCanvas runs afterwards; the font is swapped out first so
    // that the DC no longer holds it when it is deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  // The box of all ink.
  RECT Ink() const {
    // Starts inside out so that the first ink pixel sets all four edges; without ink the box stays
    // inverted, with right at -1.
    RECT r{1 << 20, 1 << 20, -1, -1};
    const Surface& s = Pixels();
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if ((s.Row(y)[x] & 0xFFFFFF) != 0xFFFFFF) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }
  HFONT font;
};

int Draw(TextCanvas& c, const char* text, RECT rc, UINT format) {
  return DrawText(c.dc, text, static_cast<int>(std::strlen(text)), &rc, format);
}

}  // namespace

TEST(GdiDrawText, AlignmentInTheBox) {
  // "WWWW" is 24 pixels wide and 12 high in a 100 x 40 box at (10, 10).
  struct Case {
    UINT format;
    int cellLeft;
    int cellTop;
  };
  const Case cases[] = {
      {DT_SINGLELINE, 10, 10},
      {DT_SINGLELINE | DT_CENTER, 10 + 38, 10},
      {DT_SINGLELINE | DT_RIGHT, 110 - 24, 10},
      {DT_SINGLELINE | DT_VCENTER, 10, 10 + 14},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 110 - 24, 50 - 12},
      {DT_VCENTER, 10, 10},  // only single lines centre vertically
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << k.format);
    TextCanvas c(130, 60);
    Draw(c, "WWWW", RECT{10, 10, 110, 50}, k.format);
    const RECT ink = c.Ink();
    // Glyphs need not fill their cells, so the ink is held inside the expected cell instead of
    // compared for equality; the width check fails when nothing was drawn.
    EXPECT_GE(ink.left, k.cellLeft);
    EXPECT_LE(ink.right, k.cellLeft + 24);
    EXPECT_GE(ink.top, k.cellTop);
    EXPECT_LE(ink.bottom, k.cellTop + 12);
    EXPECT_GT(ink.right - ink.left, 12);
  }
}

TEST(GdiDrawText, CalcRectWordBreakAndEllipsis) {
  TextCanvas c(200, 100);
  RECT rc{0, 0, 60, 0};
  // 60 pixels hold 10 bytes: "aaaa bbbb cccc" wraps after each word pair that fits.
  EXPECT_EQ(DrawText(c.dc, "aaaa bbbb cccc", -1, &rc, DT_CALCRECT | DT_WORDBREAK), 24);
  EXPECT_EQ(rc.bottom, 24);
  EXPECT_EQ(rc.right, 54);  // "aaaa bbbb" is 9 bytes
  RECT cjk{0, 0, 30, 0};
  // Chinese breaks between any two characters: 5 characters of 12 pixels in 30 pixels make 3 lines.
  EXPECT_EQ(DrawText(c.dc, "一二三四五", -1, &cjk, DT_CALCRECT | DT_WORDBREAK), 36);
  RECT one{0, 0, 10, 0};
  EXPECT_EQ(DrawText(c.dc, "averylongword", -1, &one, DT_CALCRECT | DT_WORDBREAK), 12);  // never split
  RECT lines{0, 0, 500, 0};
  EXPECT_EQ(DrawText(c.dc, "a\nb\r\nc", -1, &lines, DT_CALCRECT), 36);
  RECT single{0, 0, 500, 0};
  EXPECT_EQ(DrawText(c.dc, "a\nb", -1, &single, DT_CALCRECT | DT_SINGLELINE), 12);
  RECT prefix{0, 0, 500, 0};
  // A lone & takes no width and && shows one &, which leaves 9 characters of 6 pixels.
  DrawText(c.dc, "&Save && go", -1, &prefix, DT_CALCRECT);
  EXPECT_EQ(prefix.right, 6 * 9);  // "Save & go"
  RECT noPrefix{0, 0, 500, 0};
  DrawText(c.dc, "&Save", -1, &noPrefix, DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(noPrefix.right, 30);

  struct Case {
    const char* text;
    int boxW;
    int width;
  };
  // The dots take 18 pixels: 11 letters need 66, so 7 letters and the dots fill 60; in 50 pixels
  // two Chinese characters and the dots make 24 + 18 = 42.
  const Case ellipsis[] = {
      {"abcdefghij", 60, 60}, {"abcdefghijk", 60, 60}, {"黑白黑白黑白", 50, 42}, {"ab", 60, 12}};
  for (const Case& k : ellipsis) {
    SCOPED_TRACE(k.text);
    RECT r{0, 0, k.boxW, 0};
    DrawText(c.dc, k.text, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(r.right, k.width);
  }
}

TEST(GdiDrawText, ClipsToTheBoxUnlessNoClip) {
  TextCanvas a(100, 30), b(100, 30);
  Draw(a, "WWWWWWWWWW", RECT{0, 0, 20, 20}, DT_SINGLELINE);
  Draw(b, "WWWWWWWWWW", RECT{0, 0, 20, 20}, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_LE(a.Ink().right, 20);
  EXPECT_GT(b.Ink().right, 40);
}
