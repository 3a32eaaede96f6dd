/*
 * Derives the panels' figures and rectangles from the arguments alone and keeps nothing between
 * calls, so the order of calls does not matter. The clock totals and periods are numbers that
 * FormatClockTime turns into text.
 */
#include "window/PlayerPanelClock.h"

#include <cmath>
#include <cstdint>

CString FormatClockTime(int seconds) {
  if (seconds < 0) seconds = 0;  // a total never reads "00分-5秒"
  CString text;
  text.Format("%02d分%02d秒", seconds / 60, seconds % 60);
  return text;
}

PanelClock ComputePanelClock(int used, int cur, bool toMove, int basic, int period) {
  PanelClock clock;
  const int moveSeconds = toMove ? cur : 0;
  clock.total = used + moveSeconds;
  if (!toMove) {
    clock.period = period;
  } else if (used < basic) {
    // Overrunning basic time within a move eats into the first period: with basic 600, period 30,
    // used 590 and cur 15 the total is 605, so 25 seconds remain.
    clock.period = basic >= clock.total ? period : basic + period - clock.total;
  } else {
    clock.period = period - moveSeconds;
  }
  if (clock.period < 0) clock.period = 0;
  return clock;
}

int IndicatorSize(int w, int step) {
  // Ten steps cover half a sine wave: w 30 gives 30 at step 0 and 40 at step 5.
  const int k = step % 10;
  return w + static_cast<int>(std::sin(k * 0.314159265) * (w / 3));
}

RECT GrowAvatarRect(const RECT& r, int w, int h) {
  // The sizes are 16-bit values, as the avatar configuration gives them.
  const std::int16_t width = static_cast<std::int16_t>(r.right - r.left > w ? r.right - r.left : w);
  const std::int16_t height = static_cast<std::int16_t>(r.bottom - r.top > h ? r.bottom - r.top : h);
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  RECT out{cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2};
  if (out.left < 0) {
    // left is still negative here, so subtracting it moves right by the same distance; clearing
    // left first would lose the shift.
    out.right -= out.left;
    out.left = 0;
  }
  if (out.top < 0) {
    out.bottom -= out.top;
    out.top = 0;
  }
  return out;
}

RECT CentredSquare(const RECT& r, int halfSize) {
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  return RECT{cx - halfSize, cy - halfSize, cx + halfSize, cy + halfSize};
}

RECT ShiftByView(const RECT& r, int viewLeft, int viewTop) {
  return RECT{r.left - viewLeft, r.top - viewTop, r.right - viewLeft, r.bottom - viewTop};
}
