// The top-level windows as a windowing system shows them, each in a window of its own: what a
// backend with native windows reads whenever the loop is about to wait (Backend::Idle), and what it
// reports back from the windowing system. Reports are queued like input, in order with it.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Input.h"
#include "platform/ui/WinUser.h"

namespace ui {

struct TopLevelWindow {
  HWND hwnd = nullptr;
  HWND owner = nullptr;  // a top-level window or null
  RECT rect{};           // on the screen
  DWORD style = 0;
  DWORD exStyle = 0;
  bool visible = false;
  bool minimized = false;
  bool enabled = true;
  std::string text;  // CP936
  HICON icon = nullptr;
  const Surface* surface = nullptr;  // its pixels, valid until the loop runs again
  // Its window region in window coordinates; `shaped` is false without one.
  bool shaped = false;
  std::vector<RECT> shape;
  // Layered windows: LWA_COLORKEY and LWA_ALPHA, the colour key.
  DWORD layeredFlags = 0;
  COLORREF layeredKey = 0;
};

// Every top-level window, topmost first.
std::vector<TopLevelWindow> GetTopLevelWindows();
// The part of a top-level window's surface drawn since the last call, in surface coordinates; empty
// when nothing was.
RECT TakeSurfaceDamage(HWND top);

// Mouse input that the windowing system delivered to a top-level window's native window, at a
// screen point: it goes to that window where the point lies in it.
void InjectMouseMoveIn(HWND top, POINT screen);
void InjectMouseButtonIn(HWND top, MouseButton button, bool down, POINT screen);
void InjectMouseWheelIn(HWND top, int delta, POINT screen);
// The windowing system gave the window the focus: it becomes the active window, or, while it is
// disabled, the enabled window it owns does (a modal dialog).
void InjectActivate(HWND top);
// The windowing system (or the user through it) moved the window's top-left corner.
void InjectWindowMoved(HWND top, POINT topLeft);

}  // namespace ui
