// Speed of the position model: playing and taking back a game, and judging territory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/GlobalState.h"
#include "model/GoDiagram.h"
#include "model/Registries.h"

namespace {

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

void UseGoRules() {
  g_nGameType = GAMETYPE_GO;
  g_nSeatCount = 2;
  g_nMoveStyle = 1;
}

constexpr int kGameMoves = 250;

MoveRecord Move(SHORT colour, SHORT round, PointCode code) {
  MoveRecord record;
  record.m_nKind = MOVEKIND_MOVE;
  record.m_nColor = colour;
  record.m_nPieceKind = 1;
  record.m_nFrom = record.m_nTo = code;
  record.m_nRound = round;
  return record;
}

// A fixed, legal 250-move game played close to the previous move, so that fights and captures happen.
const std::vector<MoveRecord>& Game() {
  static const std::vector<MoveRecord> game = [] {
    CGoDiagram diagram;
    BenchBoard board(diagram);
    std::vector<MoveRecord> moves;
    unsigned seed = 12345;
    int lastX = 9, lastY = 9;
    while (static_cast<int>(moves.size()) < kGameMoves) {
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
      if (diagram.HasPieceAt(point) || diagram.IsForbiddenMove(colour, point, &board)) continue;
      const MoveRecord record = Move(colour, diagram.GetRound(), point.GetCode());
      diagram.ApplyMoveRecord(&record, &board);
      if (colour == 1) diagram.NextRound();
      moves.push_back(record);
      lastX = x;
      lastY = y;
    }
    return moves;
  }();
  return game;
}

void BM_PlayAndUndoGame(benchmark::State& state) {
  UseGoRules();
  const std::vector<MoveRecord>& game = Game();
  CGoDiagram diagram;
  BenchBoard board(diagram);
  int prisoners = 0;
  for (auto _ : state) {
    diagram.Reset();
    for (const MoveRecord& record : game) {
      diagram.ApplyMoveRecord(&record, &board);
      if (record.m_nColor == 1) diagram.NextRound();
    }
    prisoners = diagram.GetPrisoners(0) + diagram.GetPrisoners(1);
    diagram.UndoRounds(diagram.GetRound() - 1, 0, 0, &board);
    benchmark::DoNotOptimize(diagram.GetBoardMap().size());
  }
  if (prisoners == 0) state.SkipWithError("the game captured nothing");
  state.counters["prisoners"] = prisoners;
  state.counters["moves/s"] =
      benchmark::Counter(static_cast<double>(game.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlayAndUndoGame);

// A finished game: a wavy border between black's left and white's right side, with gaps in it,
// dead stones on both sides and an open point here and there.
void SetUpFinishedPosition(CGoDiagram& diagram) {
  for (SHORT y = 0; y < 19; ++y) {
    const SHORT border = static_cast<SHORT>(8 + std::lround(2 * std::sin(y / 3.0)));
    if (y % 6 != 5) diagram.CreatePieceAt(CBasePoint(border, y), 1, 0, 1);
    diagram.CreatePieceAt(CBasePoint(static_cast<SHORT>(border + (y % 4 == 0 ? 2 : 1)), y), 1, 1, 1);
  }
  for (const auto& [x, y] : {std::pair{2, 3}, {3, 14}, {4, 4}})
    diagram.CreatePieceAt(CBasePoint(x, y), 1, 1, 1);
  for (const auto& [x, y] : {std::pair{15, 2}, {14, 15}, {16, 16}})
    diagram.CreatePieceAt(CBasePoint(x, y), 1, 0, 1);
}

void BM_JudgeTerritory(benchmark::State& state) {
  UseGoRules();
  CGoDiagram diagram;
  SetUpFinishedPosition(diagram);
  for (auto _ : state) {
    diagram.JudgeTerritory();
    benchmark::DoNotOptimize(diagram.GetOwnerMap().size());
  }
  state.counters["regions"] = static_cast<double>(diagram.GetRegionMap().size());
  state.counters["judgements/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_JudgeTerritory);

}  // namespace
