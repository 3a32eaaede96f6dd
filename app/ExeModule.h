// The program's server module: the lock count that keeps an out-of-process server alive, and the
// idle monitor that ends the program one quiet second after the last lock went.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/base/WinTypes.h"
#include "platform/sys/AutoResetEvent.h"

class CExeModule {
 public:
  CExeModule() = default;
  ~CExeModule() { StopMonitor(); }
  CExeModule(const CExeModule&) = delete;
  CExeModule& operator=(const CExeModule&) = delete;

  LONG Lock() { return ++m_nLockCnt; }
  // When the count reaches 0, marks activity and wakes the monitor.
  LONG Unlock();
  LONG GetLockCount() const { return m_nLockCnt; }

  // Starts the monitor thread; false when its event cannot be made (no thread then).
  bool StartMonitor();
  // Ends the monitor thread without quitting (shutdown and tests).
  void StopMonitor();
  bool IsMonitorRunning() const { return m_thread.joinable(); }

  // What the monitor does after a quiet period with no locks: post WM_QUIT to the main thread.
  void SetQuitAction(std::function<void()> quit) { m_quit = std::move(quit); }
  void SetQuietPeriodMs(long ms) { m_quietMs = ms; }
  // Tests give the monitor an event whose waits they control; before StartMonitor.
  void SetEventForTesting(std::unique_ptr<CAutoResetEvent> event) { m_testEvent = std::move(event); }

  DWORD dwThreadID = 0;  // the main (user-interface) thread

 private:
  void MonitorShutdown();

  std::atomic<LONG> m_nLockCnt{0};
  std::atomic<bool> m_bActivity{false};
  std::atomic<bool> m_bStop{false};
  std::unique_ptr<CAutoResetEvent> m_hEventShutdown;
  std::unique_ptr<CAutoResetEvent> m_testEvent;
  std::function<void()> m_quit;
  std::thread m_thread;
  long m_quietMs = 1000;
};

extern CExeModule _Module;
