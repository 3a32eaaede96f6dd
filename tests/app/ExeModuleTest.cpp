#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "app/ExeModule.h"

namespace {

// An event whose timed waits end only when the test says the quiet period has passed.
class ScriptedEvent : public CAutoResetEvent {
 public:
  void Set() override {
    std::lock_guard<std::mutex> g(m_lock);
    m_signalled = true;
    m_cv.notify_all();
  }
  bool Wait(long timeoutMs) override {
    std::unique_lock<std::mutex> l(m_lock);
    const bool timed = timeoutMs >= 0;
    ++(timed ? m_timedWaits : m_untimedWaits);
    m_inTimedWait = timed;
    m_cv.notify_all();
    m_cv.wait(l, [&] { return m_signalled || (timed && m_expire); });
    m_inTimedWait = false;
    if (m_signalled) {
      m_signalled = false;
      return true;
    }
    m_expire = false;
    return false;
  }
  // Blocks until the monitor sits in a timed wait, then lets that wait run out.
  void PassQuietPeriod() {
    std::unique_lock<std::mutex> l(m_lock);
    m_cv.wait(l, [&] { return m_inTimedWait; });
    m_expire = true;
    m_cv.notify_all();
  }
  // Blocks until the monitor sits in its n-th timed wait.
  void AwaitTimedWait(int n) {
    std::unique_lock<std::mutex> l(m_lock);
    m_cv.wait(l, [&] { return m_inTimedWait && m_timedWaits >= n; });
  }
  // Blocks until the monitor has begun its n-th wait without limit.
  void AwaitUntimedWait(int n) {
    std::unique_lock<std::mutex> l(m_lock);
    m_cv.wait(l, [&] { return m_untimedWaits >= n; });
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_signalled = false, m_expire = false, m_inTimedWait = false;
  int m_timedWaits = 0, m_untimedWaits = 0;
};

class IdleMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    auto ev = std::make_unique<ScriptedEvent>();
    m_event = ev.get();
    m_module.SetEventForTesting(std::move(ev));
    m_module.SetQuitAction([this] {
      std::lock_guard<std::mutex> g(m_lock);
      ++m_quits;
      m_cv.notify_all();
    });
    ASSERT_TRUE(m_module.StartMonitor());
  }
  void AwaitQuit() {
    std::unique_lock<std::mutex> l(m_lock);
    m_cv.wait(l, [&] { return m_quits > 0; });
  }
  CExeModule m_module;
  ScriptedEvent* m_event = nullptr;
  std::mutex m_lock;
  std::condition_variable m_cv;
  int m_quits = 0;
};

TEST_F(IdleMonitor, QuitsAfterAQuietPeriodWithoutLocks) {
  m_module.Lock();
  m_module.Unlock();
  m_event->PassQuietPeriod();
  AwaitQuit();
  EXPECT_EQ(m_quits, 1);
  m_module.StopMonitor();
}

TEST_F(IdleMonitor, ANewReferenceWithinThePeriodKeepsTheProcess) {
  m_module.Lock();
  m_module.Unlock();
  m_module.Lock();  // the lobby takes a new object within the second
  m_event->PassQuietPeriod();
  m_event->AwaitUntimedWait(2);  // back to waiting without limit
  EXPECT_EQ(m_quits, 0);
  // Let go again and stay quiet: now it quits.
  m_module.Unlock();
  m_event->PassQuietPeriod();
  AwaitQuit();
  EXPECT_EQ(m_quits, 1);
  m_module.StopMonitor();
}

TEST_F(IdleMonitor, ActivityWithinThePeriodStartsItAgain) {
  m_module.Lock();
  m_module.Unlock();
  m_event->AwaitTimedWait(1);
  // A lock taken and let go in the period: the event restarts the quiet period, which then passes.
  m_module.Lock();
  m_module.Unlock();
  m_event->AwaitTimedWait(2);
  m_event->PassQuietPeriod();
  AwaitQuit();
  EXPECT_EQ(m_quits, 1);
  m_module.StopMonitor();
}

TEST(IdleMonitorReal, EndsOnTheRealClockToo) {
  CExeModule module;
  std::mutex lock;
  std::condition_variable cv;
  bool quit = false;
  module.SetQuietPeriodMs(5);
  module.SetQuitAction([&] {
    std::lock_guard<std::mutex> g(lock);
    quit = true;
    cv.notify_all();
  });
  ASSERT_TRUE(module.StartMonitor());
  module.Lock();
  module.Unlock();
  std::unique_lock<std::mutex> l(lock);
  cv.wait(l, [&] { return quit; });
  l.unlock();
  module.StopMonitor();
  EXPECT_TRUE(quit);
}

}  // namespace
