// An auto-reset event as the idle monitor uses it: Set wakes one waiter (or the next Wait), and
// a successful Wait resets it. (<chrono> itself cannot be included in CP936 sources: its text
// for micro-seconds has no CP936 form; <condition_variable> brings the durations without it.)
#pragma once

#include <condition_variable>
#include <mutex>

class CAutoResetEvent {
 public:
  virtual ~CAutoResetEvent() = default;
  virtual void Set() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_signalled = true;
    m_cv.notify_one();
  }
  static constexpr long kInfinite = -1;
  // Waits for the event up to `timeoutMs` (kInfinite: without limit); true when it was signalled.
  virtual bool Wait(long timeoutMs) {
    std::unique_lock<std::mutex> lock(m_lock);
    auto ready = [this] { return m_signalled; };
    const bool got = timeoutMs >= 0 ? m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)
                                    : (m_cv.wait(lock, ready), true);
    if (got) m_signalled = false;
    return got;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_signalled = false;
};
