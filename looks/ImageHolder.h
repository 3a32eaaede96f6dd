// The owner of one GDI+ image loaded from a file (stones, colour marks), with a few ways to draw it.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Gdiplus.h"

struct ImageHolder {
  Gdiplus::Image* m_pImage = nullptr;  // owned; null when empty

  ImageHolder() = default;
  ~ImageHolder() { Release(); }
  ImageHolder(const ImageHolder&) = delete;
  ImageHolder& operator=(const ImageHolder&) = delete;

  // Replaces the image with the file's (ANSI path). True when GDI+ reports success; the image
  // object stays in place (empty) when loading failed.
  bool LoadFromFile(const char* path);
  void Release();
  // Width and height of the image, (0, 0) without one.
  SIZE GetSize() const;
  // The source rectangle of the image into the destination rectangle, in pixels.
  bool DrawStretched(HDC dc, const RECT& dst, const RECT& src) const;
  // The whole image at natural size with its top-left corner at (x, y).
  bool DrawAt(HDC dc, int x, int y) const;
  // The whole image into the rectangle; an all-zero rectangle draws it at (0, 0) in natural size.
  bool DrawInRect(HDC dc, const RECT& rc) const;
};
