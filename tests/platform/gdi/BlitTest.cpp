/*
 * Blits between small in-memory canvases and compares the resulting pixels with exact colours.
 * Each test builds its own canvases, so no state passes from one to the next; several start from
 * the same four-pixel strip, in which black serves as the key colour. The single operations come
 * first: raster codes, monochrome conversion in both directions, colour keys, stretching and
 * pattern brushes. The masked tests then chain them, and there the order counts: build the mask,
 * AND it into the destination, then OR the colours in.
 */
#include <gtest/gtest.h>

#include "GdiTestUtil.h"

namespace {

// A 4 x 1 source: red, black, blue, white.
void PaintStrip(MemCanvas& src) {
  SetPixel(src.dc, 0, 0, kRed);
  SetPixel(src.dc, 1, 0, kBlackC);
  SetPixel(src.dc, 2, 0, kBlue);
  SetPixel(src.dc, 3, 0, kWhiteC);
}

}  // namespace

TEST(GdiBlit, RasterOperations) {
  // The channels differ in their bit patterns, so a wrong operation or swapped channels would
  // show. For SRCAND, 0x0F & 0x33 = 0x03, 0xF0 & 0x3C = 0x30 and 0x55 & 0xAA = 0.
  const COLORREF dstColor = RGB(0x0F, 0xF0, 0x55);
  const COLORREF srcColor = RGB(0x33, 0x3C, 0xAA);
  struct Case {
    DWORD rop;
    COLORREF expected;
  };
  const Case cases[] = {
      {SRCCOPY, srcColor},
      {SRCAND, RGB(0x03, 0x30, 0x00)},
      {SRCPAINT, RGB(0x3F, 0xFC, 0xFF)},
      {SRCINVERT, RGB(0x3C, 0xCC, 0xFF)},
      {NOTSRCCOPY, RGB(0xCC, 0xC3, 0x55)},
      {DSTINVERT, RGB(0xF0, 0x0F, 0xAA)},
      {BLACKNESS, kBlackC},
      {WHITENESS, kWhiteC},
      {SRCERASE, RGB(0x30, 0x0C, 0xAA)},  // S & ~D
      {PATCOPY, kRed},
      {MERGECOPY, RGB(0x33, 0x00, 0x00)},  // P & S
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << k.rop);
    MemCanvas src(2, 2, srcColor), dst(2, 2, dstColor);
    HBRUSH red = CreateSolidBrush(kRed);
    // PATCOPY and MERGECOPY take their pattern from the brush selected in the destination DC; the
    // other codes ignore it.
    HGDIOBJ old = SelectObject(dst.dc, red);
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, k.rop));
    EXPECT_EQ(dst.At(1, 1), k.expected);
    // The old brush goes back first, because a brush should not be deleted while a DC still has it
    // selected.
    SelectObject(dst.dc, old);
    DeleteObject(red);
  }
}

TEST(GdiBlit, ColourToMonochromeUsesSourceBackground) {
  MemCanvas src(4, 1);
  PaintStrip(src);
  MemCanvas mask(4, 1, kBlackC, true);
  // The source DC's background colour decides the conversion: pixels equal to it become 1 bits,
  // all others 0, however bright they are.
  SetBkColor(src.dc, kBlackC);
  BitBlt(mask.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(mask.At(0, 0), kBlackC);
  EXPECT_EQ(mask.At(1, 0), kWhiteC);  // the key colour becomes 1
  EXPECT_EQ(mask.At(2, 0), kBlackC);
  EXPECT_EQ(mask.At(3, 0), kBlackC);
}

TEST(GdiBlit, MonochromeToColourUsesDestinationColours) {
  MemCanvas mask(2, 1, kBlackC, true);
  SetPixel(mask.dc, 1, 0, kWhiteC);
  MemCanvas dst(2, 1);
  // In this direction the destination DC's colours count, not those of the mask's DC.
  SetTextColor(dst.dc, kRed);  // 0 bits
  SetBkColor(dst.dc, kGreen);  // 1 bits
  BitBlt(dst.dc, 0, 0, 2, 1, mask.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.At(0, 0), kRed);
  EXPECT_EQ(dst.At(1, 0), kGreen);
}

// The classic mask blit: black source pixels leave the destination alone.
TEST(GdiBlit, MaskedDrawWithAndThenPaint) {
  MemCanvas src(4, 1);
  PaintStrip(src);
  MemCanvas mask(4, 1, kBlackC, true);
  SetBkColor(src.dc, kBlackC);
  BitBlt(mask.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
  MemCanvas dst(4, 1, kGreen);
  // White for 1 bits and black for 0 bits turn the mask into an AND operand: white keeps the
  // green, black clears it.
  SetBkColor(dst.dc, kWhiteC);
  SetTextColor(dst.dc, kBlackC);
  BitBlt(dst.dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCAND);
  // OR needs black under the opaque pixels, so it must follow the AND. At the key pixel the source
  // is black and adds nothing to the green.
  BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCPAINT);
  EXPECT_EQ(dst.At(0, 0), kRed);    // opaque: the mask cleared the destination first
  EXPECT_EQ(dst.At(1, 0), kGreen);  // transparent
}

TEST(GdiBlit, TransparentBltSkipsKeyColour) {
  MemCanvas src(4, 1);
  PaintStrip(src);
  MemCanvas dst(8, 2, kGreen);
  // From 4 x 1 to 8 x 2 each source pixel becomes a 2 x 2 block: red in columns 0 and 1, the
  // skipped key in 2 and 3, blue in 4 and 5, white in 6 and 7.
  EXPECT_TRUE(TransparentBlt(dst.dc, 0, 0, 8, 2, src.dc, 0, 0, 4, 1, kBlackC));
  EXPECT_EQ(dst.At(0, 0), kRed);
  EXPECT_EQ(dst.At(1, 1), kRed);
  EXPECT_EQ(dst.At(2, 0), kGreen);
  EXPECT_EQ(dst.At(3, 1), kGreen);
  EXPECT_EQ(dst.At(4, 0), kBlue);
  EXPECT_EQ(dst.At(7, 1), kWhiteC);
  // An empty destination width is reported as a failure.
  EXPECT_FALSE(TransparentBlt(dst.dc, 0, 0, 0, 2, src.dc, 0, 0, 4, 1, kBlackC));
}

TEST(GdiBlit, StretchToOddSizesCoversEveryPixel) {
  struct Case {
    int w, h;
  };
  const Case cases[] = {{7, 3}, {1, 1}, {3, 5}, {13, 2}, {2, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.w << "x" << k.h);
    MemCanvas src(4, 1);
    PaintStrip(src);
    MemCanvas dst(16, 8, kGreen);
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    StretchBlt(dst.dc, 1, 1, k.w, k.h, src.dc, 0, 0, 4, 1, SRCCOPY);
    // The strip holds no green, so a green pixel inside the rectangle is one the stretch missed.
    EXPECT_EQ(dst.Count(kGreen, 1, 1, 1 + k.w, 1 + k.h), 0);
    // Nothing outside may be touched either: for 7 x 3, 128 - 21 = 107 pixels stay green.
    EXPECT_EQ(dst.Count(kGreen, 0, 0, 16, 8), 16 * 8 - k.w * k.h);
    EXPECT_EQ(dst.At(1, 1), kRed);  // the first column comes from the first source pixel
    // Narrower targets drop source columns: at width 3 the last column is 2 * 4 / 3 = 2, which is
    // blue.
    if (k.w >= 4) {
      EXPECT_EQ(dst.At(k.w, 1), kWhiteC);  // and the last from the last
    }
  }
}

TEST(GdiBlit, PatternBrushTilesFromTheOrigin) {
  MemCanvas pat(2, 1);
  SetPixel(pat.dc, 0, 0, kRed);
  SetPixel(pat.dc, 1, 0, kBlue);
  HBRUSH b = CreatePatternBrush(pat.bmp);
  MemCanvas dst(5, 2);
  RECT r{1, 0, 5, 2};
  // The pattern's phase comes from the DC origin, not from the rectangle's left edge, so x = 1
  // takes pattern column 1, blue.
  FillRect(dst.dc, &r, b);
  EXPECT_EQ(dst.At(1, 0), kBlue);
  EXPECT_EQ(dst.At(2, 1), kRed);
  EXPECT_EQ(dst.At(0, 0), kWhiteC);
  DeleteObject(b);
}

TEST(GdiBlit, SourceOutsideItsBitmapLeavesDestination) {
  MemCanvas src(2, 2, kRed), dst(4, 4, kGreen);
  // Only the 2 x 2 overlap is copied, which gives 4 red pixels and leaves 12 green.
  BitBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.Count(kRed, 0, 0, 4, 4), 4);
  EXPECT_EQ(dst.Count(kGreen, 0, 0, 4, 4), 12);
}

// The skins' colour-keyed stretch, step by step as the drawing routines do it with masks: black
// pixels of the source stay transparent at any size.
TEST(GdiBlit, MaskedStretchKeepsBlackTransparent) {
  MemCanvas src(4, 1);
  PaintStrip(src);  // red, black, blue, white
  const int w = 11, h = 3;
  MemCanvas mask(4, 1, kBlackC, true);
  SetBkColor(src.dc, kBlackC);
  BitBlt(mask.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
  MemCanvas colour(4, 1);
  BitBlt(colour.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
  SetBkColor(colour.dc, kBlackC);
  SetTextColor(colour.dc, kWhiteC);
  BitBlt(colour.dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCAND);  // key pixels of the copy become black
  MemCanvas bigMask(w, h, kBlackC, true), bigColour(w, h);
  SetStretchBltMode(bigMask.dc, COLORONCOLOR);
  // Mask and colours must choose the same source column for each output pixel, or the edges of the
  // transparent part would not line up.
  StretchBlt(bigMask.dc, 0, 0, w, h, mask.dc, 0, 0, 4, 1, SRCCOPY);
  StretchBlt(bigColour.dc, 0, 0, w, h, colour.dc, 0, 0, 4, 1, SRCCOPY);
  MemCanvas dst(w, h, kGreen);
  SetBkColor(dst.dc, kWhiteC);
  SetTextColor(dst.dc, kBlackC);
  BitBlt(dst.dc, 0, 0, w, h, bigMask.dc, 0, 0, SRCAND);
  BitBlt(dst.dc, 0, 0, w, h, bigColour.dc, 0, 0, SRCPAINT);
  for (int x = 0; x < w; ++x) {
    // With w = 11, columns 0 to 2 come from red, 3 to 5 from the black key, 6 to 8 from blue, and
    // 9 and 10 from white.
    const int sx = x * 4 / w;
    const COLORREF want = sx == 0 ? kRed : sx == 1 ? kGreen : sx == 2 ? kBlue : kWhiteC;
    EXPECT_EQ(dst.At(x, h - 1), want) << x;
  }
}

// A stretch whose source rectangle runs past its bitmap: the columns outside keep each row's own
// destination pixels, also on rows that repeat a source row; the clip holds.
TEST(GdiBlit, StretchPastTheSourceKeepsEachRowsDestination) {
  MemCanvas src(2, 2);
  SetPixel(src.dc, 0, 0, kRed);
  SetPixel(src.dc, 1, 0, kBlue);
  SetPixel(src.dc, 0, 1, kGreen);
  SetPixel(src.dc, 1, 1, kBlackC);
  MemCanvas dst(8, 8);
  // Each pixel gets its own colour, so a row or column restored from the wrong place would be
  // noticed.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(dst.dc, x, y, RGB(x * 10, y * 10, 77));
  HRGN clip = CreateRectRgn(0, 0, 8, 7);
  SelectClipRgn(dst.dc, clip);
  DeleteObject(clip);
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  StretchBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, 4, 2, SRCCOPY);  // columns 2 and 3 are outside
  const COLORREF want[2][2] = {{kRed, kBlue}, {kGreen, kBlackC}};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const COLORREF keep = RGB(x * 10, y * 10, 77);
      // Each source column covers two pixels and each row four. (2, 5) takes want[1][1], black;
      // (5, 3) lies past the source and keeps RGB(50, 30, 77); row 7 is clipped.
      EXPECT_EQ(dst.At(x, y), x < 4 && y < 7 ? want[y / 4][x / 2] : keep) << x << "," << y;
    }
}
