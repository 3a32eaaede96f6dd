// Frames built and checked per second, and the throughput of our MD5 beside OpenSSL's on the same
// buffers; the ratio of the two is printed after the runs.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "platform/base/ByteOrder.h"
#include "platform/sock/GameSock.h"
#include "wire/MD5Checksum.h"
#include "wire/MessageHeader.h"
#include "wire/ProtocolValues.h"

namespace {

// Takes every frame and keeps only its size, so that the send path runs whole.
class NullSock : public IGameSock {
 public:
  size_t bytes = 0;
  void Close() override {}
  bool Connect(const char*, long) override { return true; }
  short Send(const void*, short count, short) override {
    bytes += static_cast<size_t>(count);
    return count;
  }
  void SetProxy(short, const char*, long) override {}
  void SetProxyLogin(short, const char*, long, const char*, const char*) override {}
  bool Receive(long) override { return true; }
};

class BenchHost : public ILinkHost {
 public:
  NullSock sock;
  IGameSock* GetGameSock() override { return &sock; }
  void RestartHeartbeat() override {}
  void PostToListeners(const MessageHeader&, const BYTE*) override {}
};

void BM_BuildMoveFrame(benchmark::State& state) {
  BenchHost host;
  SetLinkHost(&host);
  g_nLocalMode = 0;
  g_nMyStatus = 4;
  g_bSequenced = 1;
  GetCommunicationLayer()->SetConnected(1);
  for (auto _ : state) {
    MoveRecord move;
    move.m_nKind = 2, move.m_nFrom = move.m_nTo = 1010, move.m_nRound = 33;
    MessageHeader header(TYPE_MOVE, MoveRecord::Size());
    GetCommunicationLayer()->SendMsg(&header, &move);
  }
  benchmark::DoNotOptimize(host.sock.bytes);
  state.SetItemsProcessed(state.iterations());
  SetLinkHost(nullptr);
}
BENCHMARK(BM_BuildMoveFrame);

// The receiving side of one move: header digest check, conversion, checked body read.
void BM_CheckMoveFrame(benchmark::State& state) {
  std::vector<BYTE> frame(32 + 20, 0);
  StoreU16BE(frame.data(), TYPE_MOVE);
  StoreU32BE(frame.data() + 4, 20);
  StoreU32BE(frame.data() + 8, 12345);
  ComputeHeaderDigest(frame.data(), frame.data() + 12);
  for (auto _ : state) {
    MessageHeader header;
    header.CopyFrom(frame.data(), frame.size());
    const bool genuine = header.Check();
    header.Read();
    MoveRecord move;
    const bool read = move.ReadFrom(frame.data() + 32, header.m_nLength);
    benchmark::DoNotOptimize(genuine && read);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckMoveFrame);

std::vector<BYTE> Buffer(size_t n) {
  std::vector<BYTE> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<BYTE>(i * 31 + 7);
  return b;
}

void BM_Md5Ours(benchmark::State& state) {
  const auto data = Buffer(static_cast<size_t>(state.range(0)));
  BYTE out[16];
  for (auto _ : state) {
    Md5OfBuffer(data.data(), data.size(), out);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Md5Ours)->Arg(14)->Arg(64)->Arg(1024)->Arg(65536);

void BM_Md5OpenSSL(benchmark::State& state) {
  const auto data = Buffer(static_cast<size_t>(state.range(0)));
  BYTE out[16];
  unsigned len = 0;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  for (auto _ : state) {
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    EVP_DigestUpdate(ctx, data.data(), data.size());
    EVP_DigestFinal_ex(ctx, out, &len);
    benchmark::DoNotOptimize(out);
  }
  EVP_MD_CTX_free(ctx);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Md5OpenSSL)->Arg(14)->Arg(64)->Arg(1024)->Arg(65536);

// Prints the runs as usual and keeps the MD5 throughputs for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<long, std::map<std::string, double>> rates;  // size -> (ours|openssl) -> bytes/s
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      const auto slash = name.find('/');
      if (slash == std::string::npos || run.counters.find("bytes_per_second") == run.counters.end()) continue;
      const std::string which = name.substr(0, slash) == "BM_Md5Ours" ? "ours" : "openssl";
      rates[std::stol(name.substr(slash + 1))][which] = run.counters.at("bytes_per_second");
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nMD5 throughput, CMD5Checksum beside OpenSSL (same buffers, same run):\n");
  std::printf("%10s %14s %14s %8s\n", "bytes", "ours MB/s", "OpenSSL MB/s", "ratio");
  for (const auto& [size, pair] : reporter.rates) {
    if (!pair.count("ours") || !pair.count("openssl")) continue;
    const double ours = pair.at("ours"), theirs = pair.at("openssl");
    std::printf("%10ld %14.1f %14.1f %8.2f\n", size, ours / 1e6, theirs / 1e6, ours / theirs);
  }
  benchmark::Shutdown();
  return 0;
}
