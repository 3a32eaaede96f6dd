// The board's marks alone (last-move frames, selection crosses), drawn on a white bitmap of the
// board's size, so that a test can see where they are.
#pragma once

#include "platform/base/WinTypes.h"

class CBaseBoard;

namespace boardtest {

// The pixels the marks change, in the square of half-width `half` around the board pixel (x, y);
// with half < 0, on the whole board.
int CountMarkPixels(CBaseBoard& board, int x = 0, int y = 0, int half = -1);

}  // namespace boardtest
