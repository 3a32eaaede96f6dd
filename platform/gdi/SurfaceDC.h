// DCs over surfaces: what the window manager paints with, and direct access to a bitmap's pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

// A DC drawing into `surface` with its device origin at `origin` (a child window's client origin in
// its top-level surface), clipped to `clip` in surface coordinates (nullptr = the whole surface; the
// region is copied). The caller owns it and releases it with DeleteDC. The surface must outlive it.
HDC CreateSurfaceDC(Surface* surface, POINT origin, HRGN clip);

// The pixels of a bitmap, or null for a stale handle. The pointer stays valid while the bitmap lives.
Surface* GetBitmapSurface(HBITMAP bmp);
// A new colour bitmap holding a copy of `pixels` (or the pixels themselves, moved in).
HBITMAP CreateBitmapFromSurface(const Surface& pixels);
HBITMAP CreateBitmapFromSurface(Surface&& pixels);
// The surface a DC draws into (its selected bitmap for a memory DC), or null.
Surface* GetDCSurface(HDC hdc);
// The DC's device origin in its surface plus its viewport origin: where logical (0, 0) lands.
POINT GetDCOrigin(HDC hdc);

// Image files written by our own code: PNG keeps the alpha channel; BMP is 24 or 32 bits, bottom-up.
bool SaveSurfacePng(const Surface& surface, const std::string& utf8Path);
bool SaveSurfaceBmp(const Surface& surface, const std::string& utf8Path, int bitsPerPixel = 24);
// A GIF of one or more frames of one size, opaque, on the 6x6x6 colour cube; with several frames each
// gets its delay (hundredths of a second; the last delay repeats when the list is short) and the
// animation loops. False when the frames are empty or differ in size, or the file cannot be written.
bool SaveSurfacesGif(const std::vector<Surface>& frames, const std::vector<int>& delaysCs,
                     const std::string& utf8Path);
