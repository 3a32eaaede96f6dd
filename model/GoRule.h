// Yes/no questions about moves, answered per game type, and the factory that makes the rule objects.
#pragma once

#include <memory>

#include "model/BasePoint.h"
#include "model/GameBoard.h"
#include "model/MoveEntry.h"

class CBaseDiagram;

class CBaseRule {
 public:
  virtual ~CBaseRule() = default;
  // May this move record be played or sent.
  virtual bool CheckMoveRecord(const MoveRecord* record, IGameBoard* board, int flag) = 0;
  // May the side of colour move or place from one point to another (two-click style).
  virtual bool IsMoveAllowed(SHORT colour, CBasePoint from, CBasePoint to, IGameBoard* board, int flag) = 0;
  // Does this move record decide the game.
  virtual bool IsWinningMoveRecord(const MoveRecord* record, IGameBoard* board) = 0;
  // The same question for a move given by points.
  virtual bool IsWinningMove(SHORT colour, CBasePoint from, CBasePoint to, IGameBoard* board) = 0;
};

// In Go the legality of a move is the board's and the position's business (occupied point, ko,
// suicide); the rule object allows everything and never sees a winning move.
class CGoRule : public CBaseRule {
 public:
  bool CheckMoveRecord(const MoveRecord*, IGameBoard*, int) override { return true; }
  bool IsMoveAllowed(SHORT, CBasePoint, CBasePoint, IGameBoard*, int) override { return true; }
  bool IsWinningMoveRecord(const MoveRecord*, IGameBoard*) override { return false; }
  bool IsWinningMove(SHORT, CBasePoint, CBasePoint, IGameBoard*) override { return false; }
};

class CBaseRuleFactory {
 public:
  // A new rule object for one question, owned by the caller; null when memory runs out.
  virtual std::unique_ptr<CBaseRule> CreateRule(CBasePoint point, CBaseDiagram* diagram) = 0;
  virtual ~CBaseRuleFactory() = default;
};

class CGoRuleFactory : public CBaseRuleFactory {
 public:
  std::unique_ptr<CBaseRule> CreateRule(CBasePoint point, CBaseDiagram* diagram) override;
};
