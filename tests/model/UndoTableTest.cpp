// Small games played step by step, with undo: after every step the whole state that the next move
// depends on (the position, the ko ban, the round and the side to move) is compared at once.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "model/GlobalState.h"

using namespace model_test;

namespace {

class UndoTable : public ModelTest {
 protected:
  // Stands before board, whose initialiser takes it, so it is constructed first and destroyed
  // last.
  CGoDiagram diagram;
  TestBoard board{diagram};
};

// The position over the extent of the start drawing, "#" on the banned point, then the round and the
// side to move (the side of the half-move after the newest one) and the stones each side has taken.
std::string State(CGoDiagram& diagram, const char* extent) {
  std::string drawing = Draw(diagram, extent);
  const size_t width = Rows(extent)[0].size();
  for (PointCode code : diagram.GetKoList()) {
    const CBasePoint point = CBasePoint::FromCode(code);
    // The column is tested against the drawing's width, so a ban to the right of it goes unmarked
    // instead of overwriting a newline or a point of the next row.
    if (static_cast<size_t>(point.GetX()) < width) {
      // A drawn row takes width + 1 characters with its newline: at width 5, the ban on (1,1) goes
      // to 1 * 6 + 1 = 7, the second point of the second row.
      drawing[static_cast<size_t>(point.GetY()) * (width + 1) + static_cast<size_t>(point.GetX())] = '#';
    }
  }
  // The key after the displayed one tells the side to move: with two seats, key 2 gives 3 % 2 = 1
  // and white, key 3 gives 4 % 2 = 0 and black.
  const bool whiteNext = (diagram.GetDisplayedKey() + 1) % g_nSeatCount == 1;
  return drawing + "round " + std::to_string(diagram.GetRound()) + (whiteNext ? " white" : " black") +
         ", taken " + std::to_string(diagram.GetPrisoners(0)) + " " + std::to_string(diagram.GetPrisoners(1));
}

std::string Normalised(const std::string& text) {
  std::string out;
  for (const std::string& row : Rows(text.c_str())) out += row + "\n";
  return out;
}

// "b 2 1" / "w 2 1" a stone, "b pass" / "w pass" a pass as the board receives it (not stored), "undo N".
void Act(CGoDiagram& diagram, TestBoard& board, const std::string& action) {
  // For "undo 1" the count lands in x, and for "w pass" the word does; y stays empty in both, so
  // it may be converted only on the stone path.
  std::istringstream in(action);
  std::string verb, x, y;
  in >> verb >> x >> y;
  if (verb == "undo") {
    // The count is in rounds of two half-moves, taken back from the newest one whichever side made
    // it: after b, w, b, "undo 1" leaves just the first b.
    diagram.UndoRounds(std::stoi(x), 0, 0, &board);
    return;
  }
  const SHORT colour = verb == "b" ? 0 : 1;
  if (x == "pass") {
    diagram.NoteUnstoredHalfMove(diagram.GetRound(), colour);
    // White, the last seat, closes the round, so its pass moves the count on here, while a black
    // pass leaves the round open. Stones need no such step in this function: after "w 4 3" the
    // table already expects round 2.
    if (colour == g_nSeatCount - 1) diagram.NextRound();
    return;
  }
  Play(diagram, board, colour, std::stoi(x), std::stoi(y));
}

struct Step {
  const char* action;
  // Null skips the comparison for a step that only prepares a later one; the action and the
  // invariant check still run.
  const char* state;
};

struct Game {
  const char* name;
  // Both the position placed before the first step and the extent that State draws, so the
  // expected drawings need the same rows and columns.
  const char* start;
  std::vector<Step> steps;
};

}  // namespace

TEST_F(UndoTable, EveryStepLeavesTheStateOfTheMovesThatRemain) {
  // Black at (2,1) fills the last liberty of the white stone on (1,1) and is left with that
  // emptied point as its own only liberty, hence the ban.
  const char* koStart = R"(
    . x o . .
    x o . o .
    . x o . .
    . . . . . )";
  // An undo of more rounds than were played changes nothing, as with "undo 4" after three rounds;
  // "undo 2" then leaves one. A pass counts as a half-move: after b, w, b, "w pass", "undo 1"
  // drops the pass and the second b, and round 2 is black's again. In the triple capture (1,2)
  // falls on one side of (2,2) and (3,2), (4,2) on the other, so 3 are taken and no "#" may
  // appear.
  const Game games[] = {
      {"undo back to just after a ko capture restores the ban",
       koStart,
       {{"b 2 1", R"(
          . x o . .
          x # x o .
          . x o . .
          . . . . .
          round 1 white, taken 1 0)"},
        {"w 4 3", R"(
          . x o . .
          x . x o .
          . x o . .
          . . . . o
          round 2 black, taken 1 0)"},
        {"b 4 2", nullptr},
        {"undo 1", R"(
          . x o . .
          x # x o .
          . x o . .
          . . . . .
          round 1 white, taken 1 0)"}}},
      {"undo of a round that ended in a ko capture lifts the ban",
       koStart,
       {{"b 4 3", nullptr},
        {"w 4 2", nullptr},
        {"b 0 3", nullptr},
        {"w 1 3", nullptr},
        {"b 2 1", R"(
          . x o . .
          x # x o .
          . x o . o
          x o . . x
          round 3 white, taken 1 0)"},
        {"undo 1", R"(
          . x o . .
          x o . o .
          . x o . o
          x . . . x
          round 2 white, taken 0 0)"}}},
      {"a pass leaves the ban, and undo counts it as a half-move",
       koStart,
       {{"b 4 3", nullptr},
        {"w 4 2", nullptr},
        {"b 2 1", nullptr},
        {"w pass", R"(
          . x o . .
          x # x o .
          . x o . o
          . . . . x
          round 3 black, taken 1 0)"},
        {"b 0 3", R"(
          . x o . .
          x . x o .
          . x o . o
          x . . . x
          round 3 white, taken 1 0)"},
        {"undo 1", R"(
          . x o . .
          x # x o .
          . x o . o
          . . . . x
          round 2 white, taken 1 0)"},
        {"undo 1", R"(
          . x o . .
          x o . o .
          . x o . .
          . . . . x
          round 1 white, taken 0 0)"}}},
      {"undo right after a pass takes back the pass and the stone before it",
       koStart,
       {{"b 4 3", nullptr},
        {"w 4 2", nullptr},
        {"b 4 0", nullptr},
        {"w pass", R"(
          . x o . x
          x o . o .
          . x o . o
          . . . . x
          round 3 black, taken 0 0)"},
        {"undo 1", R"(
          . x o . .
          x o . o .
          . x o . o
          . . . . x
          round 2 black, taken 0 0)"},
        {"b 3 0", R"(
          . x o x .
          x o . o .
          . x o . o
          . . . . x
          round 2 white, taken 0 0)"}}},
      {"a move taking one stone on one side and two on the other sets no ban",
       R"(
          . . . . . .
          . x o x x .
          x o . o o x
          . x o x x .
          . . . . . . )",
       {{"b 2 2", R"(
          . . . . . .
          . x o x x .
          x . x . . x
          . x o x x .
          . . . . . .
          round 1 white, taken 3 0)"},
        {"w pass", R"(
          . . . . . .
          . x o x x .
          x . x . . x
          . x o x x .
          . . . . . .
          round 2 black, taken 3 0)"}}},
      {"undo by two and by three rounds puts the captured stones back",
       R"(
          . o . . .
          o x o . .
          . . . . .
          . . . . . )",
       {{"b 4 0", nullptr},
        {"w 1 2", R"(
          . o . . x
          o . o . .
          . o . . .
          . . . . .
          round 2 black, taken 0 1)"},
        {"b 4 2", nullptr},
        {"w 4 1", nullptr},
        {"b 4 3", nullptr},
        {"w 0 3", R"(
          . o . . x
          o . o . o
          . o . . x
          o . . . x
          round 4 black, taken 0 1)"},
        {"undo 4", R"(
          . o . . x
          o . o . o
          . o . . x
          o . . . x
          round 4 black, taken 0 1)"},
        {"undo 2", R"(
          . o . . x
          o . o . .
          . o . . .
          . . . . .
          round 2 black, taken 0 1)"},
        {"b 3 3", nullptr},
        {"w 3 2", nullptr},
        {"undo 3", R"(
          . o . . x
          o . o . .
          . o . o .
          . . . x .
          round 3 black, taken 0 1)"},
        {"undo 2", R"(
          . o . . .
          o x o . .
          . . . . .
          . . . . .
          round 1 black, taken 0 0)"}}},
  };
  for (const Game& game : games) {
    SCOPED_TRACE(game.name);
    // One diagram serves all the games, so what the game before left in it must be cleared before
    // the new start is placed.
    diagram.Reset();
    Place(diagram, game.start);
    for (const Step& step : game.steps) {
      SCOPED_TRACE(step.action);
      Act(diagram, board, step.action);
      if (step.state) {
        EXPECT_EQ(Normalised(State(diagram, game.start)), Normalised(step.state));
      }
      EXPECT_TRUE(InvariantsHold(diagram));
    }
  }
}

TEST_F(UndoTable, SteppingBackAndForthRestoresTheBan) {
  const char* start = R"(
    . x o . .
    x o . o .
    . x o . . )";
  Place(diagram, start);
  Play(diagram, board, 0, 2, 1);  // ko capture: (1,1) banned
  Play(diagram, board, 1, 4, 2);  // lifts the ban
  // Asserted, since the ban seen after stepping back proves something only if it was gone here.
  ASSERT_TRUE(diagram.GetKoList().empty());
  // Stepping back shows an earlier half-move without dropping the later ones, which StepForward
  // and GoToHalfMove still reach below.
  diagram.StepBack(&board);
  EXPECT_EQ(diagram.GetKoList(), std::vector<PointCode>{CBasePoint(1, 1).GetCode()});
  diagram.StepBack(&board);
  EXPECT_TRUE(diagram.GetKoList().empty());
  EXPECT_POSITION(diagram, start);
  diagram.StepForward(&board);
  EXPECT_EQ(diagram.GetKoList(), std::vector<PointCode>{CBasePoint(1, 1).GetCode()});
  diagram.GoToHalfMove(3, &board);
  EXPECT_TRUE(diagram.GetKoList().empty());
}
