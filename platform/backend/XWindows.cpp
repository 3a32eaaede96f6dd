/*
 * Puts 32-bit surfaces on X drawables, shows one top-level window on a connection the caller
 * gives, and sends input events on to the clients listening on a window. The window is built round
 * a pixmap that PutPixels fills first, then gets its properties, input mask and shape, and is
 * mapped last. Events go through XSendEvent, either copied from a heard event or built by
 * SendButton. Nothing is kept between calls; the caller holds the connection and the EarlyWindow
 * result.
 */
#include "platform/backend/XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <unistd.h>

#include <algorithm>

#include "platform/base/Cp936.h"

namespace backend {

bool TakesSurfacePixels(const Visual* v, int depth) {
  return v && (depth == 24 || depth == 32) && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 &&
         v->blue_mask == 0xFF;
}

// Clips `r` to the surface first: on a 40x30 surface, {-5, 0, 50, 20} becomes {0, 0, 40, 20}. What
// is then empty or inverted draws nothing.
void PutPixels(Display* d, Visual* visual, int depth, Drawable to, const Surface& s, RECT r) {
  r.left = std::max<LONG>(0, r.left);
  r.top = std::max<LONG>(0, r.top);
  r.right = std::min<LONG>(r.right, s.width);
  r.bottom = std::min<LONG>(r.bottom, s.height);
  if (r.right <= r.left || r.bottom <= r.top) return;
  // The image only points at the surface's pixels, with rows of width * 4 bytes. That pointer must
  // be cleared before the image is destroyed, since destroying an image also frees its data.
  XImage* image = XCreateImage(d, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                               reinterpret_cast<char*>(const_cast<std::uint32_t*>(s.pixels.data())),
                               static_cast<unsigned>(s.width), static_cast<unsigned>(s.height), 32, s.width * 4);
  if (!image) return;
  GC gc = XCreateGC(d, to, 0, nullptr);
  XPutImage(d, to, gc, image, static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.left),
            static_cast<int>(r.top), static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top));
  XFreeGC(d, gc);
  image->data = nullptr;  // ours, not Xlib's
  image->f.destroy_image(image);
}

bool ShowEarlyWindow(Display* d, const ui::TopLevelWindow& t, const std::vector<ShapeRect>* shape, EarlyWindow* out) {
  const int screen = DefaultScreen(d);
  Visual* visual = DefaultVisual(d, screen);
  const int depth = DefaultDepth(d, screen);
  // Tested before anything is created on the server, so a false return leaves nothing to free and
  // `*out` untouched.
  if (!TakesSurfacePixels(visual, depth)) return false;
  const Surface& s = *t.surface;
  const ::Window root = RootWindow(d, screen);
  const auto width = static_cast<unsigned>(s.width), height = static_cast<unsigned>(s.height);
  Pixmap frame = XCreatePixmap(d, root, width, height, static_cast<unsigned>(depth));
  // The frame is complete before the window exists. As a background pixmap, the server paints it
  // by itself on mapping and on exposure.
  PutPixels(d, visual, depth, frame, s, RECT{0, 0, s.width, s.height});
  XSetWindowAttributes a{};
  a.background_pixmap = frame;
  a.border_pixel = 0;
  a.colormap = DefaultColormap(d, screen);
  const ::Window w = XCreateWindow(d, root, t.rect.left, t.rect.top, width, height, 0, depth, InputOutput, visual,
                                   CWBackPixmap | CWBorderPixel | CWColormap, &a);
  XFreePixmap(d, frame);  // the window holds it while it is the background

  // These indexes and the strings of `names` run in the same order, so a new atom goes at the same
  // place in both, before kAtoms, which is the count.
  enum { kProtocols, kDelete, kName, kUtf8, kPid, kType, kNormal, kMotif, kState, kAbove, kAtoms };
  const char* names[kAtoms] = {"WM_PROTOCOLS",         "WM_DELETE_WINDOW",   "_NET_WM_NAME",
                               "UTF8_STRING",          "_NET_WM_PID",        "_NET_WM_WINDOW_TYPE",
                               "_NET_WM_WINDOW_TYPE_NORMAL", "_MOTIF_WM_HINTS", "_NET_WM_STATE",
                               "_NET_WM_STATE_ABOVE"};
  Atom atoms[kAtoms];
  // One call fetches the whole table. False creates the atoms the server does not know yet, so no
  // entry comes back as None.
  XInternAtoms(d, const_cast<char**>(names), kAtoms, False, atoms);

  XSizeHints size{};
  size.flags = USPosition | PMinSize | PMaxSize;  // as SDL has windows that are not resizable
  size.x = t.rect.left;
  size.y = t.rect.top;
  // Equal minimum and maximum sizes tell the window manager that the size is fixed.
  size.min_width = size.max_width = s.width;
  size.min_height = size.max_height = s.height;
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  // XClassHint takes non-const pointers, hence the copy. It serves as both instance and class name
  // and must live until XSetWMProperties has returned.
  std::string cls = program_invocation_short_name;
  XClassHint classes{cls.data(), cls.data()};
  XSetWMProperties(d, w, nullptr, nullptr, nullptr, 0, &size, &hints, &classes);
  const std::string title = Cp936ToUtf8(t.text);
  for (Atom name : {static_cast<Atom>(XA_WM_NAME), atoms[kName]})
    XChangeProperty(d, w, name, atoms[kUtf8], 8, PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
  // Xlib reads format 32 property data as an array of long, even where long has 64 bits. A 32-bit
  // pid_t passed directly would be read past its end.
  const long pid = ::getpid();
  XChangeProperty(d, w, atoms[kPid], XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XSetWMProtocols(d, w, &atoms[kDelete], 1);
  XChangeProperty(d, w, atoms[kType], XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&atoms[kNormal]), 1);
  const long motif[5] = {1L << 1, 0, 0, 0, 0};  // decorations: none
  XChangeProperty(d, w, atoms[kMotif], atoms[kMotif], 32, PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
  const bool topmost = (t.exStyle & WS_EX_TOPMOST) != 0;
  if (topmost)
    XChangeProperty(d, w, atoms[kState], XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&atoms[kAbove]), 1);
  // Selected before mapping, so the enter and focus events that the mapping itself causes are
  // heard too.
  XSelectInput(d, w, kEarlyInputMask);
  // Shaped before mapping, so the full rectangle is never seen.
  if (shape) SetWindowShape(d, w, shape);
  XMapRaised(d, w);
  XFlush(d);
  *out = EarlyWindow{t.hwnd, w, t.rect, t.text, topmost, visual, depth, shape != nullptr,
                     shape ? *shape : std::vector<ShapeRect>{}};
  return true;
}

// The mask picks the receivers: XSendEvent delivers to the clients that selected it on the event's
// window. Window, coordinates and state stay as heard, but the caller's event is changed, as its
// display becomes `to`.
bool ForwardEarlyInput(Display* to, XEvent& ev) {
  long mask = 0;
  switch (ev.type) {
    case ButtonPress:
      mask = ButtonPressMask;
      break;
    case ButtonRelease:
      mask = ButtonReleaseMask;
      break;
    case MotionNotify:
      mask = PointerMotionMask;
      break;
    case KeyPress:
      mask = KeyPressMask;
      break;
    case KeyRelease:
      mask = KeyReleaseMask;
      break;
    case EnterNotify:
      mask = EnterWindowMask;
      break;
    case LeaveNotify:
      mask = LeaveWindowMask;
      break;
    case FocusIn:
    case FocusOut:
      mask = FocusChangeMask;
      break;
    default:
      return false;
  }
  ev.xany.display = to;
  XSendEvent(to, ev.xany.window, False, mask, &ev);
  return true;
}

// Each test that fails returns before anything is sent or grabbed. Only the last step has effects,
// and the grab it took stays in force on return.
bool PassOnUnheardPress(Display* d, ::Window w) {
  XSync(d, False);  // what the server sent `d` so far is queued
  ::Window root = 0, child = 0;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned int state = 0;
  XWindowAttributes a;
  if (!XQueryPointer(d, w, &root, &child, &x, &y, &wx, &wy, &state) || !XGetWindowAttributes(d, w, &a)) return false;
  // wx and wy are relative to the window: with a width of 200, 199 is still inside and 200 is not.
  if (wx < 0 || wy < 0 || wx >= a.width || wy >= a.height) return false;
  unsigned int button = 0;
  // The button masks are consecutive bits, so Button3 shifts Button1Mask by two to give
  // Button3Mask. With several buttons down, the lowest number is taken.
  for (unsigned int b = Button1; b <= Button3 && !button; ++b)
    if (state & (Button1Mask << (b - Button1))) button = b;
  if (!button) return false;
  // Heard on `d` itself: it waits in its queue (looked at, left in place).
  struct Look {
    ::Window w;
    bool found;
  } look{w, false};
  XEvent ev;
  // The predicate returns False for each event, so XCheckIfEvent removes none and does not block.
  // The answer comes back through `look`, not through `ev`.
  XCheckIfEvent(
      d, &ev,
      [](Display*, XEvent* e, XPointer p) {
        auto* l = reinterpret_cast<Look*>(p);
        if (e->type == ButtonPress && e->xbutton.window == l->w) l->found = true;
        return False;
      },
      reinterpret_cast<XPointer>(&look));
  if (look.found) return false;
  // Held by another client: it heard the press, or is to pass it on.
  if (XGrabPointer(d, w, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                   GrabModeAsync, None, None, CurrentTime) != GrabSuccess)
    return false;
  // A button event's state is the one just before it, so the pressed button is taken out: Shift
  // with button 1 down, 0x101, is sent as 0x001.
  SendButton(d, w, ButtonPress, button, state & ~(Button1Mask << (button - Button1)), POINT{wx, wy}, POINT{x, y});
  XFlush(d);
  return true;
}

// The zeroed event leaves time at CurrentTime and subwindow at None. The request is only buffered
// here; flushing is up to the caller, as PassOnUnheardPress does.
void SendButton(Display* d, ::Window w, int type, unsigned int button, unsigned int state, POINT at, POINT onScreen) {
  XEvent ev{};
  ev.xbutton.type = type;
  ev.xbutton.display = d;
  ev.xbutton.window = w;
  ev.xbutton.root = DefaultRootWindow(d);
  ev.xbutton.x = static_cast<int>(at.x);
  ev.xbutton.y = static_cast<int>(at.y);
  ev.xbutton.x_root = static_cast<int>(onScreen.x);
  ev.xbutton.y_root = static_cast<int>(onScreen.y);
  ev.xbutton.button = button;
  ev.xbutton.state = state;
  ev.xbutton.same_screen = True;
  XSendEvent(d, w, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &ev);
}

}  // namespace backend
