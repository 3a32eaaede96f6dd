/*
 * Checks handle lifetime and clipping in the GDI layer by drawing and then reading pixels back.
 * The handle tests delete brushes and go on using the old handle, to pin down what must fail and
 * what must still work. The DC tests fill rectangles through a memory DC or a DC over a plain
 * Surface and compare the pixels touched with an overlap worked out by hand.
 */
#include <gtest/gtest.h>

#include "GdiTestUtil.h"

TEST(GdiHandles, StaleHandlesFailSafely) {
  HBRUSH b = CreateSolidBrush(kRed);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_FALSE(DeleteObject(b));  // already gone
  MemCanvas c(4, 4);
  RECT r{0, 0, 4, 4};
  EXPECT_EQ(FillRect(c.dc, &r, b), 0);
  EXPECT_EQ(c.At(0, 0), kWhiteC);
  // A new object reusing the slot gets a different handle.
  HBRUSH b2 = CreateSolidBrush(kBlue);
  EXPECT_NE(b2, b);
  EXPECT_EQ(SelectObject(c.dc, b), nullptr);
  DeleteObject(b2);
  EXPECT_EQ(GetObjectType(b), 0u);
}

TEST(GdiHandles, DeletedWhileSelectedKeepsDrawing) {
  MemCanvas c(4, 4);
  HBRUSH b = CreateSolidBrush(kGreen);
  HGDIOBJ old = SelectObject(c.dc, b);
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_TRUE(Rectangle(c.dc, 0, 0, 4, 4));
  EXPECT_EQ(c.At(1, 1), kGreen);  // the DC still holds the brush
  SelectObject(c.dc, old);
}

TEST(GdiHandles, StockObjectsSurviveDelete) {
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  // Deleting a stock object reports success but changes nothing, since the whole process shares
  // it.
  EXPECT_TRUE(DeleteObject(white));
  EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
  LOGBRUSH lb;
  EXPECT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_NULL);
}

TEST(GdiDc, SurfaceDcUsesOriginAndClip) {
  Surface s(20, 10, 0xFFFFFFFFu);
  HRGN clip = CreateRectRgn(5, 0, 12, 10);
  HDC dc = CreateSurfaceDC(&s, POINT{4, 2}, clip);
  DeleteObject(clip);  // the DC keeps its own copy
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{0, 0, 10, 3};  // surface (4..14, 2..5), clipped to x 5..12
  FillRect(dc, &r, red);
  // Right and bottom edges are exclusive: row 2 and column 5 are the first filled, row 4 and
  // column 11 the last.
  EXPECT_EQ(s.Row(2)[4], 0xFFFFFFFFu);
  EXPECT_EQ(s.Row(2)[5], 0xFFFF0000u);
  EXPECT_EQ(s.Row(4)[11], 0xFFFF0000u);
  EXPECT_EQ(s.Row(4)[12], 0xFFFFFFFFu);
  EXPECT_EQ(s.Row(5)[6], 0xFFFFFFFFu);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 1);  // logical: surface 5 minus origin 4
  EXPECT_EQ(box.right, 8);
  DeleteObject(red);
  DeleteDC(dc);
}

TEST(GdiDc, ViewportOriginSaveRestoreAndClipRects) {
  MemCanvas c(10, 10);
  HBRUSH red = CreateSolidBrush(kRed);
  const int saved = SaveDC(c.dc);
  SetViewportOrgEx(c.dc, 3, 3, nullptr);
  IntersectClipRect(c.dc, 0, 0, 4, 4);  // logical, so surface 3..7
  ExcludeClipRect(c.dc, 1, 1, 2, 2);
  RECT all{-10, -10, 20, 20};
  FillRect(c.dc, &all, red);
  // The 4 x 4 clip loses logical pixel (1, 1), which is surface (4, 4), so 16 - 1 = 15 are
  // painted.
  EXPECT_EQ(c.Count(kRed, 0, 0, 10, 10), 15);
  EXPECT_EQ(c.At(4, 4), kWhiteC);
  EXPECT_EQ(c.At(3, 3), kRed);
  RestoreDC(c.dc, saved);
  // The restore undoes both the origin and the clip, so the same oversized rectangle now covers
  // all 10 x 10 pixels.
  FillRect(c.dc, &all, red);
  EXPECT_EQ(c.Count(kRed, 0, 0, 10, 10), 100);
  DeleteObject(red);
}

TEST(GdiDc, ClippingAtEveryEdge) {
  // A fill that runs past each edge of the bitmap touches exactly the overlap.
  struct Case {
    RECT r;
    int expected;
  };
  // {-3, 2, 2, 4} keeps x 0..2 and y 2..4, so 2 x 2 = 4 pixels; the last case has its edges
  // swapped and paints nothing.
  const Case cases[] = {
      {{-3, 2, 2, 4}, 4},      {{8, 2, 14, 4}, 4},    {{2, -5, 4, 1}, 2}, {{2, 9, 4, 30}, 2},
      {{-9, -9, 19, 19}, 100}, {{12, 12, 14, 14}, 0}, {{5, 5, 5, 9}, 0},  {{6, 6, 3, 3}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.r.left << "," << k.r.top << "," << k.r.right << "," << k.r.bottom);
    MemCanvas c(10, 10);
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(c.dc, &k.r, red);
    EXPECT_EQ(c.Count(kRed, 0, 0, 10, 10), k.expected);
    DeleteObject(red);
  }
}

TEST(GdiDc, CompatibleBitmapOfFreshMemoryDcIsMonochrome) {
  HDC dc = CreateCompatibleDC(nullptr);
  // A fresh memory DC holds a 1 x 1 monochrome bitmap, and the compatible bitmap takes its depth
  // from there.
  HBITMAP mono = CreateCompatibleBitmap(dc, 8, 8);
  BITMAP bm;
  GetObject(mono, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  Surface screen(8, 8);
  HDC sdc = CreateSurfaceDC(&screen, POINT{}, nullptr);
  HBITMAP colour = CreateCompatibleBitmap(sdc, 8, 8);
  GetObject(colour, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmWidth, 8);
  DeleteObject(mono);
  DeleteObject(colour);
  DeleteDC(sdc);
  DeleteDC(dc);
}
