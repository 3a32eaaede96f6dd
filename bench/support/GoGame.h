// A legal Go game for the benchmarks: the board the rules ask, and a fixed game of any length played
// close to the previous move, so that fights and captures happen.
#pragma once

#include <algorithm>
#include <vector>

#include "model/GlobalState.h"
#include "model/GoDiagram.h"

namespace bench {

// The Go board over a position, as the rules ask it.
class BenchBoard : public IGameBoard {
 public:
  explicit BenchBoard(CBaseDiagram& diagram) : m_diagram(diagram) {}
  bool IsValidPoint(CBasePoint p) override {
    return p.GetX() >= 0 && p.GetX() <= 18 && p.GetY() >= 0 && p.GetY() <= 18;
  }
  bool HasPieceAt(CBasePoint p, CBasePiece* piece) override {
    return IsValidPoint(p) && m_diagram.HasPieceAt(p, piece);
  }
  std::vector<PointCode>& GetChangedPoints() override { return m_changed; }

 private:
  CBaseDiagram& m_diagram;
  std::vector<PointCode> m_changed;
};

inline void UseGoRules() {
  g_nGameType = GAMETYPE_GO;
  g_nSeatCount = 2;
  g_nMoveStyle = 1;
}

inline MoveRecord Move(SHORT colour, SHORT round, PointCode code) {
  MoveRecord record;
  record.m_nKind = MOVEKIND_MOVE;
  record.m_nColor = colour;
  record.m_nPieceKind = 1;
  record.m_nFrom = record.m_nTo = code;
  record.m_nRound = round;
  return record;
}

// A fixed, legal game of up to `length` half-moves, the same for the same length (shorter only when
// the board has no point left to play).
inline std::vector<MoveRecord> GoGame(int length) {
  CGoDiagram diagram;
  BenchBoard board(diagram);
  std::vector<MoveRecord> moves;
  unsigned seed = 12345;
  int lastX = 9, lastY = 9, misses = 0;
  while (static_cast<int>(moves.size()) < length && misses < 100000) {
    seed = seed * 1103515245u + 12345u;
    const int x = std::clamp(lastX + static_cast<int>((seed >> 16) % 5) - 2, 0, 18);
    const int y = std::clamp(lastY + static_cast<int>((seed >> 8) % 5) - 2, 0, 18);
    const SHORT colour = static_cast<SHORT>(moves.size() % 2);
    const CBasePoint point(static_cast<SHORT>(x), static_cast<SHORT>(y));
    if ((seed >> 24) % 7 == 0) {  // now and then a fresh area
      lastX = static_cast<int>((seed >> 4) % 19);
      lastY = static_cast<int>((seed >> 12) % 19);
      continue;
    }
    if (diagram.HasPieceAt(point) || diagram.IsForbiddenMove(colour, point, &board)) {
      ++misses;
      continue;
    }
    const MoveRecord record = Move(colour, diagram.GetRound(), point.GetCode());
    diagram.ApplyMoveRecord(&record, &board);
    if (colour == 1) diagram.NextRound();
    moves.push_back(record);
    lastX = x;
    lastY = y;
    misses = 0;
  }
  return moves;
}

}  // namespace bench
