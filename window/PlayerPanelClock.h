// The figures of the player panels: clock texts, the period display of each side, the pulse of the
// turn indicator and the rectangles that the main view derives from the skin. Plain arithmetic, kept
// apart from the painting so that it can be checked on its own.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// Minutes and seconds as "%02d分%02d秒"; the minutes are not limited to 59 (3725 shows 62分05秒).
CString FormatClockTime(int seconds);

// The clocks of one panel: the time used so far (its used seconds plus, for the side to move, the
// seconds of the current move) and the period display.
struct PanelClock {
  int total = 0;
  int period = 0;
};

// used: the side's used seconds; cur: the current move's seconds, counted for the side to move only.
// The side to move sees what is left of its period (never below 0); the other side the full period.
PanelClock ComputePanelClock(int used, int cur, bool toMove, int basic, int period);

// Drawn size of the turn indicator at animation step `step` for an image of width w: it grows from w
// to about four thirds of w and back once every ten steps.
int IndicatorSize(int w, int step);

// The avatar rectangle: r grown about its centre to at least (w, h), then moved right or down so that
// it does not start at a negative coordinate.
RECT GrowAvatarRect(const RECT& r, int w, int h);

// The rectangle of a colour image of size w by w centred on a panel's colour rectangle.
RECT CentredSquare(const RECT& r, int halfSize);

// r shifted by minus the view offset.
RECT ShiftByView(const RECT& r, int viewLeft, int viewTop);
