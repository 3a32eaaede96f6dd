// Small helpers for pixel tests: a memory DC over a fresh bitmap, and pixel reads.
#pragma once

#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SurfaceDC.h"

// A memory DC with a colour (or monochrome) bitmap of the given size, filled with `fill`.
class MemCanvas {
 public:
  MemCanvas(int w, int h, COLORREF fill = RGB(255, 255, 255), bool mono = false) {
    dc = CreateCompatibleDC(nullptr);
    bmp = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bmp);
    HBRUSH b = CreateSolidBrush(fill);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  ~MemCanvas() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
  }
  MemCanvas(const MemCanvas&) = delete;
  MemCanvas& operator=(const MemCanvas&) = delete;

  COLORREF At(int x, int y) const {
    const Surface* s = GetBitmapSurface(bmp);
    const std::uint32_t p = s->Row(y)[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  const Surface& Pixels() const { return *GetBitmapSurface(bmp); }
  // Counts the pixels of colour `c` in [x0, x1) x [y0, y1).
  int Count(COLORREF c, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y) == c;
    return n;
  }

  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlackC = RGB(0, 0, 0);
constexpr COLORREF kWhiteC = RGB(255, 255, 255);
