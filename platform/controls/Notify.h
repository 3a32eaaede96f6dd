// The header of the WM_NOTIFY messages that the common controls (tree view, list view) send to
// their parent, and the notification codes they share.
#pragma once

#include "platform/ui/WinUser.h"

struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};
constexpr UINT NM_CLICK = static_cast<UINT>(-2);
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
