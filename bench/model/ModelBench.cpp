// Speed of the position model: playing and taking back a game, and judging territory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/GlobalState.h"
#include "model/GoDiagram.h"
#include "bench/support/GoGame.h"
#include "model/Registries.h"

namespace {

using bench::BenchBoard;
using bench::UseGoRules;

// Drives the position model directly, with no window. One benchmark plays a prepared game and
// takes it back in each pass; the other builds a position once and judges it again and again. Both
// set the Go rules before they touch a diagram.
constexpr int kGameMoves = 250;

// The game is made on the first call, which comes after the rules are set and before timing
// starts.
const std::vector<MoveRecord>& Game() {
  static const std::vector<MoveRecord> game = bench::GoGame(kGameMoves);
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
      // Colour 1 moves second in a round, so the round advances after its move.
      if (record.m_nColor == 1) diagram.NextRound();
    }
    // Read before the undo, while the whole game still stands.
    prisoners = diagram.GetPrisoners(0) + diagram.GetPrisoners(1);
    diagram.UndoRounds(diagram.GetRound() - 1, 0, 0, &board);
    benchmark::DoNotOptimize(diagram.GetBoardMap().size());
  }
  // A game without captures would leave the capture work unmeasured, so the result is rejected.
  if (prisoners == 0) state.SkipWithError("the game captured nothing");
  state.counters["prisoners"] = prisoners;
  // The rate scales with the passes: 250 moves over 1000 passes in 2 seconds give 125,000 moves/s,
  // undo time included.
  state.counters["moves/s"] =
      benchmark::Counter(static_cast<double>(game.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlayAndUndoGame);

// A finished game: a wavy border between black's left and white's right side, with gaps in it,
// dead stones on both sides and an open point here and there.
void SetUpFinishedPosition(CGoDiagram& diagram) {
  for (SHORT y = 0; y < 19; ++y) {
    // The border swings between columns 6 and 10: y = 5 gives 10, y = 14 gives 6.
    const SHORT border = static_cast<SHORT>(8 + std::lround(2 * std::sin(y / 3.0)));
    if (y % 6 != 5) diagram.CreatePieceAt(CBasePoint(border, y), 1, 0, 1);
    // On every fourth row white stands one point further off: at y = 4 black is at 10, white at
    // 12, and 11 stays open.
    diagram.CreatePieceAt(CBasePoint(static_cast<SHORT>(border + (y % 4 == 0 ? 2 : 1)), y), 1, 1, 1);
  }
  // Columns 2 to 4 lie left of the border's lowest column, 6, so no border stone is hit.
  for (const auto& [x, y] : {std::pair{2, 3}, {3, 14}, {4, 4}})
    diagram.CreatePieceAt(CBasePoint(x, y), 1, 1, 1);
  // Columns 14 to 16 lie beyond white's furthest border stone, at 12.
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
