// The position's history: storing and applying move records, undo by rounds, stepping.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "model/GlobalState.h"

using namespace model_test;

namespace {

class DiagramHistory : public ModelTest {
 protected:
  CGoDiagram diagram;
  TestBoard board{diagram};
};

MoveRecord Record(SHORT kind, SHORT colour, PointCode from, PointCode to, SHORT round, SHORT seconds = 0) {
  MoveRecord record;
  record.m_nKind = kind;
  record.m_nColor = colour;
  record.m_nPieceKind = 1;
  record.m_nFrom = from;
  record.m_nTo = to;
  record.m_nSeconds = seconds;
  record.m_nRound = round;
  return record;
}

}  // namespace

TEST_F(DiagramHistory, FirstStoneIsStoredUnderKeyTwo) {
  const MoveRecord record = Record(MOVEKIND_MOVE, 0, 303, 303, 1, 12);
  diagram.ApplyMoveRecord(&record, &board);
  const CBasePiece* stone = diagram.GetPieceAt(CBasePoint(3, 3));
  ASSERT_NE(stone, nullptr);
  EXPECT_EQ(stone->GetSequence(), 1);
  EXPECT_EQ(stone->GetColor(), 0);
  ASSERT_EQ(diagram.GetAddedMap().count(2), 1u);
  EXPECT_EQ(diagram.GetAddedMap().at(2).at(303), stone);
  ASSERT_EQ(diagram.GetMoveMap().size(), 1u);
  EXPECT_EQ(diagram.GetMoveMap().at(2), (MoveEntry{MOVEKIND_MOVE, 303, 303, 0, 1, 1, 12}));
  EXPECT_EQ(diagram.GetLastKey(), 2);
  EXPECT_EQ(diagram.GetDisplayedKey(), 2);

  // Sequences follow the key: white's first stone is 2, black's second 3.
  Play(diagram, board, 1, 4, 4);
  Play(diagram, board, 0, 5, 5);
  EXPECT_EQ(diagram.GetPieceAt(CBasePoint(4, 4))->GetSequence(), 2);
  EXPECT_EQ(diagram.GetPieceAt(CBasePoint(5, 5))->GetSequence(), 3);
  EXPECT_TRUE(InvariantsHold(diagram));
}

TEST_F(DiagramHistory, PassesAndRecordsNotToBeStored) {
  // A pass and a record with a negative point are stored but place nothing; a record of kind -1 is
  // applied without being stored.
  const MoveRecord pass = Record(MOVEKIND_PASS, 0, NO_POINT, NO_POINT, 1);
  const MoveRecord negative = Record(MOVEKIND_MOVE, 1, 303, NO_POINT, 1);
  const MoveRecord unstored = Record(MOVEKIND_SKIP, 0, 404, 404, 2);
  diagram.ApplyMoveRecord(&pass, &board);
  diagram.ApplyMoveRecord(&negative, &board);
  EXPECT_TRUE(diagram.GetBoardMap().empty());
  diagram.ApplyMoveRecord(&unstored, &board);
  EXPECT_EQ(diagram.GetBoardMap().size(), 1u);
  EXPECT_EQ(diagram.GetMoveMap().size(), 2u);
  EXPECT_EQ(diagram.GetLastKey(), 3);
}

TEST_F(DiagramHistory, PlacementOnAnOccupiedPointChangesNothing) {
  // White's record names (1,0), which black holds. The record is stored, but black's stone is not
  // recorded as white's (undoing white's move would remove it), and the black corner stone, whose
  // only link to a liberty runs through (1,0), is not captured.
  const char* before = R"(
    x x . .
    o . . .
    . . . . )";
  Place(diagram, before);
  Play(diagram, board, 0, 3, 2);
  const PointCode occupied = CBasePoint(1, 0).GetCode();
  const MoveRecord onto = Record(MOVEKIND_MOVE, 1, occupied, occupied, 1);
  diagram.ApplyMoveRecord(&onto, &board);
  diagram.NextRound();
  EXPECT_EQ(diagram.GetMoveMap().count(3), 1u);
  EXPECT_EQ(diagram.GetAddedMap().count(3), 0u);
  EXPECT_EQ(diagram.GetPrisoners(1), 0);
  EXPECT_POSITION(diagram, R"(
    x x . .
    o . . .
    . . . x )");

  diagram.UndoRounds(1, 0, 0, &board);
  EXPECT_POSITION(diagram, before);
  EXPECT_TRUE(InvariantsHold(diagram));
}

TEST_F(DiagramHistory, UndoRoundsTakesBackWholeRounds) {
  Play(diagram, board, 0, 3, 3);
  diagram.UndoRounds(1, 0, 0, &board);  // round 1: nothing to take back yet
  EXPECT_EQ(diagram.GetBoardMap().size(), 1u);
  Play(diagram, board, 1, 15, 15);
  ASSERT_EQ(diagram.GetRound(), 2);
  const CBasePiece* black = diagram.GetPieceAt(CBasePoint(3, 3));

  diagram.UndoRounds(2, 0, 0, &board);   // more rounds than played
  diagram.UndoRounds(-1, 0, 0, &board);  // a negative count must not raise the round
  EXPECT_EQ(diagram.GetBoardMap().size(), 2u);
  EXPECT_EQ(diagram.GetRound(), 2);

  diagram.UndoRounds(1, 0, 0, &board);
  EXPECT_TRUE(diagram.GetBoardMap().empty());
  EXPECT_TRUE(diagram.GetMoveMap().empty());
  EXPECT_TRUE(diagram.GetAddedMap().empty());
  EXPECT_TRUE(diagram.IsOwned(black));
  EXPECT_EQ(diagram.GetOwnedCount(), 2u);
  EXPECT_EQ(diagram.GetRound(), 1);
  EXPECT_EQ(diagram.GetDisplayedKey(), 1);
  // The changed-point list holds the last half-move taken back (black's).
  EXPECT_EQ(board.changed, std::vector<PointCode>{303});
  EXPECT_TRUE(InvariantsHold(diagram));
}

TEST_F(DiagramHistory, UndoOfACaptureRestoresStonesAndCounter) {
  const char* before = R"(
    . o o x .
    . x x . .
    . . . . . )";
  Place(diagram, before);
  Play(diagram, board, 0, 0, 0);  // takes both white stones
  EXPECT_EQ(diagram.GetPrisoners(0), 2);
  Play(diagram, board, 1, 4, 4);
  EXPECT_POSITION(diagram, R"(
    x . . x .
    . x x . .
    . . . . .
    . . . . .
    . . . . o )");

  diagram.UndoRounds(1, 0, 0, &board);
  EXPECT_POSITION(diagram, before);
  EXPECT_EQ(diagram.GetPrisoners(0), 0);
  EXPECT_TRUE(diagram.GetCapturedMap().empty());
  EXPECT_TRUE(diagram.GetRemovedMap().empty());
  EXPECT_TRUE(InvariantsHold(diagram));
}

TEST_F(DiagramHistory, WithoutSeatsUndoAndSteppingDoNothing) {
  Play(diagram, board, 0, 3, 3);
  Play(diagram, board, 1, 4, 4);
  Play(diagram, board, 0, 5, 5);
  g_nSeatCount = 0;
  diagram.UndoRounds(1, 0, 0, &board);
  diagram.StepBack(&board);
  diagram.StepForward(&board);
  diagram.GoToHalfMove(2, &board);
  EXPECT_EQ(diagram.GetBoardMap().size(), 3u);
  EXPECT_EQ(diagram.GetRound(), 2);
  EXPECT_EQ(diagram.GetDisplayedKey(), 4);
}

TEST_F(DiagramHistory, SteppingWalksThroughCapturesAndBack) {
  const char* start = R"(
    . o . .
    o x o .
    . . . .
    . . . . )";
  Place(diagram, start);
  Play(diagram, board, 0, 3, 3);
  Play(diagram, board, 1, 1, 2);  // captures the black stone at (1,1)
  Play(diagram, board, 0, 2, 3);
  const char* end = R"(
    . o . .
    o . o .
    . o . .
    . . x x )";
  EXPECT_POSITION(diagram, end);
  ASSERT_EQ(diagram.GetLastKey(), 4);

  diagram.StepBack(&board);
  diagram.StepBack(&board);
  EXPECT_POSITION(diagram, R"(
    . o . .
    o x o .
    . . . .
    . . . x )");
  EXPECT_EQ(diagram.GetDisplayedKey(), 2);
  EXPECT_EQ(board.changed, (std::vector<PointCode>{102, 101, 101}));  // added, removed, captured

  diagram.StepForward(&board);
  EXPECT_POSITION(diagram, R"(
    . o . .
    o . o .
    . o . .
    . . . x )");
  EXPECT_EQ(diagram.GetRound(), 1);  // key 3 / 2 seats

  diagram.GoToHalfMove(1, &board);
  EXPECT_POSITION(diagram, start);
  diagram.GoToHalfMove(4, &board);
  EXPECT_POSITION(diagram, end);
  EXPECT_EQ(diagram.GetRound(), 2);

  // Keys beyond either end of the history end the walk at that end instead of looping.
  diagram.GoToHalfMove(40, &board);
  EXPECT_EQ(diagram.GetDisplayedKey(), 4);
  diagram.GoToHalfMove(-7, &board);
  EXPECT_EQ(diagram.GetDisplayedKey(), 1);
  EXPECT_POSITION(diagram, start);
  EXPECT_TRUE(InvariantsHold(diagram));
}

TEST_F(DiagramHistory, ResetEmptiesEverything) {
  Place(diagram, "o x");
  Play(diagram, board, 0, 0, 1);  // captures the white corner stone
  Play(diagram, board, 1, 5, 5);
  diagram.Reset();
  EXPECT_TRUE(diagram.GetBoardMap().empty());
  EXPECT_TRUE(diagram.GetMoveMap().empty());
  EXPECT_TRUE(diagram.GetAddedMap().empty());
  EXPECT_TRUE(diagram.GetCapturedMap().empty());
  EXPECT_EQ(diagram.GetOwnedCount(), 0u);
  EXPECT_EQ(diagram.GetRound(), 1);
  EXPECT_EQ(diagram.GetPrisoners(0), 0);
}

TEST_F(DiagramHistory, MovingStyleCapturesByRank) {
  g_nMoveStyle = 0;
  diagram.PutPieceAt(CBasePoint(0, 0), std::make_unique<CGoPiece>(2, 0, 1));
  diagram.PutPieceAt(CBasePoint(1, 0), std::make_unique<CGoPiece>(1, 1, 1));
  diagram.PutPieceAt(CBasePoint(5, 0), std::make_unique<CGoPiece>(1, 0, 1));
  diagram.PutPieceAt(CBasePoint(6, 0), std::make_unique<CGoPiece>(1, 1, 1));
  // The higher rank takes the point; equal ranks of both colours remove each other.
  MoveRecord take = Record(MOVEKIND_MOVE, 0, 0, 100, 1);
  MoveRecord trade = Record(MOVEKIND_MOVE, 0, 500, 600, 2);
  diagram.ApplyMoveRecord(&take, &board);
  diagram.ApplyMoveRecord(&trade, &board);
  EXPECT_POSITION(diagram, ". x . . . . .");
  EXPECT_EQ(diagram.GetPieceAt(CBasePoint(1, 0))->GetKind(), 2);
  EXPECT_TRUE(InvariantsHold(diagram));
}

TEST_F(DiagramHistory, ReplayRebuildsThePositionFromTheStoredEntries) {
  Place(diagram, "o");
  Play(diagram, board, 0, 1, 0);
  Play(diagram, board, 1, -1, -1);
  Play(diagram, board, 0, 0, 1);  // takes the corner stone
  const CBaseDiagram::MoveMap entries = diagram.GetMoveMap();
  const char* end = R"(
    . x
    x . )";
  EXPECT_POSITION(diagram, end);

  diagram.ClearPosition();
  Place(diagram, "o");
  diagram.SetRound(1);
  diagram.ReplayRecords(&board);
  EXPECT_POSITION(diagram, end);
  EXPECT_EQ(diagram.GetMoveMap(), entries);  // the pass is still a pass
  EXPECT_TRUE(InvariantsHold(diagram));
}

TEST_F(DiagramHistory, WithoutAPieceFactoryAMoveIsStoredButPutsNothingDown) {
  // Another game type has no piece factory. The record is still stored, but no stone is made, and
  // nothing is captured around the empty point (the white corner stone's last liberty is the point).
  Place(diagram, R"(
    o x
    . . )");
  const size_t owned = diagram.GetOwnedCount();
  g_nGameType = 5;
  Play(diagram, board, 0, 0, 1);
  diagram.CreatePieceAt(CBasePoint(5, 5), 0, 0, 1);
  EXPECT_POSITION(diagram, R"(
    o x
    . . )");
  EXPECT_EQ(diagram.GetOwnedCount(), owned);
  EXPECT_EQ(diagram.GetMoveMap().count(2), 1u);
  EXPECT_TRUE(diagram.GetAddedMap().empty());
  EXPECT_TRUE(diagram.GetCapturedMap().empty());
  EXPECT_EQ(diagram.GetPrisoners(0), 0);
}

TEST_F(DiagramHistory, UndoingARoundOfPassesDropsOnlyItsRecords) {
  Play(diagram, board, 0, 3, 3);
  Play(diagram, board, 1, 4, 4);
  Play(diagram, board, 0, -1, -1);
  Play(diagram, board, 1, -1, -1);
  ASSERT_EQ(diagram.GetRound(), 3);
  diagram.UndoRounds(1, 0, 0, &board);
  EXPECT_EQ(diagram.GetRound(), 2);
  EXPECT_EQ(diagram.GetBoardMap().size(), 2u);
  EXPECT_EQ(diagram.GetMoveMap().size(), 2u);
  EXPECT_EQ(diagram.GetDisplayedKey(), 3);
  EXPECT_TRUE(board.changed.empty());
  // The next undo takes back the stones.
  diagram.UndoRounds(1, 0, 0, &board);
  EXPECT_TRUE(diagram.GetBoardMap().empty());
  EXPECT_EQ(diagram.GetDisplayedKey(), 1);
  EXPECT_TRUE(InvariantsHold(diagram));
}
