/*
 * Turns text drawings into board positions and back, so that model tests can set up, play and
 * compare positions as plain text. Rows normalises a drawing first; the index of a row and of a
 * character in it then serve as y and x in both Place and Draw. PositionIs draws the diagram over
 * the extent of the expected drawing and compares the two strings. Play instead sends a move
 * record through the diagram, and relies on the seat count that ModelTest::SetUp puts in force.
 */
#include "BoardFixture.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "model/GlobalState.h"
#include "model/PieceNames.h"
#include "model/Registries.h"

namespace model_test {

// Only blanks and tabs are stripped, so a drawing may be indented freely: "\n  x .\n  o x\n" gives
// "x." and "ox".
std::vector<std::string> Rows(const char* drawing) {
  std::vector<std::string> rows;
  std::istringstream in(drawing);
  std::string line;
  while (std::getline(in, line)) {
    std::string row;
    for (char c : line) {
      if (c != ' ' && c != '\t') row += c;
    }
    // A dropped line does not count towards y, so the rows below it move up. An empty board row
    // has to be drawn with dots.
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

void Place(CBaseDiagram& diagram, const char* drawing) {
  const std::vector<std::string> rows = Rows(drawing);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      // Other characters leave their point untouched; stones already on the diagram are not
      // cleared.
      if (c == 'x' || c == 'o') {
        diagram.CreatePieceAt(CBasePoint(static_cast<SHORT>(x), static_cast<SHORT>(y)), 1, c == 'x' ? 0 : 1,
                              1);
      }
    }
  }
}

std::string Draw(const CBaseDiagram& diagram, const char* extentOf) {
  const std::vector<std::string> rows = Rows(extentOf);
  const size_t height = rows.size();
  // The first row alone sets the width, so all rows of a drawing must be equally long. A longer
  // second row could never match, as Draw would print it cut to the first one's width.
  const size_t width = height ? rows[0].size() : 0;
  std::string out;
  for (size_t y = 0; y < height; ++y) {
    for (size_t x = 0; x < width; ++x) {
      const CBasePiece* piece = diagram.GetPieceAt(CBasePoint(static_cast<SHORT>(x), static_cast<SHORT>(y)));
      out += !piece ? '.' : piece->GetColor() == 0 ? 'x' : 'o';
    }
    out += '\n';
  }
  // A second pass over the board map finds stones beyond the drawn extent. The added note makes
  // the text differ, so PositionIs fails on a stray stone even when the drawn part matches.
  for (const auto& [code, piece] : diagram.GetBoardMap()) {
    const CBasePoint point = CBasePoint::FromCode(code);
    // The cast turns a negative coordinate into a huge number, so it is reported too.
    if (static_cast<size_t>(point.GetX()) >= width || static_cast<size_t>(point.GetY()) >= height) {
      out += "stone outside the drawing at " + std::to_string(code) + "\n";
    }
  }
  return out;
}

::testing::AssertionResult PositionIs(const char* diagramExpr, const char*, const CBaseDiagram& diagram,
                                      const char* drawing) {
  std::string expected;
  for (const std::string& row : Rows(drawing)) expected += row + "\n";
  const std::string actual = Draw(diagram, drawing);
  if (actual == expected) return ::testing::AssertionSuccess();
  const std::vector<std::string> left = Rows(actual.c_str()), right = Rows(expected.c_str());
  std::string text = std::string(diagramExpr) + " differs (actual | expected):\n";
  for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const std::string l = i < left.size() ? left[i] : "", r = i < right.size() ? right[i] : "";
    // Pads the left column to 22 characters: a full 19-point row gets 3 spaces. Longer lines, such
    // as a stray-stone note, get one.
    text += "  " + l + std::string(l.size() < 22 ? 22 - l.size() : 1, ' ') + "| " + r + "\n";
  }
  return ::testing::AssertionFailure() << text;
}

std::string DrawOwners(const CGoDiagram& diagram) {
  std::string out;
  for (SHORT y = 0; y < 19; ++y) {
    for (SHORT x = 0; x < 19; ++x) {
      // A missing entry is kept apart from a neutral one; any owner other than 0 or 1 prints as
      // "-".
      auto it = diagram.GetOwnerMap().find(CBasePoint(x, y).GetCode());
      out += it == diagram.GetOwnerMap().end() ? '?' : it->second == 0 ? 'X' : it->second == 1 ? 'O' : '-';
    }
    out += '\n';
  }
  return out;
}

void Play(CBaseDiagram& diagram, IGameBoard& board, SHORT colour, int x, int y) {
  MoveRecord record;
  record.m_nKind = x < 0 ? MOVEKIND_PASS : MOVEKIND_MOVE;
  record.m_nColor = colour;
  record.m_nPieceKind = 1;
  // A placed stone has no origin, so both ends hold the same point; a pass holds NO_POINT in both,
  // and y is ignored.
  record.m_nFrom = record.m_nTo =
      x < 0 ? NO_POINT : CBasePoint(static_cast<SHORT>(x), static_cast<SHORT>(y)).GetCode();
  record.m_nRound = diagram.GetRound();
  diagram.ApplyMoveRecord(&record, &board);
  // With two seats only colour 1 closes the round. Black and then white share a round, while two
  // black moves in a row stay in the same one. The record above must take its round before this
  // step.
  if (colour == g_nSeatCount - 1) diagram.NextRound();
}

::testing::AssertionResult InvariantsHold(const CBaseDiagram& diagram) {
  std::set<const CBasePiece*> onBoard;
  for (const auto& [code, piece] : diagram.GetBoardMap()) {
    if (!diagram.IsOwned(piece)) return ::testing::AssertionFailure() << "unowned piece on " << code;
    // insert reports false when the same pointer was already met on another point.
    if (!onBoard.insert(piece).second)
      return ::testing::AssertionFailure() << "piece on two points, one " << code;
  }
  for (const auto* history : {&diagram.GetAddedMap(), &diagram.GetRemovedMap(), &diagram.GetCapturedMap()}) {
    for (const auto& [key, pieces] : *history) {
      if (key > diagram.GetLastKey())
        return ::testing::AssertionFailure() << "history beyond last key at " << key;
      for (const auto& [code, piece] : pieces) {
        if (!diagram.IsOwned(piece))
          return ::testing::AssertionFailure() << "unowned piece in history " << key;
      }
    }
  }
  for (const auto& [key, pieces] : diagram.GetCapturedMap()) {
    auto removed = diagram.GetRemovedMap().find(key);
    for (const auto& [code, piece] : pieces) {
      // The removed entry must agree in key, point and piece pointer. The order of the tests
      // matters: at() is reached only once the key and the point are known to exist.
      if (removed == diagram.GetRemovedMap().end() || !removed->second.count(code) ||
          removed->second.at(code) != piece) {
        return ::testing::AssertionFailure() << "captured but not removed: key " << key << " point " << code;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

void ModelTest::SetUp() {
  g_nGameType = GAMETYPE_GO;
  g_nSeatCount = 2;
  g_nMoveStyle = 1;
}

// Runs even after a fatal failure in the test body, so registries, hooks and globals do not carry
// over into the next test.
void ModelTest::TearDown() {
  DestroyDiagramRegistry();
  DestroyPieceFactoryRegistry();
  DestroyRuleFactoryRegistry();
  SetLiveCaptureSinkSource(nullptr);
  SetGameBoardLookup(nullptr);
  SetPieceNameLookup(nullptr);
  g_nGameType = -1;
  g_nSeatCount = 0;
  g_nMoveStyle = 0;
}

}  // namespace model_test
