// Small helpers shared by the main view's files.
#pragma once

#include "platform/base/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

class CMainFrame;

namespace main_view_detail {

// The game frame: the application's main window when it is one, else the top-level window of
// `hwnd` (while the frame is being made it is not yet the main window).
CMainFrame* MainFrame(HWND hwnd = nullptr);
// A skin rectangle shifted by minus the view offset.
RECT Shifted(const RECT& r);

}  // namespace main_view_detail
