// Starting a program from a command line, as WinExec does, without a shell: the command line is
// "\"program\" rest" or "program rest"; the program (a program path, CP936) is started with
// posix_spawn and gets the rest, unchanged, as its one argument (none when empty). The started
// program may send WM_COPYDATA to a window of the starter: it writes records to the descriptor
// named by TAVELO_COPYDATA_FD (see SendCopyDataToStarter), which the starter's loop reads and turns
// into SendMessage(hwnd, WM_COPYDATA, 0, &data) for a window that still exists. When the program
// closes that descriptor (at its end) the loop reaps it, so no started program stays a zombie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/WinUser.h"

// Above 31 when the program was started; ERROR_FILE_NOT_FOUND (2) when it could not be.
UINT WinExec(LPCSTR commandLine, UINT showCmd);

// The program and its argument as WinExec splits them (for tests).
std::vector<std::string> SplitWinExecCommandLine(const char* commandLine);

// In the started program: sends one WM_COPYDATA record for window `hwnd` (the number the starter
// passed) to the starter. False when there is no channel (not started by WinExec) or it is closed
// (the starter has gone: no SIGPIPE ends the program).
bool SendCopyDataToStarter(std::intptr_t hwnd, std::uintptr_t data, const void* bytes, std::size_t size);

// The number of programs started by WinExec that have not been reaped yet.
int RunningWinExecPrograms();
