/*
 * Measures the text on a throwaway surface, draws it white on black on a second one, and takes the
 * brightness as alpha for the wanted colour. One font serves both passes. It is therefore
 * deselected before each context is deleted and destroyed only after the second.
 */
#include "tools/artgen/GdiText.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SurfaceDC.h"

namespace artgen {

Canvas GdiTextPainter::Render(const std::string& text, const char* face, int pixelHeight, bool bold,
                              Rgba colour) {
  if (text.empty()) return Canvas(0, 0);
  Surface probe(1, 1);
  HDC dc = CreateSurfaceDC(&probe, POINT{0, 0}, nullptr);
  HFONT font = CreateFont(pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_MEDIUM, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                          0, face);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  DeleteDC(dc);

  // Two spare columns catch glyph ink that reaches past the measured width.
  Surface pixels(extent.cx + 2, extent.cy, 0xFF000000u);
  dc = CreateSurfaceDC(&pixels, POINT{0, 0}, nullptr);
  old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  TextOut(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);

  // The white-on-black rendering is the coverage; trim empty columns at the right.
  int width = 0;
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x)
      if ((pixels.Row(y)[x] & 0xFF) != 0 && x + 1 > width) width = x + 1;
  // The measured width is the minimum, so trailing spaces keep their room. Ink past it adds
  // columns: extent 20 with ink in column 20 gives 21.
  width = std::max(width, static_cast<int>(extent.cx));
  Canvas out(std::min(width, pixels.width), pixels.height);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      float cov = static_cast<float>(pixels.Row(y)[x] & 0xFF) / 255.0f;
      out.At(x, y) = Rgba{colour.r, colour.g, colour.b, colour.a * cov};
    }
  return out;
}

}  // namespace artgen
