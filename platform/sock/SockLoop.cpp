/*
 * Runs deferred calls, timers and descriptor callbacks on the thread that calls RunOnce, in that
 * order within a round. Callbacks may add or remove watches and timers while a round is running,
 * so each stage is written to survive changes to its own container.
 */
#include "platform/sock/SockLoop.h"

#include <utility>

namespace sock {

PollLoop::PollLoop(NowFn now) : m_now(std::move(now)) {}

int PollLoop::Watch(int fd, short events, std::function<void(short)> callback) {
  const int id = m_nNextId++;
  m_watches[id] = WatchEntry{fd, events, std::move(callback)};
  return id;
}

void PollLoop::SetEvents(int id, short events) {
  auto it = m_watches.find(id);
  if (it != m_watches.end()) it->second.events = events;
}

void PollLoop::Unwatch(int id) { m_watches.erase(id); }

int PollLoop::StartTimer(unsigned ms, std::function<void()> callback) {
  const int id = m_nNextId++;
  m_timers[id] = TimerEntry{m_now() + ms, std::move(callback)};
  return id;
}

void PollLoop::StopTimer(int id) { m_timers.erase(id); }

void PollLoop::Defer(std::function<void()> callback) { m_deferred.push_back(std::move(callback)); }

void PollLoop::RunOnce(int waitMs) {
  // The list is swapped out first, so a call deferred from inside another waits for the next
  // round.
  for (auto deferred = std::exchange(m_deferred, {}); auto& call : deferred) call();
  for (auto it = m_timers.begin(); it != m_timers.end();) {
    if (it->second.due > m_now()) {
      ++it;
      continue;
    }
    // The entry is moved out and erased before the call, so the callback may change the timers
    // freely. The scan then restarts, as the old iterator may no longer be valid.
    auto callback = std::move(it->second.callback);
    m_timers.erase(it);
    callback();
    it = m_timers.begin();
  }
  std::vector<pollfd> fds;
  std::vector<int> ids;
  for (const auto& [id, w] : m_watches) {
    if (!w.events) continue;
    fds.push_back(pollfd{w.fd, w.events, 0});
    ids.push_back(id);
  }
  // Work deferred by the calls or timers above must not wait out the poll.
  if (!m_deferred.empty()) waitMs = 0;
  if (fds.empty()) return;
  if (::poll(fds.data(), fds.size(), waitMs) <= 0) return;
  for (size_t i = 0; i < fds.size(); ++i) {
    if (!fds[i].revents) continue;
    auto it = m_watches.find(ids[i]);  // an earlier callback may have removed it
    if (it == m_watches.end()) continue;
    // A copy is called because the callback may remove its own watch, which would destroy the
    // function while it runs.
    auto callback = it->second.callback;
    callback(fds[i].revents);
  }
}

bool PollLoop::RunUntil(const std::function<bool()>& done, int maxRounds, int waitMs) {
  for (int round = 0; round < maxRounds && !done(); ++round) RunOnce(waitMs);
  return done();
}

}  // namespace sock
