// Mouse and keyboard: capture, focus, mouse tracking, cursors, and the entry points through which a
// backend (or the test driver) feeds input.
//
// Mouse input goes to the capture window, else to the enabled, visible window under the cursor
// (regions honoured); a button press activates its top-level window. Double clicks need CS_DBLCLKS.
// Keys go to the focus window; text arrives as WM_CHAR, one message per CP936 byte.
#pragma once

#include <string>

#include "platform/ui/WinUser.h"

HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);
// TrackMouseEvent with TME_LEAVE for one window: WM_MOUSELEAVE comes when the cursor leaves it.
BOOL TrackMouseLeave(HWND hwnd);
BOOL GetCursorPos(LPPOINT out);
BOOL SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Only the standard cursors (IDC_ARROW, IDC_HAND, ...) with a null instance.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);

namespace ui {

// Input as a backend sees it, in screen coordinates. It is queued behind what is already posted and
// routed to a window when the loop takes it out.
enum class MouseButton { Left, Right, Middle };
void InjectMouseMove(POINT screen);
void InjectMouseButton(MouseButton button, bool down, POINT screen);
void InjectMouseWheel(int delta, POINT screen);
void InjectKey(UINT vk, bool down);
// UTF-8 text from the keyboard; each character arrives as CP936 WM_CHAR bytes.
void InjectText(const std::string& utf8);
// Text already in CP936, one WM_CHAR per byte.
void InjectCp936Text(const std::string& cp936);

// The user asked to close the whole screen (the SDL window's close box). The default posts WM_CLOSE
// to the first top-level window that has no owner; the application framework installs its own.
using CloseRequestHandler = void (*)();
void SetCloseRequestHandler(CloseRequestHandler handler);
void RequestClose();

}  // namespace ui
