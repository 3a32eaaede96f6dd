/*
 * Sends point checks to the board the installed look-up yields, else to a fixed range.
 */
#include "model/GameBoard.h"

namespace {
GameBoardLookup g_pfnGameBoardLookup = nullptr;
}

void SetGameBoardLookup(GameBoardLookup lookup) { g_pfnGameBoardLookup = lookup; }

IGameBoard* LookUpGameBoard() { return g_pfnGameBoardLookup ? g_pfnGameBoardLookup() : nullptr; }

bool IsValidGameBoardPoint(CBasePoint point) {
  if (IGameBoard* board = LookUpGameBoard()) return board->IsValidPoint(point);
  // The layer is not checked; 18 passes, 19 fails.
  return point.GetX() >= 0 && point.GetX() <= 18 && point.GetY() >= 0 && point.GetY() <= 18;
}
