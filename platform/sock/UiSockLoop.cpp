/*
 * Maps the Loop interface onto the program's user-interface loop: descriptor watches pass straight
 * through, timers become thread timers, and deferred calls are queued and signalled through an
 * eventfd. A timer procedure gets only the timer's id, so the callbacks sit in one process-wide
 * map by id, while each loop notes the ids it started for its destructor. Nothing here is locked,
 * so every call belongs on the user-interface thread.
 */
#include "platform/sock/UiSockLoop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/ui/EventLoop.h"
#include "platform/ui/Message.h"

namespace sock {

namespace {

// The callbacks of thread timers, by the id SetTimer chose.
std::map<UINT_PTR, std::function<void()>>& TimerCallbacks() {
  static std::map<UINT_PTR, std::function<void()>> callbacks;
  return callbacks;
}

void OnSockTimer(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);  // one-shot
  auto it = TimerCallbacks().find(id);
  if (it == TimerCallbacks().end()) return;
  // Moved out and erased before the call, so the callback can start or stop timers without
  // destroying the function that is running.
  auto callback = std::move(it->second);
  TimerCallbacks().erase(it);
  callback();
}

}  // namespace

UiSockLoop::UiSockLoop() {
  m_nEventFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  m_nEventWatch = ui::RegisterFd(m_nEventFd, POLLIN, [this](int, short) { RunDeferred(); });
}

UiSockLoop::~UiSockLoop() {
  // Walks a copy, because StopTimer erases from m_timers.
  for (UINT_PTR id : std::vector<UINT_PTR>(m_timers)) StopTimer(static_cast<int>(id));
  ui::UnregisterFd(m_nEventWatch);
  ::close(m_nEventFd);
}

int UiSockLoop::Watch(int fd, short events, std::function<void(short)> callback) {
  return ui::RegisterFd(fd, events,
                        [callback = std::move(callback)](int, short revents) { callback(revents); });
}

void UiSockLoop::SetEvents(int id, short events) { ui::SetFdEvents(id, events); }
void UiSockLoop::Unwatch(int id) { ui::UnregisterFd(id); }

int UiSockLoop::StartTimer(unsigned ms, std::function<void()> callback) {
  const UINT_PTR id = ::SetTimer(nullptr, 0, ms, OnSockTimer);
  if (!id) return 0;
  TimerCallbacks()[id] = std::move(callback);
  m_timers.push_back(id);
  return static_cast<int>(id);
}

void UiSockLoop::StopTimer(int id) {
  ::KillTimer(nullptr, static_cast<UINT_PTR>(id));
  TimerCallbacks().erase(static_cast<UINT_PTR>(id));
  std::erase(m_timers, static_cast<UINT_PTR>(id));
}

void UiSockLoop::Defer(std::function<void()> callback) {
  m_deferred.push_back(std::move(callback));
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(m_nEventFd, &one, sizeof one);
}

void UiSockLoop::RunDeferred() {
  std::uint64_t count;
  // One read resets the counter to zero, so three Defer calls before it cost a single wake-up.
  [[maybe_unused]] const ssize_t n = ::read(m_nEventFd, &count, sizeof count);
  // The queue is emptied before the calls run; a callback that defers again fills the new queue,
  // and its write wakes the loop for another round.
  for (auto calls = std::exchange(m_deferred, {}); auto& call : calls) call();
}

}  // namespace sock
