// The message queue of the user-interface thread and its timers.
//
// The queue is strictly first in, first out. SendMessage calls the window procedure at once;
// PostMessage queues and fails for a dead window. When the queue holds nothing, the loop produces,
// in this order, WM_QUIT (after PostQuitMessage), WM_PAINT for a window with an update region, and
// WM_TIMER for the timer with the earliest passed deadline. Timers read the process clock
// (platform/base/Clock.h); setting an id again restarts it, and a timer that is late fires once.
// PostMessage and PostThreadMessage are safe from any thread; everything else belongs to the
// user-interface thread (the thread that first used the window manager).
#pragma once

#include "platform/ui/WinUser.h"

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Posts to the user-interface thread's queue with no window (only that thread has a queue).
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Waits for the next message; FALSE once it is WM_QUIT. Filters: a window (with its children) and a
// range of message numbers, 0/0 for all.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT removeFlags);
LRESULT DispatchMessage(const MSG* msg);
BOOL TranslateMessage(const MSG* msg);  // text input already arrives as WM_CHAR
BOOL WaitMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();

DWORD GetCurrentThreadId();

// Periods below 10 ms count as 10 ms. With a null window the id is chosen and returned, and the
// TIMERPROC runs on dispatch; with a window, a TIMERPROC runs instead of WM_TIMER reaching it.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
