// The keyboard of dialogs: Tab and Shift+Tab move the focus through the controls with WS_TABSTOP in
// creation order, wrapping; the arrow keys move between the radio buttons of a group (a group starts
// at a control with WS_GROUP); Enter sends WM_COMMAND for the focused push button, else the default
// push button, else IDOK; Esc sends WM_COMMAND IDCANCEL. Controls hand over the keys they do not want
// (Control::Proc), and the dialog window handles them when it has the focus itself.
#pragma once

#include "platform/ui/WinUser.h"

namespace controls {

// The dialog window around hwnd (hwnd itself when it is one), or null.
HWND DialogOf(HWND hwnd);
// Acts on a key pressed in `from` (the dialog or one of its controls); true when the key was a
// dialog key.
bool HandleDialogKey(HWND dialog, HWND from, UINT vk);
// The next (or previous) control that can take the focus by Tab, from `from`; null when none.
HWND NextTabStop(HWND dialog, HWND from, bool previous);
// Gives the control the focus as Tab does: an edit gets all its text selected.
void FocusControl(HWND control);

}  // namespace controls
