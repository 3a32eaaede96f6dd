/*
 * Applies one list of rectangles to both a window's visible outline and its input region, so the
 * pointer hits it just where it shows.
 */
#include "platform/backend/XShape.h"

#include <X11/extensions/shape.h>

namespace backend {

bool HasShapeExtension(Display* display) {
  int eventBase = 0, errorBase = 0;
  return display && XShapeQueryExtension(display, &eventBase, &errorBase);
}

void SetWindowShape(Display* display, ::Window window, const std::vector<ShapeRect>* rects) {
  for (int kind : {ShapeBounding, ShapeInput}) {
    // Null removes the shape and restores the plain rectangle; an empty list instead sets an empty
    // region, leaving nothing visible or clickable.
    if (!rects) {
      XShapeCombineMask(display, window, kind, 0, 0, None, ShapeSet);
      continue;
    }
    std::vector<XRectangle> xr;
    xr.reserve(rects->size());
    for (const ShapeRect& r : *rects)
      xr.push_back(XRectangle{static_cast<short>(r.x), static_cast<short>(r.y),
                              static_cast<unsigned short>(r.width), static_cast<unsigned short>(r.height)});
    // Unsorted promises the server nothing about order, so callers may pass rectangles in any
    // sequence.
    XShapeCombineRectangles(display, window, kind, 0, 0, xr.data(), static_cast<int>(xr.size()), ShapeSet,
                            Unsorted);
  }
}

}  // namespace backend
