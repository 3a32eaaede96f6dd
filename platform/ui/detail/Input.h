// Routing of raw input to windows (used by the queue).
#pragma once

#include <vector>

#include "platform/ui/detail/UiState.h"

namespace ui::detail {
// The messages one raw input entry turns into, in order; may be none.
std::vector<MSG> RouteInput(const Entry& e);
// The deepest visible, enabled window at a screen point (regions honoured), or null.
HWND HitTest(POINT screen);
}  // namespace ui::detail
