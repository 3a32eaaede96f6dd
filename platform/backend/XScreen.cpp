/*
 * Works in two passes: the RandR outputs are walked to find the one lit monitor, then the root
 * window's work area is clipped to it. Each refusal comes before the property is read, and *area
 * is written only at the end, so a false return leaves the caller's struct untouched.
 */
#include "platform/backend/XScreen.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace backend {

bool SingleMonitor(Display* display, MonitorArea* area) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  // XRRGetScreenResourcesCurrent needs RandR 1.3; it returns what the server already knows instead
  // of probing the outputs, which can be slow.
  if (!display || ScreenCount(display) != 1 || !XRRQueryExtension(display, &eventBase, &errorBase) ||
      !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 3))
    return false;
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  if (!res) return false;
  int shown = 0, x = 0, y = 0, w = 0, h = 0;
  for (int i = 0; i < res->noutput; ++i) {
    XRROutputInfo* out = XRRGetOutputInfo(display, res, res->outputs[i]);
    if (!out) continue;
    if (out->connection == RR_Connected && out->crtc) {
      if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, res, out->crtc)) {
        if (crtc->width > 0 && crtc->height > 0) {
          // Outputs are counted, not CRTCs: two outputs mirroring one CRTC make 2, and the display
          // is refused.
          ++shown;
          x = crtc->x;
          y = crtc->y;
          w = static_cast<int>(crtc->width);
          h = static_cast<int>(crtc->height);
        }
        XRRFreeCrtcInfo(crtc);
      }
    }
    XRRFreeOutputInfo(out);
  }
  XRRFreeScreenResources(res);
  if (shown != 1 || x != 0 || y != 0) return false;
  MonitorArea a;
  a.width = w;
  a.height = h;
  a.workRight = w;
  a.workBottom = h;
  // The work area as SDL takes it: the first four values of the root's _NET_WORKAREA, within the
  // monitor; the whole monitor without them, or when nothing of it is left.
  const Atom workArea = XInternAtom(display, "_NET_WORKAREA", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), workArea, 0, 4, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32 && count >= 4) {
    // Xlib hands over format 32 data as C longs, even where a long has 64 bits.
    const long* p = reinterpret_cast<const long*>(data);
    const long left = std::max(0L, p[0]), top = std::max(0L, p[1]);
    // On a 1920x1080 monitor, {0, 27, 3000, 1053} gives left 0, top 27, right 1920 (capped from
    // 3000) and bottom 1080.
    const long right = std::min<long>(w, p[0] + p[2]), bottom = std::min<long>(h, p[1] + p[3]);
    if (p[2] > 0 && p[3] > 0 && right > left && bottom > top) {
      a.workLeft = static_cast<int>(left);
      a.workTop = static_cast<int>(top);
      a.workRight = static_cast<int>(right);
      a.workBottom = static_cast<int>(bottom);
    }
  }
  if (data) XFree(data);
  *area = a;
  return true;
}

}  // namespace backend
