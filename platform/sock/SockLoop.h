// What the socket control needs of the loop that runs it: descriptor watches, one-shot timers and
// deferred calls, all on the one user-interface thread. PollLoop is a small stand-alone loop (tests
// drive it with their own clock); the program's loop is adapted in UiSockLoop.
#pragma once

#include <poll.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace sock {

class Loop {
 public:
  virtual ~Loop() = default;
  // Watches fd for events (POLLIN, POLLOUT); the callback gets the returned events. Level-triggered.
  virtual int Watch(int fd, short events, std::function<void(short revents)> callback) = 0;
  virtual void SetEvents(int id, short events) = 0;
  virtual void Unwatch(int id) = 0;
  // Calls back once after ms milliseconds of the loop's clock.
  virtual int StartTimer(unsigned ms, std::function<void()> callback) = 0;
  virtual void StopTimer(int id) = 0;
  // Calls back later from the loop, never from inside the caller.
  virtual void Defer(std::function<void()> callback) = 0;
};

class PollLoop : public Loop {
 public:
  using NowFn = std::function<std::uint64_t()>;
  explicit PollLoop(NowFn now);

  int Watch(int fd, short events, std::function<void(short)> callback) override;
  void SetEvents(int id, short events) override;
  void Unwatch(int id) override;
  int StartTimer(unsigned ms, std::function<void()> callback) override;
  void StopTimer(int id) override;
  void Defer(std::function<void()> callback) override;

  // Runs deferred calls and due timers, then waits at most waitMs for descriptors and handles them.
  void RunOnce(int waitMs);
  // Runs until done() holds or maxRounds rounds have passed; returns done().
  bool RunUntil(const std::function<bool()>& done, int maxRounds = 200, int waitMs = 200);

 private:
  struct WatchEntry {
    int fd;
    short events;
    std::function<void(short)> callback;
  };
  struct TimerEntry {
    std::uint64_t due;
    std::function<void()> callback;
  };
  NowFn m_now;
  int m_nNextId = 1;
  std::map<int, WatchEntry> m_watches;
  std::map<int, TimerEntry> m_timers;
  std::vector<std::function<void()>> m_deferred;
};

}  // namespace sock
