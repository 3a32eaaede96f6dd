// One picture of what the layer draws: text in the three faces, a colour-keyed bitmap, a stretched
// bitmap, an alpha stone and a gradient. The test checks a few pixels; the PNG is for people.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GdiTestUtil.h"
#include "platform/base/WideChar.h"
#include "platform/gdi/Gdiplus.h"

namespace {

// A 24 x 24 skin piece: a red square with a green ring on black, black being transparent.
HBITMAP MakeKeyedPiece() {
  HBITMAP bmp = CreateBitmap(24, 24, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all{0, 0, 24, 24};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(30, 200, 60));
  HBRUSH red = CreateSolidBrush(RGB(220, 40, 40));
  SelectObject(dc, pen);
  SelectObject(dc, red);
  Ellipse(dc, 2, 2, 22, 22);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(pen);
  DeleteObject(red);
  return bmp;
}

// A shaded stone with a soft edge, as the skins hold them: an alpha image.
Gdiplus::Bitmap* MakeStone(int size) {
  auto* stone = new Gdiplus::Bitmap(size, size);
  Gdiplus::Graphics g(stone);
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  Gdiplus::SolidBrush shadow(Gdiplus::Color(70, 0, 0, 0));
  g.FillEllipse(&shadow, 2.0f, 2.0f, size - 2.0f, size - 2.0f);
  Gdiplus::LinearGradientBrush body(Gdiplus::RectF(0, 0, size - 2.0f, size - 2.0f),
                                    Gdiplus::Color(255, 110, 110, 120), Gdiplus::Color(255, 10, 10, 12),
                                    Gdiplus::LinearGradientModeForwardDiagonal);
  g.FillEllipse(&body, 0.0f, 0.0f, size - 2.0f, size - 2.0f);
  return stone;
}

}  // namespace

TEST(GdiShowcase, WritesAPictureOfEverything) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);

  MemCanvas c(360, 200, RGB(222, 184, 135));
  SetBkMode(c.dc, TRANSPARENT);
  struct Face {
    const char* name;
    int h, w;
    const char* text;
    int y;
  };
  const Face faces[] = {
      {"宋体", 12, 6, "宋体 12x6: 黑方 白方 62分05秒 abc", 8},
      {"楷体_GB2312", 16, 8, "楷体_GB2312: 围棋对局", 26},
      {"Tahoma", 14, 0, "Tahoma -> Zen Hei: 悔棋 Undo", 48},
  };
  for (const Face& f : faces) {
    HFONT font = CreateFont(f.h, f.w, 0, 0, FW_MEDIUM, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, f.name);
    HGDIOBJ old = SelectObject(c.dc, font);
    SetTextColor(c.dc, RGB(20, 20, 60));
    TextOut(c.dc, 8, f.y, f.text, static_cast<int>(std::strlen(f.text)));
    SelectObject(c.dc, old);
    DeleteObject(font);
  }

  // The colour-keyed piece at natural size and stretched: black stays transparent.
  HBITMAP piece = MakeKeyedPiece();
  HDC src = CreateCompatibleDC(c.dc);
  HGDIOBJ oldSrc = SelectObject(src, piece);
  TransparentBlt(c.dc, 8, 80, 24, 24, src, 0, 0, 24, 24, RGB(0, 0, 0));
  SetStretchBltMode(c.dc, COLORONCOLOR);
  StretchBlt(c.dc, 44, 72, 70, 40, src, 0, 0, 24, 24, SRCCOPY);
  SelectObject(src, oldSrc);
  DeleteDC(src);
  DeleteObject(piece);
  EXPECT_EQ(c.At(8, 80), RGB(222, 184, 135));  // a keyed corner
  EXPECT_EQ(c.At(44, 72), RGB(0, 0, 0));       // the plain stretch keeps black

  // Alpha stones on the board colour, and a gradient bar.
  {
    std::unique_ptr<Gdiplus::Bitmap> stone(MakeStone(28));
    Gdiplus::Graphics g(c.dc);
    g.DrawImage(stone.get(), 130, 78);
    g.DrawImage(stone.get(), 166, 70, 44, 44);
    Gdiplus::LinearGradientBrush grad(Gdiplus::Rect(8, 130, 344, 24), Gdiplus::Color(255, 20, 60, 200),
                                      Gdiplus::Color(255, 250, 250, 250),
                                      Gdiplus::LinearGradientModeHorizontal);
    g.FillRectangle(&grad, 8, 130, 344, 24);
    Gdiplus::Font font(u"宋体", 9.0f);
    Gdiplus::SolidBrush ink(Gdiplus::Color(255, 200, 30, 30));
    Gdiplus::StringFormat fmt;
    fmt.SetAlignment(Gdiplus::StringAlignmentCenter);
    fmt.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    fmt.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
    const std::u16string caption = Cp936ToUtf16("GDI+ 居中省略: 一段很长很长很长很长很长的文字");
    g.DrawString(caption.c_str(), -1, &font, Gdiplus::RectF(220, 80, 130, 14), &fmt, &ink);
  }
  const COLORREF left = c.At(9, 140), right = c.At(350, 140);
  EXPECT_LT(GetRValue(left), 40);
  EXPECT_GT(GetRValue(right), 230);
  const COLORREF stoneCentre = c.At(143, 91);
  EXPECT_LT(GetRValue(stoneCentre), 120);  // dark stone over the light board

  const std::string path = std::string(TAVELO_TEST_OUTPUT_DIR) + "/gdi_showcase.png";
  EXPECT_TRUE(SaveSurfacePng(c.Pixels(), path));
  Gdiplus::GdiplusShutdown(token);
}
