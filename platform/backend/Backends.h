// The backends: `headless` keeps the screen in memory (its size a setting, default 1024x768) and
// plays no sound; `sdl` shows every top-level window in a native window of its own on the desktop,
// feeds mouse, keyboard and text input and what the window manager does, and plays sounds through
// SDL audio. No SDL type appears outside this folder.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Backend.h"

namespace backend {

// TAVELO_BACKEND=headless|sdl chooses; without it, sdl when an X display is named (DISPLAY), else
// headless. Null, with `error` saying why, for another value or an sdl
// backend that cannot start: the program must not run unseen where a window was asked for.
std::unique_ptr<ui::Backend> CreateBackend(std::string* error);
// The screen size from TAVELO_SCREEN ("WIDTHxHEIGHT"), else 1024x768.
std::unique_ptr<ui::Backend> CreateHeadlessBackend();
std::unique_ptr<ui::Backend> CreateHeadlessBackend(SIZE screen);
// Null when SDL cannot start (no display); `error` then says why.
std::unique_ptr<ui::Backend> CreateSdlBackend(std::string* error = nullptr);

// The environment the sdl backend's start wants (a session bus address where none can be reached,
// Xlib's compose cache folder): a program that makes threads before its backend calls this before
// the first of them, since adding a variable moves the environment a thread may be reading. The
// variables go again once SDL has started, or when another backend is chosen.
void PrepareSdlEnvironment();
void ClearSdlEnvironment();

// Creates the chosen backend and installs it (ui::SetBackend) for the life of the process; null
// when it cannot (see CreateBackend).
ui::Backend* StartBackend(std::string* error = nullptr);

}  // namespace backend
