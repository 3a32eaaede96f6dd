/*
 * Builds a Go game record from a plain move list by playing it through the model's own diagram, so
 * that a stone is recorded only where the diagram permits it. MakeRecordFromMoveList sets the game
 * globals, resets the diagram, then checks, applies and stores move after move, with PlainBoard as
 * the board the diagram asks for. WriteRecordFile serializes a finished record to disk. The
 * globals and the diagram keep the last game's state afterwards.
 */
#include "tools/recordgen/RecordMaker.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "model/GameBoard.h"
#include "model/GlobalState.h"
#include "model/GoDiagram.h"
#include "model/Registries.h"
#include "platform/base/Cp936.h"
#include "platform/base/HostPath.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"

namespace {

// The board's own column letters: all nineteen, I included.
constexpr const char* kColumns = "ABCDEFGHIJKLMNOPQRS";

// Answers the diagram's questions about the board from the diagram itself, so no window is needed.
class PlainBoard : public IGameBoard {
 public:
  explicit PlainBoard(CBaseDiagram* diagram) : m_diagram(diagram) {}
  bool IsValidPoint(CBasePoint p) override { return IsValidGameBoardPoint(p); }
  bool HasPieceAt(CBasePoint p, CBasePiece* piece) override { return m_diagram->HasPieceAt(p, piece); }
  std::vector<PointCode>& GetChangedPoints() override { return m_changed; }

 private:
  // Borrowed, not owned; it must outlive this board.
  CBaseDiagram* m_diagram;
  std::vector<PointCode> m_changed;
};

// "Q16" → the point (column, row from the top); false when it is no point.
bool ParsePoint(const std::string& word, CBasePoint* point) {
  // Three characters at most also keep the row below 100, so the sum cannot overflow.
  if (word.size() < 2 || word.size() > 3) return false;
  const char* column = std::strchr(kColumns, std::toupper(static_cast<unsigned char>(word[0])));
  // strchr also matches the string's terminator, so a zero character would otherwise pass as a
  // column.
  if (!column || !*column) return false;
  int row = 0;
  for (size_t i = 1; i < word.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
    row = row * 10 + (word[i] - '0');
  }
  // Rows count from the bottom in the text and from the top in the point: Q16 becomes column 16,
  // row 3.
  if (row < 1 || row > 19) return false;
  *point = CBasePoint(static_cast<SHORT>(column - kColumns), static_cast<SHORT>(19 - row), 0);
  return true;
}

}  // namespace

// *record is assigned only on success, while the globals and the diagram change even on failure.
bool MakeRecordFromMoveList(const std::string& text, GameRecord* record, std::string* error) {
  g_nGameType = GAMETYPE_GO;
  g_nSeatCount = 2;
  g_nMoveStyle = 1;  // Go places new stones
  // The game type must be set before this call, since the cast accepts only a Go diagram.
  auto* diagram = dynamic_cast<CGoDiagram*>(GetDiagram());
  if (!diagram) return *error = "no Go position", false;
  diagram->Reset();
  PlainBoard board(diagram);

  GameRecord r;
  r.m_nSeatCount = 2;
  r.m_nUserId[0] = 1, r.m_nUserId[1] = 2;
  r.m_nOrder[0] = 0, r.m_nOrder[1] = 1;
  r.m_nFirstOrder = 0;
  r.m_nKomi = 7;
  r.m_nUndoLimit = 10;
  r.m_nBasicTime = 1800;
  r.m_nPeriodLength = 30;
  r.m_nPeriodCount = 3;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Cuts a comment anywhere in the line, so a player's name cannot contain '#'.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    if (word == "black" || word == "white") {
      std::string name;
      std::getline(words >> std::ws, name);
      r.m_strName[word == "black" ? 0 : 1] = Utf8ToCp936(name);
      continue;
    }
    if (word == "komi") {
      int komi = 0;
      words >> komi;
      r.m_nKomi = static_cast<SHORT>(komi);
      continue;
    }
    // The first word is already read, so the loop tests at its end; a line may hold several moves,
    // and the count runs on across lines.
    do {
      ++number;
      const SHORT colour = static_cast<SHORT>((number - 1) % 2);
      int seconds = 0;
      if (const size_t colon = word.find(':'); colon != std::string::npos) {
        // "Q16:25" gives 25 seconds; the number is read before the word is cut to "Q16".
        seconds = std::atoi(word.c_str() + colon + 1);
        word.resize(colon);
      }
      MoveRecord move{};
      move.m_nColor = colour;
      move.m_nPieceKind = 1;
      // Two moves share a round: moves 1 and 2 give 1, move 3 gives 2. Passes count as well.
      move.m_nRound = static_cast<SHORT>((number + 1) / 2);
      move.m_nSeconds = static_cast<SHORT>(seconds);
      if (word == "pass") {
        move.m_nKind = MOVEKIND_PASS;
        move.m_nFrom = move.m_nTo = NO_POINT;
      } else {
        CBasePoint point;
        if (!ParsePoint(word, &point)) return *error = "move " + std::to_string(number) + ": not a point: " + word, false;
        // Legality is judged against the position before the move, so this must precede
        // ApplyMoveRecord.
        if (diagram->HasPieceAt(point) || diagram->IsForbiddenMove(colour, point, &board))
          return *error = "move " + std::to_string(number) + " (" + word + ") is not allowed", false;
        move.m_nKind = MOVEKIND_MOVE;
        move.m_nFrom = move.m_nTo = point.GetCode();
        // Applied before it is stored, so anything the diagram writes into the move reaches the
        // record.
        diagram->ApplyMoveRecord(&move, &board);
      }
      r.m_Moves.push_back(move);
    } while (words >> word);
  }
  r.m_nMoveCount = static_cast<SHORT>(r.m_Moves.size());
  // An even number of moves leaves black, order 0, to play.
  r.m_nTurnOrder = static_cast<SHORT>(r.m_Moves.size() % 2);
  *record = std::move(r);
  return true;
}

bool WriteRecordFile(GameRecord& record, const std::string& path) {
  try {
    CFile file(FromHostPath(path), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    CArchive ar(&file, CArchive::store, 4096);
    record.Serialize(ar);
    // The archive closes first because its buffer still has to be flushed into the open file.
    ar.Close();
    file.Close();
    return true;
  } catch (const CException&) {
    return false;
  }
}
