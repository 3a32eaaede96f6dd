// What the GDI+ facade keeps inside an image. Only platform/gdi uses this.
#pragma once

#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/ImageCodec.h"

struct Gdiplus::Image::Data {
  bool loaded = false;
  gdi::codec::Format format = gdi::codec::Format::Unknown;
  std::vector<Surface> frames;
  std::vector<int> delaysCs;
  bool hasAlpha = false;
  bool hasDelays = false;
  size_t active = 0;
};

namespace gdi {
// A bitmap from resource bytes: a whole BMP file, or a DIB without the file header (as RT_BITMAP
// resources hold it), or any other image file.
HBITMAP BitmapFromResourceData(const void* data, size_t size);
}  // namespace gdi
