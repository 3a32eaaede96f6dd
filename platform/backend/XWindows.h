// The backend's own work with X windows, apart from it for the same reason as XShape.h (Xutil.h,
// whose window-manager hints it sets, brings a `Region` that would meet the drawing layer's).
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/backend/XShape.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Desktop.h"

namespace backend {

// Whether a visual takes the surfaces' pixels as they are (0x00RRGGBB in 32 bits).
bool TakesSurfacePixels(const Visual* v, int depth);

// Sends a part of a surface (what of `r` lies in it) to a window or pixmap of the visual, at the
// same place.
void PutPixels(Display* d, Visual* visual, int depth, Drawable to, const Surface& s, RECT r);

// What SDL asks of the X server for its windows' input (the same for a window it takes over).
constexpr long kInputMask = FocusChangeMask | EnterWindowMask | LeaveWindowMask | ExposureMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask |
                            PropertyChangeMask | StructureNotifyMask | KeymapStateMask;

// What the program's own connection hears of a window it shows before SDL is ready: its input,
// which SDL gets once it takes the window over (ForwardEarlyInput).
constexpr long kEarlyInputMask = FocusChangeMask | EnterWindowMask | LeaveWindowMask | ButtonPressMask |
                                 ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask;

// Passes an event the program's own connection heard to the clients that select it on its window
// (SDL's connection, once it took the window over); false for events that are not input.
bool ForwardEarlyInput(Display* to, XEvent& ev);

// A press that came while a window's input moved to `d` from another connection reached neither:
// only one client may hear a window's presses, and for that moment none did. A client that hears a
// press holds the pointer until the release, and so does a window manager that passes presses on
// after its own bindings: a button down over the window with the pointer free is such a press. It is
// sent to `d` then, and `d` holds the pointer until the release as if it had heard it; true when it
// did (the caller lets the pointer go at the release).
bool PassOnUnheardPress(Display* d, ::Window w);

// Sends the window's hearers on `d` a button event of the program's own (ButtonPress or
// ButtonRelease), at `at` in the window and `onScreen` on the screen, with the buttons of `state` down.
void SendButton(Display* d, ::Window w, int type, unsigned int button, unsigned int state, POINT at, POINT onScreen);

// The first window, shown on the program's own connection to the display while SDL still starts,
// so that its first frame does not wait for SDL; SDL takes it over once it has started.
struct EarlyWindow {
  HWND hwnd = nullptr;
  ::Window xwindow = 0;
  RECT rect{};
  std::string text;
  bool topmost = false;
  Visual* visual = nullptr;
  int depth = 0;
  bool hasShape = false;  // what of it shows, when not all
  std::vector<ShapeRect> shape;
};

// Makes and maps the window with its first frame as its background, with what SDL gives its own
// windows for the window manager: names, class, process, the close protocol, no decorations, the
// normal type, and staying above others when it is topmost. False when the display's visual does
// not take the surface's pixels (SDL shows the window then). `shape`: what of it shows, null for all.
bool ShowEarlyWindow(Display* d, const ui::TopLevelWindow& t, const std::vector<ShapeRect>* shape, EarlyWindow* out);

}  // namespace backend
