// The default painting of the window manager (DefWindowProc's WM_PAINT, WM_ERASEBKGND, WM_NCPAINT).
#pragma once

#include "platform/ui/WinUser.h"

namespace ui::detail {
void DefaultPaint(HWND hwnd);
LRESULT DefaultErase(HWND hwnd, WPARAM hdc);
void DefaultNcPaint(HWND hwnd);
LRESULT DefaultCtlColor(UINT msg, WPARAM hdc);
}  // namespace ui::detail
