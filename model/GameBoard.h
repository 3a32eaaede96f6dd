// What the position model asks of a board window. The live board and the study board implement it;
// the rules pass the board whose position they judge, so the same rules serve either position.
#pragma once

#include <vector>

#include "model/BasePiece.h"
#include "model/BasePoint.h"

class IGameBoard {
 public:
  virtual ~IGameBoard() = default;
  // Whether the point lies on this board.
  virtual bool IsValidPoint(CBasePoint point) = 0;
  // Whether the point holds a piece of this board's position; copies its fields into piece when given.
  virtual bool HasPieceAt(CBasePoint point, CBasePiece* piece = nullptr) = 0;
  // The points the last history step (undo, step back or forward) changed.
  virtual std::vector<PointCode>& GetChangedPoints() = 0;
};

// The live game board (the board registry's board of the current game type). The board registry
// installs the look-up; without one, or while it yields null, validity falls back to the 19 x 19 Go board.
using GameBoardLookup = IGameBoard* (*)();
void SetGameBoardLookup(GameBoardLookup lookup);
IGameBoard* LookUpGameBoard();

// Whether the point lies on the live game board (0..18 on both axes for Go).
bool IsValidGameBoardPoint(CBasePoint point);
