// Positions drawn as text for the model's tests: "x" black, "o" white, "." empty, one line per row
// from the top, spaces ignored. A drawing covers the top-left corner of the 19 x 19 board.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/BaseDiagram.h"
#include "model/GameBoard.h"
#include "model/GoDiagram.h"
#include "model/MoveEntry.h"

namespace model_test {

// A board window as the rules see it: the Go board over a given position.
class TestBoard : public IGameBoard {
 public:
  explicit TestBoard(CBaseDiagram& diagram) : m_diagram(diagram) {}
  bool IsValidPoint(CBasePoint point) override {
    return point.GetX() >= 0 && point.GetX() <= 18 && point.GetY() >= 0 && point.GetY() <= 18;
  }
  bool HasPieceAt(CBasePoint point, CBasePiece* piece) override {
    return IsValidPoint(point) && m_diagram.HasPieceAt(point, piece);
  }
  std::vector<PointCode>& GetChangedPoints() override { return changed; }

  std::vector<PointCode> changed;

 private:
  CBaseDiagram& m_diagram;
};

// Rows of the drawing, spaces removed and blank lines dropped.
std::vector<std::string> Rows(const char* drawing);

// Puts the drawn stones on the position outside its history (as a set-up does).
void Place(CBaseDiagram& diagram, const char* drawing);

// The position drawn over the extent of the given drawing, with a note of any stone outside it.
std::string Draw(const CBaseDiagram& diagram, const char* extentOf);

// Compares a position with a drawing; on failure prints both side by side.
::testing::AssertionResult PositionIs(const char* diagramExpr, const char* drawingExpr,
                                      const CBaseDiagram& diagram, const char* drawing);
#define EXPECT_POSITION(diagram, drawing) EXPECT_PRED_FORMAT2(::model_test::PositionIs, diagram, drawing)

// The owner map drawn over the whole board: "X" black, "O" white, "-" neutral, "?" no entry.
std::string DrawOwners(const CGoDiagram& diagram);

// Plays a stone (or a pass with x < 0) in the diagram's current round, as the board applies a move
// received, and advances the round after the last seat's move as the board does.
void Play(CBaseDiagram& diagram, IGameBoard& board, SHORT colour, int x, int y);

// Checks what must hold after every step: board and history point only to owned pieces, no piece
// stands on two points, every captured piece is also recorded as removed under the same key, the
// history holds no key beyond the last stored one.
::testing::AssertionResult InvariantsHold(const CBaseDiagram& diagram);

// Go rules in force for every model test: two seats, one-click placement, game type Go. Restores
// the start values and removes every installed hook afterwards.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace model_test
