/*
 * Loads one GDI+ image and draws it whole, cropped or scaled. A load drops the previous image
 * first. Each draw builds a temporary Graphics on the caller's device context.
 */
#include "looks/ImageHolder.h"

#include "platform/base/WideChar.h"

bool ImageHolder::LoadFromFile(const char* path) {
  Release();
  std::u16string wide = Cp936ToUtf16(path ? path : "");
  m_pImage = new Gdiplus::Image(wide.c_str(), FALSE);
  bool ok = m_pImage->GetLastStatus() == Gdiplus::Ok;
  // Reading the status resets it to success.
  m_pImage->GetLastStatus();
  return ok;
}

void ImageHolder::Release() {
  delete m_pImage;
  // Cleared so that a second Release, as from the destructor, deletes nothing.
  m_pImage = nullptr;
}

SIZE ImageHolder::GetSize() const {
  if (!m_pImage) return SIZE{0, 0};
  return SIZE{static_cast<LONG>(m_pImage->GetWidth()), static_cast<LONG>(m_pImage->GetHeight())};
}

bool ImageHolder::DrawStretched(HDC dc, const RECT& dst, const RECT& src) const {
  Gdiplus::Graphics graphics(dc);
  // GDI+ takes widths and heights, not far edges: left 10 and right 50 become x 10, width 40.
  graphics.DrawImage(m_pImage, Gdiplus::Rect(dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top),
                     src.left, src.top, src.right - src.left, src.bottom - src.top, Gdiplus::UnitPixel);
  return true;
}

bool ImageHolder::DrawAt(HDC dc, int x, int y) const {
  Gdiplus::Graphics graphics(dc);
  SIZE size = GetSize();
  // The size is passed explicitly because GDI+ would otherwise scale by the image's resolution.
  graphics.DrawImage(m_pImage, x, y, size.cx, size.cy);
  return true;
}

bool ImageHolder::DrawInRect(HDC dc, const RECT& rc) const {
  if (rc.left == 0 && rc.top == 0 && rc.right == 0 && rc.bottom == 0) return DrawAt(dc, 0, 0);
  Gdiplus::Graphics graphics(dc);
  graphics.DrawImage(m_pImage, Gdiplus::Rect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
  return true;
}
