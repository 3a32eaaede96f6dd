#include "platform/backend/XScreen.h"

#include <X11/extensions/Xrandr.h>

namespace backend {

bool SingleMonitorSize(Display* display, int* width, int* height) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!display || ScreenCount(display) != 1 || !XRRQueryExtension(display, &eventBase, &errorBase) ||
      !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 3))
    return false;
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  if (!res) return false;
  int shown = 0, w = 0, h = 0;
  for (int i = 0; i < res->noutput; ++i) {
    XRROutputInfo* out = XRRGetOutputInfo(display, res, res->outputs[i]);
    if (!out) continue;
    if (out->connection == RR_Connected && out->crtc) {
      if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, res, out->crtc)) {
        if (crtc->width > 0 && crtc->height > 0) {
          ++shown;
          w = static_cast<int>(crtc->width);
          h = static_cast<int>(crtc->height);
        }
        XRRFreeCrtcInfo(crtc);
      }
    }
    XRRFreeOutputInfo(out);
  }
  XRRFreeScreenResources(res);
  if (shown != 1) return false;
  *width = w;
  *height = h;
  return true;
}

}  // namespace backend
