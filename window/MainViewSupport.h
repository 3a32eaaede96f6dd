// Small helpers shared by the main view's files.
#pragma once

#include "platform/base/WinTypes.h"

class CMainFrame;

namespace main_view_detail {

// The game frame, when the application's main window is one.
CMainFrame* MainFrame();
// A skin rectangle shifted by minus the view offset.
RECT Shifted(const RECT& r);

}  // namespace main_view_detail
