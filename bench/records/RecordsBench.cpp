// A long game record: loading its file (open, read, parse) beside reading the same bytes alone, and
// replaying its moves through the Go rules as the board does, in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/GoGame.h"
#include "bench/support/Seconds.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"
#include "records/GameRecord.h"

namespace {

constexpr int kRecordMoves = 600;

using bench::Seconds;

// The record of a long game, written once to a file of its own.
struct LongRecord {
  GameRecord record;
  std::string folder, path;
  LongRecord() {
    bench::UseGoRules();
    record.m_Moves = bench::GoGame(kRecordMoves);
    record.m_nMoveCount = static_cast<SHORT>(record.m_Moves.size());
    record.m_nSeatCount = 2;
    record.m_strName[0] = "black";
    record.m_strName[1] = "white";
    char tmpl[] = "/tmp/tavelo-bench-XXXXXX";
    folder = mkdtemp(tmpl) ? tmpl : "/tmp";
    path = folder + "/long.gor";
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    record.Serialize(ar);
    ar.Close();
    file.Close();
  }
  ~LongRecord() {
    std::remove(path.c_str());
    rmdir(folder.c_str());
  }
};

LongRecord& Record() {
  static LongRecord r;
  return r;
}

// Loads the record file as the program does, and reads its bytes alone, alternately.
void BM_LoadLongRecord(benchmark::State& state) {
  LongRecord& r = Record();
  double loading = 0, reading = 0;
  std::vector<unsigned char> bytes(1 << 16);
  size_t moves = 0;
  for (auto _ : state) {
    const double t0 = Seconds();
    {
      GameRecord loaded;
      CFile file(r.path.c_str(), CFile::modeRead);
      CArchive ar(&file, CArchive::load);
      loaded.Serialize(ar);
      moves = loaded.m_Moves.size();
    }
    const double t1 = Seconds();
    std::FILE* f = std::fopen(r.path.c_str(), "rb");
    size_t got = 0;
    if (f) {
      got = std::fread(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    benchmark::DoNotOptimize(got);
    const double t2 = Seconds();
    loading += t1 - t0;
    reading += t2 - t1;
  }
  if (moves != r.record.m_Moves.size()) state.SkipWithError("the record did not load whole");
  state.counters["moves"] = static_cast<double>(moves);
  state.counters["load/read"] = reading > 0 ? loading / reading : 0;
}
BENCHMARK(BM_LoadLongRecord)->Unit(benchmark::kMicrosecond);

// Replays the moves on an empty position with the Go rules, captures included.
void BM_ReplayLongRecord(benchmark::State& state) {
  LongRecord& r = Record();
  bench::UseGoRules();
  CGoDiagram diagram;
  bench::BenchBoard board(diagram);
  for (auto _ : state) {
    diagram.Reset();
    for (const MoveRecord& move : r.record.m_Moves) {
      diagram.ApplyMoveRecord(&move, &board);
      if (move.m_nColor == 1) diagram.NextRound();
    }
    benchmark::DoNotOptimize(diagram.GetBoardMap().size());
  }
  state.counters["moves"] = static_cast<double>(r.record.m_Moves.size());
  state.counters["prisoners"] = diagram.GetPrisoners(0) + diagram.GetPrisoners(1);
  state.counters["moves/s"] = benchmark::Counter(static_cast<double>(r.record.m_Moves.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReplayLongRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
