/*
 * Counts locks and ends the program from a second thread after a quiet period without any. Unlock
 * signals the event, MonitorShutdown times the quiet, and the flags are atomic because both
 * threads use them. The quit action runs on the monitor thread, so it must not call StopMonitor,
 * which joins that thread.
 */
#include "app/ExeModule.h"

CExeModule _Module;

LONG CExeModule::Unlock() {
  const LONG n = --m_nLockCnt;
  if (n == 0) {
    m_bActivity = true;
    if (m_hEventShutdown) m_hEventShutdown->Set();
  }
  return n;
}

bool CExeModule::StartMonitor() {
  if (m_thread.joinable()) return true;
  m_hEventShutdown = m_testEvent ? std::move(m_testEvent) : std::make_unique<CAutoResetEvent>();
  if (!m_hEventShutdown) return false;
  m_bStop = false;
  m_thread = std::thread([this] { MonitorShutdown(); });
  return true;
}

void CExeModule::StopMonitor() {
  if (!m_thread.joinable()) return;
  // Set before the event, or the monitor could wake, see no stop and wait again.
  m_bStop = true;
  m_hEventShutdown->Set();
  m_thread.join();
}

void CExeModule::MonitorShutdown() {
  for (;;) {
    m_hEventShutdown->Wait(CAutoResetEvent::kInfinite);
    if (m_bStop) return;
    bool signalled;
    do {
      // A signal restarts the wait: with 1000 ms, unlocks at 0 and 600 ms put the end at 1600.
      m_bActivity = false;
      signalled = m_hEventShutdown->Wait(m_quietMs);
      if (m_bStop) return;
    } while (signalled);
    // A quiet period: quit unless a lock was taken or let go meanwhile.
    if (!m_bActivity && m_nLockCnt == 0) {
      if (m_quit) m_quit();
      return;
    }
  }
}
