// Counting a judged Go position: each colour's figure is its capture counter, plus the points it
// owns that are empty or hold a stone of the other colour (a dead stone). Black's figure is shown
// and compared after komi is taken off once.
#pragma once

#include <map>

#include "model/BasePoint.h"
#include "platform/base/WinTypes.h"

class CGoDiagram;

struct CountFigures {
  int black = 0;
  int white = 0;
};

// Counts the position's owner map. With `owners`, it also receives every entry of the owner map,
// with -1 where the owner's own stone stands (such a point counts for nobody).
CountFigures CountPosition(const CGoDiagram& position, std::map<PointCode, SHORT>* owners = nullptr);

// The winner of a count whose black value has komi taken off: 0 black, 1 white, -1 a tie.
int CountWinner(float blackAfterKomi, float white);

// The game's position as a Go position; null when there is none.
CGoDiagram* GetGoDiagram();
