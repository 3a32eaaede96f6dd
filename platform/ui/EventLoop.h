// The user-interface loop's waiting, and what can wake it.
//
// File descriptors. Sockets, pipes and child-process descriptors are watched by the loop itself: it
// waits in poll() on them (and on the backend's input) with the next timer deadline as time-out.
//
//   int id = ui::RegisterFd(fd, POLLIN, [](int fd, short revents) { ... });
//   ui::SetFdEvents(id, POLLIN | POLLOUT);   // change what is watched (0 pauses the watch)
//   ui::UnregisterFd(id);                     // safe inside the callback too
//
// The callback runs on the user-interface thread, dispatched from the queue like a posted message,
// so it keeps its place among posted messages and may open modal loops. Polling is level-triggered:
// a descriptor that stays ready is reported again after its callback has run. A descriptor is not
// closed by the loop. Registration ids are never reused.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/WinUser.h"

namespace ui {

using FdCallback = std::function<void(int fd, short revents)>;
int RegisterFd(int fd, short events, FdCallback callback);
void SetFdEvents(int id, short events);
void UnregisterFd(int id);
bool HasRegisteredFds();

// Replaces the loop's blocking wait (the test driver installs one: with a virtual clock nothing
// would ever wake it). Called whenever the loop has nothing to do, with the time until the next
// timer (-1 for none). The hook must make progress: advance the clock, feed input, end a modal loop.
using IdleHook = std::function<void(int timeoutMs)>;
void SetIdleHook(IdleHook hook);

// Waits until something may be ready: a descriptor, input, a posted message from another thread, or
// at most timeoutMs (-1 forever). Used by GetMessage and modal loops; goes to the idle hook if set.
void WaitForEvents(int timeoutMs);
// The real wait of WaitForEvents, whatever hook is installed (the driver uses it for sockets).
void PollForEvents(int timeoutMs);
// Milliseconds until the earliest timer deadline, 0 when one is due, -1 without timers.
int TimeUntilNextTimer();

// Modal loops. RunModalLoop pumps the one queue (posted messages, timers and descriptors keep
// running) until EndModalLoop(hwnd, result), the window's destruction (result -1) or WM_QUIT (which
// it posts again for the outer loop). Loops nest; the innermost is last in GetModalWindows().
// Disabling and re-enabling the owner is the caller's part.
int RunModalLoop(HWND hwnd);
void EndModalLoop(HWND hwnd, int result);
bool IsInModalLoop(HWND hwnd);
std::vector<HWND> GetModalWindows();

}  // namespace ui
