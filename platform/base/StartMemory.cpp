#include "platform/base/StartMemory.h"

#include <malloc.h>

#include <atomic>

namespace {

// A buffer of this size or more is mapped on its own.
constexpr int kMappedFrom = 256 * 1024;
// While starting: only buffers larger than any window's pixels are.
constexpr int kMappedFromWhileStarting = 32 * 1024 * 1024;

std::atomic<int> g_state{0};  // 0 not begun, 1 starting, 2 ended

}  // namespace

void BeginStartMemory() {
  int expected = 0;
  if (g_state.compare_exchange_strong(expected, 1)) mallopt(M_MMAP_THRESHOLD, kMappedFromWhileStarting);
}

void EndStartMemory() {
  int expected = 1;
  if (!g_state.compare_exchange_strong(expected, 2)) return;
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
  malloc_trim(0);
}
