// Shaped X windows (the X Shape extension), apart from the backend: its header brings Xutil.h,
// whose `Region` would meet the drawing layer's.
#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace backend {

struct ShapeRect {
  int x, y, width, height;
  bool operator==(const ShapeRect&) const = default;
};

bool HasShapeExtension(Display* display);
// Sets what of the window shows and takes input; null for all of it.
void SetWindowShape(Display* display, ::Window window, const std::vector<ShapeRect>* rects);

}  // namespace backend
