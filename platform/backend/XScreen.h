// The size of the one monitor of an X screen, asked of the X server directly; apart from the backend
// for the same reason as XShape.h (the RandR header brings Xutil.h).
#pragma once

#include <X11/Xlib.h>

namespace backend {

// The monitor's size in pixels when the display has one screen showing on exactly one monitor (its
// first display then is that monitor, as SDL has it); false otherwise, or without RandR.
bool SingleMonitorSize(Display* display, int* width, int* height);

}  // namespace backend
