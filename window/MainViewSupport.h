// Small helpers shared by the main view's files.
#pragma once

#include "platform/base/WinTypes.h"

namespace main_view_detail {

// A skin rectangle shifted by minus the view offset.
RECT Shifted(const RECT& r);

}  // namespace main_view_detail
