// Territory judgement on finished positions, with the expected owner of every point:
// "X" black, "O" white, "-" neutral, "?" no entry.
#include <gtest/gtest.h>

#include "BoardFixture.h"

using namespace model_test;

namespace {

class Territory : public ModelTest {
 protected:
  // Must stay ahead of board, which is initialised from it.
  CGoDiagram diagram;
  TestBoard board{diagram};
};

// Brings an indented drawing into the form DrawOwners returns: the rows without indentation, each
// ended by a newline, so that the two strings can be compared directly.
std::string Owners(const char* drawing) {
  std::string out;
  for (const std::string& row : Rows(drawing)) out += row + "\n";
  return out;
}

}  // namespace

// Judges each drawn position and compares the owner of all 361 points, stones included. A dead
// stone goes to the side around it: in the first case the white stone at (2,2) reads X and the
// black one at (12,12) reads O. In the third case there is no white wall, so black gets both sides
// of its own wall as well as the lone stone at (3,3). In the last case the white group has eyes at
// (2,2) and (4,2), and even the black wall ends up as O.
TEST_F(Territory, FinishedPositions) {
  struct Case {
    const char* name;
    const char* position;
    const char* owners;
  } const cases[] = {
      {"a corner enclosed by black, a dead stone on each side",
       R"(
    . . . . . . x o . . . . . . . . . . .
    . . . . . . x o . . . . . . . . . . .
    . . o . . x x o . . . . . . . . . . .
    . . . . . x o o . . . . . . . . . . .
    . . . x x x o . . . . . . . . . . . .
    x x x x o o o . . . . . . . . . . . .
    o o o o o . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . . . . . .
    . . . . . . . . . . . . x . . . . . .
    . . . . . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . . . . . .)",
       R"(
    XXXXXXXOOOOOOOOOOOO
    XXXXXXXOOOOOOOOOOOO
    XXXXXXXOOOOOOOOOOOO
    XXXXXXOOOOOOOOOOOOO
    XXXXXXOOOOOOOOOOOOO
    XXXXOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO)"},
      {"two walls side by side, a dead stone on each side",
       R"(
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . o . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . x . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .
    . . . . . . . . x o . . . . . . . . .)",
       R"(
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO
    XXXXXXXXXOOOOOOOOOO)"},
      {"a black wall from edge to edge, a lone white stone on one side",
       R"(
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . o . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .
    . . . . . . . . . x . . . . . . . . .)",
       R"(
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX
    XXXXXXXXXXXXXXXXXXX)"},
      {"an open column between the walls",
       R"(
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .
    . . . . . . . . x . o . . . . . . . .)",
       R"(
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO
    XXXXXXXXXXOOOOOOOOO)"},
      {"a living white group inside black's side",
       R"(
    . . . . . . . . . x o . . . . . . . .
    . o o o o o . . . x o . . . . . . . .
    . o . o . o . . . x o . . . . . . . .
    . o o o o o . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .
    . . . . . . . . . x o . . . . . . . .)",
       R"(
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO
    OOOOOOOOOOOOOOOOOOO)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's stones, because Place only adds to the shared diagram.
    diagram.Reset();
    Place(diagram, c.position);
    // The owners are computed only on request, so this has to come after the stones are down and
    // before the owner map is read.
    diagram.JudgeTerritory();
    // Both strings hold one board row per line, so on a mismatch the failure output points to the
    // rows that differ.
    EXPECT_EQ(DrawOwners(diagram), Owners(c.owners));
  }
}

// Two notes on the cases above, both what the passes give and what the other client computes:
// the open column between the walls goes to black (the last trial join of that neutral region is
// with white's side, which black then encloses); and the region of black's side that holds a living
// white group ends with the owner of its last successful trial join, white's.

TEST_F(Territory, EmptyBoardAndASingleStone) {
  // With no stone on the board there is nobody to own a point, so the map stays empty instead of
  // holding 361 neutral entries.
  diagram.JudgeTerritory();
  EXPECT_TRUE(diagram.GetOwnerMap().empty());

  // A drawing may be smaller than the board; the points it leaves out stay empty. This one puts a
  // single black stone at (1,1).
  Place(diagram, R"(
    . . .
    . x . )");
  diagram.JudgeTerritory();
  // 19 * 19 = 361, the 360 empty points and the stone itself. The size is asserted before the loop
  // below, which would pass without checking anything on an empty map.
  ASSERT_EQ(diagram.GetOwnerMap().size(), 361u);
  // One stone cannot cut the board, so the empty points all connect into a single region.
  ASSERT_EQ(diagram.GetRegionMap().size(), 1u);
  for (const auto& [code, owner] : diagram.GetOwnerMap()) EXPECT_EQ(owner, 0) << code;
}

TEST_F(Territory, APlacedStoneDiscardsTheJudgement) {
  Place(diagram, "x");
  diagram.JudgeTerritory();
  // Makes sure there is a judgement to lose; otherwise the two checks after the move would hold
  // even if nothing had been discarded.
  ASSERT_FALSE(diagram.GetOwnerMap().empty());
  // The stone lands far from the corner and captures nothing, so it is the placement itself that
  // empties both maps. JudgeTerritory has to be called again before owners are read after a move.
  Play(diagram, board, 1, 10, 10);
  EXPECT_TRUE(diagram.GetOwnerMap().empty());
  EXPECT_TRUE(diagram.GetRegionMap().empty());
}

TEST_F(Territory, ANeutralRegionWithNoDecidedNeighbourStaysNeutral) {
  // Two stones without liberties, one in each corner, each touching the other colour's stones: the
  // one region (every empty point with the four stones that touch them) is enclosed for neither
  // colour, no other region exists to join, and its outside neighbours lie in no decided region.
  const struct {
    // The second corner is the first one mirrored through the centre with the colours swapped:
    // black at (0,0) shut in by white, white at (18,18) shut in by black. Neither colour has an
    // advantage that could decide the region.
    int x, y;
    SHORT colour;
  } stones[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {18, 18, 1}, {17, 18, 0}, {18, 17, 0}};
  for (const auto& s : stones) {
    // CreatePieceAt puts the stone down without working out captures. Played as moves, white's
    // second stone at (0,1) would take the black corner stone, and the position under test could
    // not arise.
    diagram.CreatePieceAt(CBasePoint(static_cast<SHORT>(s.x), static_cast<SHORT>(s.y)), 1, s.colour, 1);
  }
  diagram.JudgeTerritory();
  ASSERT_EQ(diagram.GetRegionMap().size(), 1u);
  // Each of the 19 rows takes 20 characters, 19 points and a newline, so point (x,y) sits at index
  // y * 20 + x, and index y * 20 + 19 is the line end. (18,18) is therefore at 378.
  std::string expected(19 * 20, '-');
  for (int y = 0; y < 19; ++y) expected[y * 20 + 19] = '\n';
  expected[0] = '?';             // (0,0): its chain touches no empty point
  expected[18 * 20 + 18] = '?';  // (18,18) likewise
  // Of the 361 points, 355 are empty and 4 are stones touching them, which makes 359 neutral
  // entries. The two shut-in corner stones have no entry at all, so code reading the owner map
  // must not assume that each point on the board is present.
  EXPECT_EQ(DrawOwners(diagram), expected);
}
