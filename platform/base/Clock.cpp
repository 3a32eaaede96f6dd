/*
 * Supplies process time in milliseconds from a replaceable clock, falling back to a static steady
 * one while the installed pointer is null.
 */
#include "platform/base/Clock.h"

#include <time.h>

std::uint64_t SteadyClock::NowMs() const {
  // <chrono> cannot be compiled with the CP936 execution character set.
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

void VirtualClock::SetNow(std::uint64_t t) {
  std::uint64_t cur = m_now.load(std::memory_order_relaxed);
  // A failed exchange reloads `cur`, so the test is repeated and a concurrent later time is never
  // set back.
  while (t > cur && !m_now.compare_exchange_weak(cur, t, std::memory_order_relaxed)) {
  }
}

namespace {
SteadyClock g_steady;
std::atomic<Clock*> g_clock{nullptr};
}  // namespace

Clock& GetClock() {
  Clock* c = g_clock.load(std::memory_order_acquire);
  return c ? *c : g_steady;
}

Clock* SetClock(Clock* clock) {
  Clock* prev = g_clock.exchange(clock, std::memory_order_acq_rel);
  return prev ? prev : &g_steady;
}

DWORD GetTickCount() { return static_cast<DWORD>(GetClock().NowMs()); }
