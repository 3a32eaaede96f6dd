// Windows: classes registered by name, creation and destruction, the parent/child tree with its
// z-order, geometry, text, enabling, styles and the system metrics.
//
// A window handle names a slot and a generation in the window manager's table; a handle whose window
// was destroyed is stale and every call given one fails (FALSE, 0 or null) without touching anything.
// All calls belong to the user-interface thread, except PostMessage/PostThreadMessage (Message.h).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/WinUser.h"

struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HRGN__;
using HRGN = HRGN__*;

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
};
using WNDCLASSA = WNDCLASS;

// Class names are compared without regard to ASCII case. Registering a name twice fails.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out);
int GetClassName(HWND hwnd, LPSTR buffer, int size);
DWORD GetClassLong(HWND hwnd, int index);
constexpr int GCL_STYLE = -26;

// A WS_CHILD window needs a parent and takes `menuOrId` as its control id; any other window is
// top-level, and a parent given to it becomes its owner. WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE
// are sent before this returns; a WM_CREATE result of -1 (or FALSE from WM_NCCREATE) destroys the
// window again and returns null. CW_USEDEFAULT places a top-level window at (0, 0) with 640x480.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
inline HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance,
                        param);
}
// Destroys the windows it owns, then the window: WM_DESTROY to it and then to each child, WM_NCDESTROY
// to each child and last to it. Its timers die with it and posted messages for it are dropped.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsWindowVisible(HWND hwnd);  // visible itself and every ancestor
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
// Window rectangles are in screen coordinates; the client rectangle is at (0, 0).
BOOL GetWindowRect(HWND hwnd, LPRECT out);
BOOL GetClientRect(HWND hwnd, LPRECT out);
BOOL ClientToScreen(HWND hwnd, LPPOINT pt);
BOOL ScreenToClient(HWND hwnd, LPPOINT pt);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);

BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);
// The whole window text (CP936), "" for a stale handle.
std::string GetWindowTextString(HWND hwnd);

BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns TRUE when the window was disabled before
BOOL IsWindowEnabled(HWND hwnd);

HWND GetParent(HWND hwnd);  // the parent of a child, the owner of a top-level window
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);  // the topmost child; with null, the topmost top-level window
HWND GetDesktopWindow();
BOOL IsChild(HWND parent, HWND hwnd);
constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;
HWND GetAncestor(HWND hwnd, UINT flags);
// Top-level windows by class and/or text (null matches any); exact, case-sensitive text.
HWND FindWindow(LPCSTR className, LPCSTR windowName);
HWND FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);
HWND GetDlgItem(HWND dialog, int id);  // a direct child with that id
int GetDlgCtrlID(HWND hwnd);
HWND WindowFromPoint(POINT screen);
HWND ChildWindowFromPoint(HWND parent, POINT client);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM param);

LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
inline LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The platform's default handling of every message.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Activation: the active top-level window is the foreground window.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();

// Window shape and translucency, used by the compositor and the hit test. The region is in window
// coordinates and belongs to the system after the call (null removes it).
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
int GetWindowRgn(HWND hwnd, HRGN out);
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);

int GetSystemMetrics(int index);
UINT GetDoubleClickTime();

namespace ui {
// The framework object bound to a window (the CWnd of platform/mfc); null when none.
void* GetWindowObject(HWND hwnd);
void SetWindowObject(HWND hwnd, void* object);
// Called for every new window before WM_NCCREATE, so that a framework can bind its object and
// subclass the window procedure.
using CreateHook = void (*)(HWND hwnd, LPCREATESTRUCT cs);
void SetCreateHook(CreateHook hook);
// Destroys every window and forgets windows, classes, timers, queue and input state (tests).
void ResetWindowManager();
// Every live window, top-level windows in z-order (topmost first) each followed by its descendants.
std::vector<HWND> AllWindows();
}  // namespace ui
