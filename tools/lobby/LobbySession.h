// The stand-in lobby's session with one game window: creates StartGame through COM (the game
// window's program is started from the registry when it is not running), connects a sink that
// prints every AgreeOrNot, makes a lobby's calls ending with ShowWindow, serves the connection
// until the game window has closed or `stop` is set, and lets go of everything.
#pragma once

#include <signal.h>

#include <cstdio>

#include "tools/lobby/LobbyLaunch.h"

// 0 when the game window was shown (and then closed or let go), 1 when a call failed.
int RunLobbySession(const LobbyTable& table, const volatile sig_atomic_t& stop, std::FILE* out, std::FILE* err);
