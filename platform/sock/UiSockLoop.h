// The socket control's loop on the program's user-interface loop: descriptor watches through
// ui::RegisterFd, timers through SetTimer (the process clock, virtual in tests), deferred calls
// through an event descriptor that the loop dispatches like a posted message.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/sock/SockLoop.h"

namespace sock {

class UiSockLoop : public Loop {
 public:
  UiSockLoop();
  ~UiSockLoop() override;
  UiSockLoop(const UiSockLoop&) = delete;
  UiSockLoop& operator=(const UiSockLoop&) = delete;

  int Watch(int fd, short events, std::function<void(short)> callback) override;
  void SetEvents(int id, short events) override;
  void Unwatch(int id) override;
  int StartTimer(unsigned ms, std::function<void()> callback) override;
  void StopTimer(int id) override;
  void Defer(std::function<void()> callback) override;

 private:
  void RunDeferred();
  int m_nEventFd = -1;
  int m_nEventWatch = 0;
  std::vector<std::function<void()>> m_deferred;
  std::vector<UINT_PTR> m_timers;
};

}  // namespace sock
