// Captures, ko and suicide on the Go position, and where captures are counted.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "model/GlobalState.h"
#include "model/Registries.h"

using namespace model_test;

namespace {

class GoRules : public ModelTest {
 protected:
  // Declared before board, which is initialised from it: members are constructed in declaration
  // order, so swapping the two would hand board an unconstructed diagram.
  CGoDiagram diagram;
  TestBoard board{diagram};
};

CBasePoint At(int x, int y) { return CBasePoint(static_cast<SHORT>(x), static_cast<SHORT>(y)); }

}  // namespace

// Plays one stone into each drawn position and compares the board, the counters and the history.
// Where two groups fall at once, black at (2,0) fills the last liberty of the pair (0,0), (1,0) on
// its left and of the single stone (3,0) on its right, so one move takes 2 + 1 = 3 stones.
TEST_F(GoRules, CapturesGroupsLeftWithoutLiberties) {
  struct Case {
    const char* name;
    const char* before;
    SHORT colour;
    int x, y;
    const char* after;
    SHORT prisoners;
  } const cases[] = {
      {"one stone in the corner", R"(
        o x .
        . . . )",
       0, 0, 1, R"(
        . x .
        x . . )",
       1},
      {"white captures", R"(
        x o .
        . . . )",
       1, 0, 1, R"(
        . o .
        o . . )",
       1},
      {"a group of three", R"(
        o o o . .
        x x x . . )",
       0, 3, 0, R"(
        . . . x .
        x x x . . )",
       3},
      {"a group of two and a single stone at once", R"(
        o o . o x
        x x . x . )",
       0, 2, 0, R"(
        . . x . x
        x x . x . )",
       3},
      {"a group with a liberty left stays", R"(
        o o . . .
        x . . . . )",
       0, 2, 0, R"(
        o o x . .
        x . . . . )",
       0},
      {"an own group next to the stone is not taken", R"(
        x . . .
        o . . . )",
       0, 1, 0, R"(
        x x . .
        o . . . )",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the fixture's diagram, so the previous case's stones, counters and history
    // must go first. The key expected below holds for round 1 only.
    diagram.Reset();
    diagram.SetRound(1);
    Place(diagram, c.before);
    Play(diagram, board, c.colour, c.x, c.y);
    EXPECT_POSITION(diagram, c.after);
    EXPECT_EQ(diagram.GetPrisoners(c.colour), c.prisoners);
    EXPECT_EQ(diagram.GetPrisoners(static_cast<SHORT>(1 - c.colour)), 0);
    // Every captured stone is recorded under the mover's key, as captured and as removed.
    const MoveKey key = 2 + c.colour;
    // With two seats, round 1 gives black key 2 and white key 3. A move that takes nothing leaves
    // no entry, and at() throws for a missing key, so absence is read as 0.
    const size_t recorded = diagram.GetCapturedMap().count(key) ? diagram.GetCapturedMap().at(key).size() : 0;
    EXPECT_EQ(recorded, static_cast<size_t>(c.prisoners));
    // Taking a single stone is not enough for a ko. In the first case black's stone at (0,1) keeps
    // liberties at (1,1) and (0,2), so white could not take it back by playing on (0,0).
    EXPECT_TRUE(diagram.GetKoList().empty());
    EXPECT_TRUE(InvariantsHold(diagram));
  }
}

TEST_F(GoRules, KoIsSetHonouredAndCleared) {
  Place(diagram, R"(
    . x o .
    x o . o
    . x o . )");
  // Black's new stone has white on its other three sides, so its only liberty is (1,1), the point
  // it has just emptied. White could retake at once, which is what the ban prevents.
  Play(diagram, board, 0, 2, 1);  // takes the white stone at (1,1)
  EXPECT_POSITION(diagram, R"(
    . x o .
    x . x o
    . x o . )");
  EXPECT_EQ(diagram.GetKoList(), std::vector<PointCode>{At(1, 1).GetCode()});
  EXPECT_TRUE(diagram.IsForbiddenMove(1, At(1, 1), &board));
  EXPECT_TRUE(diagram.IsForbiddenMove(0, At(1, 1), &board));  // whatever the colour

  Play(diagram, board, 1, -1, -1);  // a pass places nothing and leaves the ban
  EXPECT_TRUE(diagram.IsForbiddenMove(1, At(1, 1), &board));
  Play(diagram, board, 0, 10, 10);  // any stone lifts it
  // All four neighbours of (1,1) are black. The answer is false only because the ban is gone and
  // white's stone would also capture (2,1); otherwise the move would be suicide.
  EXPECT_FALSE(diagram.IsForbiddenMove(1, At(1, 1), &board));

  // White retakes, and now the ban is on black's stone's point.
  Play(diagram, board, 1, 1, 1);
  EXPECT_EQ(diagram.GetPieceAt(At(2, 1)), nullptr);
  EXPECT_EQ(diagram.GetKoList(), std::vector<PointCode>{At(2, 1).GetCode()});
  EXPECT_EQ(diagram.GetPrisoners(0), 1);
  EXPECT_EQ(diagram.GetPrisoners(1), 1);

  diagram.Reset();
  EXPECT_TRUE(diagram.GetKoList().empty());
  EXPECT_EQ(diagram.GetPrisoners(0), 0);
  EXPECT_EQ(diagram.GetPrisoners(1), 0);
}

TEST_F(GoRules, TwoStonesCapturedAtOnceSetNoKo) {
  Place(diagram, R"(
    . o o x
    o x x .
    . . . . )");
  // The white pair (1,0), (2,0) loses its last liberty here, while the white stone at (0,1)
  // survives through (0,2).
  Play(diagram, board, 0, 0, 0);
  EXPECT_POSITION(diagram, R"(
    x . . x
    o x x .
    . . . . )");
  EXPECT_EQ(diagram.GetPrisoners(0), 2);
  EXPECT_TRUE(diagram.GetKoList().empty());
  // Neither move is suicide, since each of the two emptied points is a liberty of the other. White
  // at (1,0) may even take the black corner stone straight away.
  EXPECT_FALSE(diagram.IsForbiddenMove(1, At(1, 0), &board));
  EXPECT_FALSE(diagram.IsForbiddenMove(1, At(2, 0), &board));
}

TEST_F(GoRules, AMoveTakingMoreThanOneStoneInAllSetsNoKo) {
  // Black's stone takes two single white stones in two directions. Each alone would be a ko, but
  // the move captured two stones in all, so neither point is banned.
  Place(diagram, R"(
    . . . . .
    . x o x .
    x o . o x
    . x o x .
    . . . . . )");
  // The white stones above and below keep liberties at (2,0) and (2,4), so only (1,2) and (3,2)
  // come off. Counting stones per direction instead of per move would see two single captures.
  Play(diagram, board, 0, 2, 2);
  EXPECT_POSITION(diagram, R"(
    . . . . .
    . x o x .
    x . x . x
    . x o x .
    . . . . . )");
  EXPECT_EQ(diagram.GetPrisoners(0), 2);
  EXPECT_TRUE(diagram.GetKoList().empty());
}

// A stone with no empty neighbour is still allowed if it takes something or joins a group with
// another liberty. Black at (0,0) beside its own stone at (1,0) is fine while (2,0) is empty, and
// forbidden once white holds (2,0), because the group's last liberty would be the point being
// filled.
TEST_F(GoRules, SuicideIsForbiddenUnlessItCaptures) {
  struct Case {
    const char* name;
    const char* position;
    SHORT colour;
    int x, y;
    bool forbidden;
  } const cases[] = {
      {"an empty neighbour", R"(
        . o .
        o . .
        . o . )",
       0, 1, 1, false},
      {"surrounded, nothing captured", R"(
        . o .
        o . o
        . o . )",
       0, 1, 1, true},
      {"surrounded, a neighbour group loses its last liberty", R"(
        . o x
        o x . )",
       0, 0, 0, false},
      {"surrounded in the corner, nothing captured", R"(
        . o .
        o x . )",
       0, 0, 0, true},
      {"joins an own group that keeps a liberty", R"(
        . x .
        o o . )",
       0, 0, 0, false},
      {"fills the last liberty of an own group", R"(
        . x o
        o o . )",
       0, 0, 0, true},
      {"the same for white", R"(
        . o x
        x x . )",
       1, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    diagram.Reset();
    Place(diagram, c.position);
    EXPECT_EQ(diagram.IsForbiddenMove(c.colour, At(c.x, c.y), &board), c.forbidden);
  }
}

// Covers edges and corners too, where some neighbours lie off the board and must count neither as
// captured stones nor as a reason to forbid the move.
TEST_F(GoRules, NothingIsCapturedOnAnEmptyBoard) {
  for (int x = 0; x < 19; ++x) {
    for (int y = 0; y < 19; ++y) {
      EXPECT_FALSE(diagram.CapturesAny(0, At(x, y), &board));
      EXPECT_FALSE(diagram.IsForbiddenMove(1, At(x, y), &board));
    }
  }
}

TEST_F(GoRules, NeighboursFollowTheGameBoard) {
  CBasePoint point = At(18, 0);
  EXPECT_FALSE(diagram.StepToNeighbour(1, &point));  // off the 19 x 19 board
  point = At(5, 5);
  EXPECT_TRUE(diagram.StepToNeighbour(7, &point));  // no such direction: unchanged
  EXPECT_EQ(point.GetCode(), 505);

  // Once the board registry installs the live board, its validity rules.
  static CGoDiagram smallPosition;
  // Static storage lets the captureless lambda below name the board, and keeps the pointer it
  // returns valid after the test body ends.
  static struct SmallBoard : TestBoard {
    using TestBoard::TestBoard;
    bool IsValidPoint(CBasePoint p) override {
      return p.GetX() >= 0 && p.GetX() < 9 && p.GetY() >= 0 && p.GetY() < 9;
    }
  } small{smallPosition};
  SetGameBoardLookup([]() -> IGameBoard* { return &small; });
  point = At(8, 8);
  // The point is moved even when the result is false: (8,8) becomes (8,9), code 809. That point
  // exists on a 19 x 19 board, so the refusal comes from the installed 9 x 9 rule.
  EXPECT_FALSE(diagram.StepToNeighbour(3, &point));
  EXPECT_EQ(point.GetCode(), 809);
}

namespace {
CCaptureCounter g_playerTable;  // stands in for the player table's counters
}

TEST_F(GoRules, OnlyTheLivePositionCountsIntoThePlayerTable) {
  SetLiveCaptureSinkSource([]() -> ICaptureSink* { return &g_playerTable; });
  CBaseDiagram* live = GetDiagram();
  ASSERT_NE(live, nullptr);
  EXPECT_TRUE(live->IsLivePosition());
  TestBoard liveBoard(*live);
  CGoDiagram study;  // the study window's own position
  TestBoard studyBoard(study);
  const char* corner = R"(
    o x .
    . . . )";

  Place(*live, corner);
  Play(*live, liveBoard, 0, 0, 1);
  EXPECT_EQ(g_playerTable.GetPrisoners(0), 1);

  Place(study, corner);
  Play(study, studyBoard, 0, 0, 1);
  EXPECT_EQ(study.GetPrisoners(0), 1);
  EXPECT_EQ(g_playerTable.GetPrisoners(0), 1);
  study.Reset();
  EXPECT_EQ(g_playerTable.GetPrisoners(0), 1);  // the study's reset leaves the game's counters

  // White's move completes round 1; with black's move alone there would be no whole round for
  // UndoRounds to take back. The undo then subtracts the captured stone from the table.
  Play(*live, liveBoard, 1, 10, 10);
  live->UndoRounds(1, 0, 0, &liveBoard);
  EXPECT_EQ(g_playerTable.GetPrisoners(0), 0);

  // Without a player table the live position counts on its own.
  SetLiveCaptureSinkSource(nullptr);
  // The table already stands at 0 after the undo, so the 0 expected at the end shows that this new
  // capture went to the position's own counter.
  live->Reset();
  Place(*live, corner);
  Play(*live, liveBoard, 0, 0, 1);
  EXPECT_EQ(live->GetPrisoners(0), 1);
  EXPECT_EQ(g_playerTable.GetPrisoners(0), 0);
}

TEST(CaptureCounter, NeverGoesBelowZero) {
  CCaptureCounter counter;
  counter.AddPrisoners(0, 2);
  // 2 - 5 would be -3, but the count reads 0.
  counter.AddPrisoners(0, -5);
  counter.AddPrisoners(7, 3);  // any colour but 0 is white
  EXPECT_EQ(counter.GetPrisoners(0), 0);
  EXPECT_EQ(counter.GetPrisoners(1), 3);
}
