// Frames built and checked per second, and the throughput of our MD5 beside OpenSSL's on the same
// buffers; the ratio of the two is printed after the runs.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>


#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/support/Seconds.h"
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

using bench::Seconds;

struct Md5Rates {
  double ours = 0, openssl = 0;  // bytes per second
};
std::map<long, Md5Rates>& Md5Results() {
  static std::map<long, Md5Rates> r;
  return r;
}

// Our MD5 and OpenSSL's over the same buffer, timed alternately in the same loop (each in batches
// of about 64 KiB); the rates are those of each one's fastest batch, the one the rest of the
// machine disturbed least, so that the ratio does not depend on what else the machine is doing.
void BM_Md5BesideOpenSSL(benchmark::State& state) {
  const auto data = Buffer(static_cast<size_t>(state.range(0)));
  const int batch = static_cast<int>(std::max<long>(1, 65536 / state.range(0)));
  BYTE out[16];
  unsigned len = 0;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  double ours = 1e9, theirs = 1e9;
  for (auto _ : state) {
    const double t0 = Seconds();
    for (int i = 0; i < batch; ++i) {
      Md5OfBuffer(data.data(), data.size(), out);
      benchmark::DoNotOptimize(out);
    }
    const double t1 = Seconds();
    for (int i = 0; i < batch; ++i) {
      EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
      EVP_DigestUpdate(ctx, data.data(), data.size());
      EVP_DigestFinal_ex(ctx, out, &len);
      benchmark::DoNotOptimize(out);
    }
    const double t2 = Seconds();
    ours = std::min(ours, t1 - t0);
    theirs = std::min(theirs, t2 - t1);
  }
  EVP_MD_CTX_free(ctx);
  const double bytes = static_cast<double>(batch) * static_cast<double>(state.range(0));
  Md5Rates& r = Md5Results()[static_cast<long>(state.range(0))];
  r.ours = ours > 0 ? bytes / ours : 0;
  r.openssl = theirs > 0 ? bytes / theirs : 0;
  state.counters["ours_MB/s"] = r.ours / 1e6;
  state.counters["openssl_MB/s"] = r.openssl / 1e6;
  state.counters["ours/openssl"] = r.openssl > 0 ? r.ours / r.openssl : 0;
}
BENCHMARK(BM_Md5BesideOpenSSL)->Arg(14)->Arg(64)->Arg(1024)->Arg(16384)->Arg(65536)->Arg(1 << 20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nMD5 throughput, CMD5Checksum beside OpenSSL (same buffers, same run; goal at least 0.90):\n");
  std::printf("%10s %14s %14s %8s\n", "bytes", "ours MB/s", "OpenSSL MB/s", "ratio");
  for (const auto& [size, r] : Md5Results()) {
    const double ratio = r.openssl > 0 ? r.ours / r.openssl : 0;
    std::printf("%10ld %14.1f %14.1f %8.2f  %s\n", size, r.ours / 1e6, r.openssl / 1e6, ratio,
                ratio >= 0.9 ? "meets" : "MISSES");
  }
  benchmark::Shutdown();
  return 0;
}
