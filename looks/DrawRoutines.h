// The drawing routines with which every skinned window puts parts of skin bitmaps on screen.
// Black is the transparent colour of skin pieces.
#pragma once

#include "platform/gdi/Gdi.h"

// A memory DC with a bitmap selected, released on every path.
class MemoryDC {
 public:
  MemoryDC(HDC compatible, HBITMAP bitmap) : m_dc(CreateCompatibleDC(compatible)) {
    if (m_dc && bitmap) m_old = SelectObject(m_dc, bitmap);
  }
  ~MemoryDC() {
    if (!m_dc) return;
    if (m_old) SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC Get() const { return m_dc; }
  bool Ok() const { return m_dc != nullptr; }

 private:
  HDC m_dc;
  HGDIOBJ m_old = nullptr;
};

// A bitmap deleted with its owner.
class OwnedBitmap {
 public:
  explicit OwnedBitmap(HBITMAP bitmap) : m_bitmap(bitmap) {}
  ~OwnedBitmap() {
    if (m_bitmap) DeleteObject(m_bitmap);
  }
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;
  HBITMAP Get() const { return m_bitmap; }

 private:
  HBITMAP m_bitmap;
};

// Draws the source rectangle stretched into the destination rectangle, leaving every source pixel
// of the key colour transparent. False, drawing nothing, when a size is not positive or a bitmap
// cannot be made.
bool DrawTransparentStretch(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, int scx, int scy,
                            COLORREF key);

// Puts the source part of a bitmap into the destination rectangle: copied when both have the same
// size, otherwise stretched with its edges kept (DrawSkinStretch, centre filled).
bool DrawBitmapToRect(HDC dst, const RECT& dstRect, HBITMAP bitmap, const RECT& srcRect, const RECT* border);

// Stretches a skin bitmap into a rectangle while keeping its edges: the source (the whole bitmap
// when null) is cut at the border rectangle (an inner rectangle in bitmap coordinates; without one
// at the source's middle). The edges are tiled with black transparent; the centre, when asked, is
// filled by nearest sampling on a 4-pixel grid.
bool DrawSkinStretch(HDC dst, const RECT& dstRect, HBITMAP bitmap, const RECT* srcRect, const RECT* border,
                     bool fillCentre);
