// The screen: the compositor stacks the top-level windows' surfaces in z-order, clipped by their
// window regions and blended by their layered attributes (constant alpha, colour key).
#pragma once

#include <string>

#include "platform/gdi/Surface.h"
#include "platform/ui/WinUser.h"

namespace ui {

// The desktop colour behind all windows.
constexpr std::uint32_t kDesktopColour = 0xFF3A6EA5u;

// The composed screen, recomposed when anything changed since the last call.
const Surface& GetScreen();
bool IsScreenDirty();
// Composes into `screen` (resized to the screen's size).
void ComposeScreen(Surface& screen);
// Writes the composed screen to a PNG file.
bool WriteScreenshot(const std::string& utf8Path);

}  // namespace ui
