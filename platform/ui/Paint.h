// Update regions and painting. A window's update region (kept as its bounding rectangle) grows with
// InvalidateRect and is emptied by BeginPaint or ValidateRect; WM_PAINT comes when the queue is empty.
// Invalidating a window without WS_CLIPCHILDREN invalidates the children it would paint over.
#pragma once

#include "platform/ui/WinUser.h"

struct HRGN__;
using HRGN = HRGN__*;

// A null rectangle means the whole client area.
BOOL InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rc);
// Sends WM_PAINT at once when the window has an update region.
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rc, HRGN rgn, UINT flags);
BOOL GetUpdateRect(HWND hwnd, LPRECT out, BOOL erase);

namespace ui {
// Invalidates rc (client coordinates of hwnd; null = all) in the window and every descendant it
// touches, whatever their clipping styles: what a move, a resize or a show needs.
void InvalidateTree(HWND hwnd, const RECT* rc, bool erase);
}  // namespace ui

namespace ui::detail {
// Region helpers over the drawing layer.
void DeleteRegion(HRGN rgn);
bool RegionBox(HRGN rgn, RECT* out);  // false for an empty or invalid region
bool RegionContains(HRGN rgn, int x, int y);
}  // namespace ui::detail

struct HDC__;
using HDC = HDC__*;

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;  // TRUE when WM_ERASEBKGND did not erase
  RECT rcPaint;
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
  BYTE rgbReserved[32] = {};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// BeginPaint empties the update region and returns a DC clipped to it (and to what is visible of the
// window: ancestors, WS_CLIPCHILDREN, WS_CLIPSIBLINGS); WM_ERASEBKGND is sent first when asked for.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// A DC over the visible client area (GetDC) or the whole window with its frame (GetWindowDC).
// A null window gives a DC over a scratch surface of the screen's size.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
