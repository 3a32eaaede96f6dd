// The ids of the two panes among the main view's children, and the message the chat sends the main
// view for a clicked magic-action line.
#pragma once

#include "platform/base/WinTypes.h"

constexpr UINT IDC_CHATPANE = 222;
constexpr UINT IDC_INFOPANE = 223;

// wParam = the stored ActionMessage*, lParam 0.
constexpr UINT WM_ACTIONCHOSEN = 0x0400 + 1078;
