#include "platform/base/StartMemory.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

// A buffer of this size or more is mapped on its own.
constexpr int kMappedFrom = 256 * 1024;
// While starting: only buffers larger than any window's pixels are, and the heap keeps what is
// freed at its top instead of shrinking for the next buffer to grow it again.
constexpr int kMappedFromWhileStarting = 32 * 1024 * 1024;
constexpr int kKeptWhileStarting = 64 * 1024 * 1024;
// What the heap keeps free at its top otherwise (the C library's own figure).
constexpr int kKept = 128 * 1024;
// As much as a start's windows and their first paint take from the heap, give or take: its pages
// are faulted in by threads of their own while the program starts, then left to the heap.
constexpr size_t kWarmed = 24 * 1024 * 1024;
constexpr int kWarmers = 4;

std::atomic<int> g_state{0};  // 0 not begun, 1 starting, 2 ended
std::atomic<bool> g_warm{false};  // the heap's pages may be faulted in

}  // namespace

void MapLargeBuffersOnTheirOwn() { mallopt(M_MMAP_THRESHOLD, kMappedFrom); }

void BeginStartMemory() {
  int expected = 0;
  if (!g_state.compare_exchange_strong(expected, 1)) return;
  mallopt(M_MMAP_THRESHOLD, kMappedFromWhileStarting);
  mallopt(M_TRIM_THRESHOLD, kKeptWhileStarting);
  char* block = static_cast<char*>(std::malloc(kWarmed));
  if (!block) return;
  // A few threads share the faulting; the last one done gives the block back to the heap it came
  // from, its pages in place.
  static std::atomic<int> left{kWarmers};
  constexpr size_t part = kWarmed / kWarmers;
  for (int k = 0; k < kWarmers; ++k) {
    std::thread([block, k] {
      g_warm.wait(false);
      volatile char* p = block + static_cast<size_t>(k) * part;
      if (g_state.load() == 1)
        for (size_t i = 0; i < part; i += 4096) p[i] = 0;
      if (left.fetch_sub(1) == 1) std::free(block);
    }).detach();
  }
}

void WarmStartMemory() {
  g_warm = true;
  g_warm.notify_all();
}

void EndStartMemory() {
  int expected = 1;
  if (!g_state.compare_exchange_strong(expected, 2)) return;
  MapLargeBuffersOnTheirOwn();
  mallopt(M_TRIM_THRESHOLD, kKept);
  malloc_trim(0);
  WarmStartMemory();  // threads still waiting let their part go untouched
}
