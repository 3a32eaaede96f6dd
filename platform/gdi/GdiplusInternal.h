// What the GDI+ facade keeps inside an image. Only platform/gdi uses this.
#pragma once

#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/gdi/Pixels.h"

struct Gdiplus::Image::Data {
  bool loaded = false;
  gdi::codec::Format format = gdi::codec::Format::Unknown;
  std::vector<Surface> frames;
  std::vector<int> delaysCs;
  bool hasAlpha = false;
  bool hasDelays = false;
  size_t active = 0;
  // The premultiplied pixels of each frame, made when it is first drawn and dropped when it is
  // written to; empty pixels for an opaque frame, which is drawn as it is.
  struct Premultiplied {
    bool valid = false;
    bool opaque = false;
    Surface pixels;
  };
  std::vector<Premultiplied> premultiplied;

  // The active frame as pixman draws it.
  gdi::pixels::View DrawableFrame();
  // Called before the active frame's pixels change.
  void Touch() {
    if (active < premultiplied.size()) premultiplied[active].valid = false;
  }
};

namespace gdi {
// A bitmap from resource bytes: a whole BMP file, or a DIB without the file header (as RT_BITMAP
// resources hold it), or any other image file.
HBITMAP BitmapFromResourceData(const void* data, size_t size);
}  // namespace gdi
