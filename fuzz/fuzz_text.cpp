// Text layout: DrawText and GDI+ strings with any bytes, flags and box sizes must end and stay in
// bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/SurfaceDC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  // Six bytes choose the flags and the box; the rest is the text, which may be empty.
  if (size < 6) return 0;
  static Surface surface(64, 32);
  static HDC dc = [] {
    HDC h = CreateSurfaceDC(&surface, POINT{3, 2}, nullptr);
    SelectObject(
        h, CreateFont(12, 6, 0, 0, FW_MEDIUM, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "\xCB\xCE\xCC\xE5"));
    return h;
  }();
  // Three bytes, lowest first, reach flags up to bit 23: 0x10, 0x04, 0x00 give 0x0410.
  const UINT format = static_cast<UINT>(data[0] | data[1] << 8 | data[2] << 16);
  // Left and top run from -128 to 127 and the width from 0 to 127, while the bottom stays at 40. A
  // top of 100 therefore gives an upside-down box.
  RECT rc{static_cast<signed char>(data[3]), static_cast<signed char>(data[4]),
          static_cast<signed char>(data[3]) + data[5] / 2, 40};
  const std::string text(reinterpret_cast<const char*>(data + 6), size - 6);
  DrawText(dc, text.data(), static_cast<int>(text.size()), &rc, format & ~DT_CALCRECT);
  // Measuring writes to its rectangle, so it gets a copy and rc keeps the box for the calls below.
  RECT calc = rc;
  DrawText(dc, text.data(), static_cast<int>(text.size()), &calc, format | DT_CALCRECT);
  TextOut(dc, rc.left, rc.top, text.data(), static_cast<int>(text.size()));

  Gdiplus::Graphics g(dc);
  Gdiplus::Font font(u"\u5B8B\u4F53", 9.0f);
  Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 0, 0));
  Gdiplus::StringFormat fmt(static_cast<INT>(format & 0x7FFF));
  fmt.SetTrimming(static_cast<Gdiplus::StringTrimming>(data[0] % 6));
  fmt.SetAlignment(static_cast<Gdiplus::StringAlignment>(data[1] % 3));
  // Two bytes make one character unit, and an odd last byte is left out.
  std::u16string wide(reinterpret_cast<const char16_t*>(data + 6), (size - 6) / 2);
  const Gdiplus::RectF layout(static_cast<float>(rc.left), static_cast<float>(rc.top), data[5] / 2.0f,
                              data[4] / 4.0f);
  g.DrawString(wide.c_str(), static_cast<INT>(wide.size()), &font, layout, &fmt, &brush);
  return 0;
}
