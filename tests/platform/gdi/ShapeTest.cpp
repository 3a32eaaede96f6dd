/*
 * Draws figures, regions and icons into small in-memory canvases and reads the pixels back to fix
 * exactly which ones each call may touch. The figure tests make a MemCanvas, select a pen and
 * brush through PenBrush, draw, and then look at single pixels with At or at an area with Count.
 * The numbers rest on half-open boxes: the left and top edges belong to a figure, the right and
 * bottom ones do not. A PenBrush has to be declared after its canvas, because its destructor still
 * uses the canvas's DC.
 */
#include <gtest/gtest.h>

#include "GdiTestUtil.h"

namespace {

struct PenBrush {
  PenBrush(HDC dc, int width, COLORREF pen, COLORREF brush) : dc(dc) {
    p = CreatePen(PS_SOLID, width, pen);
    b = CreateSolidBrush(brush);
    // The previous objects are kept so that scopes can nest: a second PenBrush on the same DC
    // saves the first one's pen and brush and puts them back when it ends.
    op = SelectObject(dc, p);
    ob = SelectObject(dc, b);
  }
  ~PenBrush() {
    // Both old objects go back before the deletes, since a pen or brush must not be deleted while
    // a DC has it selected.
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(p);
    DeleteObject(b);
  }
  HDC dc;
  HPEN p;
  HBRUSH b;
  HGDIOBJ op, ob;
};

}  // namespace

TEST(GdiShapes, RectangleOutlineAndFill) {
  MemCanvas c(10, 10);
  PenBrush pb(c.dc, 1, kRed, kBlue);
  Rectangle(c.dc, 1, 1, 6, 5);  // covers x 1..5, y 1..4
  EXPECT_EQ(c.At(1, 1), kRed);
  EXPECT_EQ(c.At(5, 4), kRed);
  EXPECT_EQ(c.At(6, 4), kWhiteC);
  EXPECT_EQ(c.At(5, 5), kWhiteC);
  EXPECT_EQ(c.At(2, 2), kBlue);
  // The outline takes columns 1 and 5 and rows 1 and 4, which leaves x 2..4 and y 2..3 for the
  // brush: 3 x 2 = 6 pixels.
  EXPECT_EQ(c.Count(kBlue, 0, 0, 10, 10), 3 * 2);
  SelectObject(c.dc, GetStockObject(NULL_BRUSH));
  Rectangle(c.dc, 0, 6, 4, 9);
  EXPECT_EQ(c.At(1, 7), kWhiteC);  // the hollow brush leaves the inside
  EXPECT_EQ(c.At(0, 7), kRed);
}

TEST(GdiShapes, EllipseIsSymmetricAndInsideItsBox) {
  MemCanvas c(20, 20);
  PenBrush pb(c.dc, 1, kRed, kBlue);
  // The box covers x 2..16 and y 3..13, so columns 2 and 16 are partners in the mirror check (2 +
  // 16 = 18) and column 9 is its own partner.
  Ellipse(c.dc, 2, 3, 17, 14);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool painted = c.At(x, y) != kWhiteC;
      if (x < 2 || x >= 17 || y < 3 || y >= 14) {
        EXPECT_FALSE(painted) << x << "," << y;
      } else {
        EXPECT_EQ(painted, c.At(18 - x, y) != kWhiteC) << x << "," << y;  // mirror about the box's middle
      }
    }
  EXPECT_EQ(c.At(9, 8), kBlue);
  EXPECT_EQ(c.At(2, 3), kWhiteC);  // corners stay out
  EXPECT_EQ(c.At(9, 3), kRed);     // the outline touches the box
}

TEST(GdiShapes, LinesExcludeTheirEndAndHonourWidth) {
  MemCanvas c(12, 12);
  PenBrush pb(c.dc, 1, kRed, kBlue);
  MoveToEx(c.dc, 1, 1, nullptr);
  LineTo(c.dc, 6, 1);
  // From x = 1 to x = 6 the line paints x 1..5, five pixels; the end point only becomes the
  // current position.
  EXPECT_EQ(c.Count(kRed, 0, 0, 12, 12), 5);
  EXPECT_EQ(c.At(6, 1), kWhiteC);
  LineTo(c.dc, 6, 4);  // continues from the current position
  EXPECT_EQ(c.At(6, 1), kRed);
  EXPECT_EQ(c.At(6, 4), kWhiteC);
  // This nests inside pb and is destroyed first, so the DC gets the thin red pen back before pb
  // removes that one too.
  PenBrush wide(c.dc, 2, kGreen, kBlue);
  MoveToEx(c.dc, 2, 8, nullptr);
  LineTo(c.dc, 8, 8);
  // Two rows of equal length give an even count whatever the shape of the line's ends. Zero is
  // even as well, so the pixel checks that follow show that something was drawn.
  EXPECT_EQ(c.Count(kGreen, 0, 0, 12, 12) % 2, 0);
  EXPECT_EQ(c.At(4, 7), kGreen);  // two rows thick
  EXPECT_EQ(c.At(4, 8), kGreen);
  EXPECT_EQ(c.At(4, 9), kWhiteC);
}

TEST(GdiShapes, RoundRectCutsItsCorners) {
  MemCanvas c(20, 20);
  PenBrush pb(c.dc, 1, kRed, kBlue);
  RoundRect(c.dc, 0, 0, 20, 20, 8, 8);
  EXPECT_EQ(c.At(0, 0), kWhiteC);
  EXPECT_EQ(c.At(19, 19), kWhiteC);
  // With 8 x 8 corner ellipses the curves end about 4 pixels from each corner, so x = 10 lies on
  // the straight part of the top edge.
  EXPECT_EQ(c.At(10, 0), kRed);
  EXPECT_EQ(c.At(0, 10), kRed);
  EXPECT_EQ(c.At(10, 10), kBlue);
}

TEST(GdiShapes, PixelsAndFrames) {
  MemCanvas c(6, 6);
  EXPECT_EQ(SetPixel(c.dc, 2, 3, kGreen), kGreen);
  EXPECT_EQ(GetPixel(c.dc, 2, 3), kGreen);
  // Valid columns are 0..5, so x = 6 is the first one outside; reads and writes off the canvas
  // both answer CLR_INVALID.
  EXPECT_EQ(GetPixel(c.dc, 6, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(c.dc, -1, 0, kGreen), CLR_INVALID);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{1, 1, 5, 5};
  FrameRect(c.dc, &r, red);
  // The rectangle covers 4 x 4 pixels and the frame is one pixel thick: 16 - 2 x 2 = 12.
  EXPECT_EQ(c.Count(kRed, 0, 0, 6, 6), 12);
  EXPECT_EQ(c.At(2, 2), kWhiteC);
  DeleteObject(red);
}

TEST(GdiRegions, CombineModes) {
  // Two overlapping 4 x 4 squares: (0,0)-(4,4) and (2,2)-(6,6).
  struct Case {
    int mode;
    int area;
    bool hasOrigin;
    bool hasCentre;
    bool hasFar;
  };
  // The squares share 2 x 2 = 4 pixels, so OR gives 16 + 16 - 4 = 28, XOR 28 - 4 = 24, DIFF 16 - 4
  // = 12, and COPY just the first square's 16.
  const Case cases[] = {
      {RGN_AND, 4, false, true, false},   {RGN_OR, 28, true, true, true},    {RGN_XOR, 24, true, false, true},
      {RGN_DIFF, 12, true, false, false}, {RGN_COPY, 16, true, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    // The target d must be a region already, even an empty one, because CombineRgn replaces the
    // contents of an existing handle.
    HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(CombineRgn(d, a, b, k.mode), ERROR);
    int area = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) area += PtInRegion(d, x, y);
    EXPECT_EQ(area, k.area);
    EXPECT_EQ(PtInRegion(d, 0, 0) != 0, k.hasOrigin);
    EXPECT_EQ(PtInRegion(d, 3, 3) != 0, k.hasCentre);
    EXPECT_EQ(PtInRegion(d, 5, 5) != 0, k.hasFar);
    MemCanvas c(8, 8);
    HBRUSH red = CreateSolidBrush(kRed);
    FillRgn(c.dc, d, red);
    // Filling has to paint exactly the pixels that the point test counted.
    EXPECT_EQ(c.Count(kRed, 0, 0, 8, 8), k.area);
    DeleteObject(red);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(d);
  }
}

TEST(GdiRegions, EllipticAndRoundedClip) {
  HRGN e = CreateEllipticRgn(0, 0, 10, 10);
  RECT box;
  EXPECT_EQ(GetRgnBox(e, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 10);
  EXPECT_FALSE(PtInRegion(e, 0, 0));
  EXPECT_TRUE(PtInRegion(e, 5, 5));
  MemCanvas c(10, 10);
  SelectClipRgn(c.dc, e);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT all{0, 0, 10, 10};
  // The fill asks for the whole canvas, so a corner left white can only come from the clip region.
  FillRect(c.dc, &all, red);
  EXPECT_EQ(c.At(0, 0), kWhiteC);
  EXPECT_EQ(c.At(5, 5), kRed);
  OffsetRgn(e, 100, 0);
  EXPECT_TRUE(PtInRegion(e, 105, 5));
  HRGN same = CreateEllipticRgn(100, 0, 110, 10);
  // The ellipse moved by 100 must equal one created at x 100..110: moving changes the position and
  // not the shape.
  EXPECT_TRUE(EqualRgn(e, same));
  HRGN rr = CreateRoundRectRgn(0, 0, 20, 20, 10, 10);
  EXPECT_FALSE(PtInRegion(rr, 0, 0));
  EXPECT_TRUE(PtInRegion(rr, 10, 0));
  DeleteObject(rr);
  DeleteObject(same);
  DeleteObject(red);
  DeleteObject(e);
}

TEST(GdiIcons, MaskedIconAndStaleHandle) {
  // 2 x 1: pixel 0 opaque red, pixel 1 transparent.
  HBITMAP color = CreateBitmap(2, 1, 1, 32, nullptr);
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);
  // Surface pixels hold alpha in the top byte and then red, unlike a COLORREF, whose red is the
  // lowest byte.
  GetBitmapSurface(color)->Row(0)[0] = 0xFFFF0000u;
  // A set mask pixel keeps the background, which is why the canvas stays green at x = 1.
  GetBitmapSurface(mask)->Row(0)[1] = 0xFFFFFFFFu;
  ICONINFO ii;
  ii.hbmColor = color;
  ii.hbmMask = mask;
  HICON icon = CreateIconIndirect(&ii);
  // The bitmaps go before the first draw, so the icon has to work from its own copies.
  DeleteObject(color);
  DeleteObject(mask);
  ASSERT_NE(icon, nullptr);
  MemCanvas c(6, 2, kGreen);
  // A width and height of 0 draw the icon at its own size, 2 x 1.
  EXPECT_TRUE(DrawIconEx(c.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(c.At(0, 0), kRed);
  EXPECT_EQ(c.At(1, 0), kGreen);
  EXPECT_TRUE(DrawIconEx(c.dc, 2, 0, icon, 4, 2, 0, nullptr, DI_NORMAL));  // stretched
  // At 4 x 2 each source pixel becomes 2 x 2: x 2..3 turns red and x 4..5 stays green.
  EXPECT_EQ(c.At(3, 1), kRed);
  EXPECT_EQ(c.At(4, 1), kGreen);
  EXPECT_EQ(GetIconSize(icon).cx, 2);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIconEx(c.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

// Coordinates from outside (a skin's rectangles) may be absurd: drawing stays quick and bounded.
TEST(GdiShapes, HugeFiguresCostOnlyWhatShows) {
  MemCanvas c(8, 8);
  PenBrush pb(c.dc, 1, kRed, kBlue);
  // From -big to big is 4,000,000,000, more than a 32-bit int holds, so widths of these figures
  // need wider arithmetic.
  const int big = 2000000000;
  EXPECT_TRUE(Ellipse(c.dc, -big, -big, big, big));
  EXPECT_EQ(c.At(4, 4), kBlue);
  EXPECT_TRUE(RoundRect(c.dc, -big, -big, big, big, big, big));
  EXPECT_TRUE(Rectangle(c.dc, -big, 2, big, 3));
  // Rows 2 up to 3 make a rectangle one row high, so all of it is outline.
  EXPECT_EQ(c.At(4, 2), kRed);
  MoveToEx(c.dc, -big, 5, nullptr);
  EXPECT_TRUE(LineTo(c.dc, big, 5));
  EXPECT_EQ(c.At(0, 5), kRed);
  EXPECT_EQ(c.At(7, 5), kRed);
  MemCanvas src(2, 2, kGreen);
  // Only the canvas part of a huge stretch is mapped: here the source's lower-right pixel.
  SetPixel(src.dc, 1, 1, kWhiteC);
  const int far = 200000000;
  // The target ends at x = 8 and each of the two source columns spans 100,000,004 pixels. The
  // second begins at -99,999,996, so the whole canvas falls into it; rows work the same way.
  EXPECT_TRUE(StretchBlt(c.dc, -far, -far, far + 8, far + 8, src.dc, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(c.At(3, 3), kWhiteC);
  HRGN r = CreateEllipticRgn(-big, -big, big, big);
  EXPECT_TRUE(PtInRegion(r, 0, 0));
  DeleteObject(r);
}
