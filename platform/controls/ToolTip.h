// The tooltip control ("tooltips_class32"): tools are windows (TTF_IDISHWND) or rectangles of a
// window; the owner relays its mouse messages with TTM_RELAYEVENT. A tip shows after the cursor has
// rested on a tool for the initial delay (500 ms), below and right of the cursor, and goes when the
// cursor leaves the tool, a button is pressed, or after the auto-pop delay (5 s).
#pragma once

#include "platform/ui/WinUser.h"

constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_SUBCLASS = 0x0010;

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
constexpr UINT TTM_ADDTOOL = WM_USER + 4;
constexpr UINT TTM_DELTOOL = WM_USER + 5;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 12;
constexpr UINT TTM_POP = WM_USER + 28;

constexpr WPARAM TTDT_AUTOMATIC = 0;
constexpr WPARAM TTDT_RESHOW = 1;
constexpr WPARAM TTDT_AUTOPOP = 2;
constexpr WPARAM TTDT_INITIAL = 3;

struct TOOLINFO {
  UINT cbSize = sizeof(TOOLINFO);
  UINT uFlags = 0;
  HWND hwnd = nullptr;  // the window that holds the tool (the parent, for TTF_IDISHWND)
  UINT_PTR uId = 0;     // the tool's window with TTF_IDISHWND, else an id of the owner's choosing
  RECT rect{};          // the tool's area in hwnd's client coordinates, without TTF_IDISHWND
  HINSTANCE hinst = nullptr;
  LPSTR lpszText = nullptr;  // copied by the control
  LPARAM lParam = 0;
};
using TTTOOLINFO = TOOLINFO;
