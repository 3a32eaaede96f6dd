// The backends: `headless` keeps the screen in memory (its size a setting, default 1024x768) and
// plays no sound; `sdl` shows the screen in one SDL2 window, feeds mouse, keyboard and text input,
// and plays sounds through SDL audio. No SDL type appears outside this folder.
#pragma once

#include <memory>

#include "platform/ui/Backend.h"

namespace backend {

// TAVELO_BACKEND=headless|sdl chooses; without it, sdl when a display is present (DISPLAY or
// WAYLAND_DISPLAY), else headless. An sdl backend that cannot start falls back to headless.
std::unique_ptr<ui::Backend> CreateBackend();
// The screen size from TAVELO_SCREEN ("WIDTHxHEIGHT"), else 1024x768.
std::unique_ptr<ui::Backend> CreateHeadlessBackend();
std::unique_ptr<ui::Backend> CreateHeadlessBackend(SIZE screen);
// Null when SDL cannot open its window.
std::unique_ptr<ui::Backend> CreateSdlBackend();

// Creates the chosen backend and installs it (ui::SetBackend) for the life of the process.
ui::Backend* StartBackend();

}  // namespace backend
