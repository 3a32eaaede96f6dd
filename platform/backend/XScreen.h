// The one monitor of an X screen, asked of the X server directly; apart from the backend for the
// same reason as XShape.h (the RandR header brings Xutil.h).
#pragma once

#include <X11/Xlib.h>

namespace backend {

struct MonitorArea {
  int width = 0, height = 0;                             // the monitor, at the screen's top left
  int workLeft = 0, workTop = 0, workRight = 0, workBottom = 0;  // less the desktop's panels
};

// The monitor when the display has one screen showing on exactly one monitor at its top left: its
// size, and the part of it the desktop leaves to windows (_NET_WORKAREA), as SDL has them for its
// first display; false otherwise, or without RandR.
bool SingleMonitor(Display* display, MonitorArea* area);

}  // namespace backend
