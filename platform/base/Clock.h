// The one clock of the process. Timers, GetTickCount and every time-out read it: the steady clock
// normally, a virtual clock that a test advances by hand.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/base/WinTypes.h"

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; never goes backwards.
  virtual std::uint64_t NowMs() const = 0;
  // True when time only moves when a test says so.
  virtual bool IsVirtual() const { return false; }
};

class SteadyClock : public Clock {
 public:
  std::uint64_t NowMs() const override;
};

class VirtualClock : public Clock {
 public:
  explicit VirtualClock(std::uint64_t startMs = 1000) : m_now(startMs) {}
  std::uint64_t NowMs() const override { return m_now.load(std::memory_order_relaxed); }
  bool IsVirtual() const override { return true; }
  void Advance(std::uint64_t ms) { m_now.fetch_add(ms, std::memory_order_relaxed); }
  // Moves to t; a t in the past is ignored.
  void SetNow(std::uint64_t t);

 private:
  std::atomic<std::uint64_t> m_now;
};

// The process clock (a SteadyClock until one is installed). The installed clock is not owned.
Clock& GetClock();
// Installs a clock; nullptr restores the steady clock. Returns the previous one.
Clock* SetClock(Clock* clock);

// Milliseconds of the process clock, wrapping at 2^32 as on the original platform.
DWORD GetTickCount();
