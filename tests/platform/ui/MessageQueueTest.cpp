/*
 * Checks the order in which sent, posted, paint, timer and quit messages reach a window, and what
 * becomes of them when the window dies. Tests queue work first, then pump and compare the shared
 * log with the expected sequence. Time comes from the driver's clock: ui.Advance delivers timers
 * as it goes, while ui.Clock().Advance only moves the time and leaves the delivery to a later
 * pump.
 */
#include <gtest/gtest.h>

#include <thread>

#include "TestWindow.h"
#include "platform/ui/EventLoop.h"
#include "tests/support/UiDriver.h"

namespace {

constexpr UINT WM_TEST = WM_USER + 1;

// The log does not tell sent from posted messages, so both appear here in the order they were
// handled. A null filter keeps those of every window.
std::vector<std::pair<HWND, WPARAM>> Posted(HWND filter = nullptr) {
  std::vector<std::pair<HWND, WPARAM>> out;
  for (const Seen& s : Log())
    if (s.msg == WM_TEST && (!filter || s.hwnd == filter)) out.emplace_back(s.hwnd, s.wParam);
  return out;
}

TEST(MessageQueue, PostedMessagesArriveInOrderAndSentOnesAtOnce) {
  UiDriver ui;
  HWND a = MakeTop(0, 0, 50, 50);
  HWND b = MakeTop(60, 0, 50, 50);
  ui.PumpUntilIdle();
  Log().clear();
  PostMessage(a, WM_TEST, 1, 0);
  PostMessage(b, WM_TEST, 2, 0);
  PostMessage(a, WM_TEST, 3, 0);
  SendMessage(b, WM_TEST, 4, 0);  // not queued: handled before anything posted
  // Nothing has been pumped yet, so the three posted messages are still waiting.
  ASSERT_EQ(Posted().size(), 1u);
  EXPECT_EQ(Posted()[0].second, 4u);
  ui.PumpUntilIdle();
  std::vector<std::pair<HWND, WPARAM>> want{{b, 4}, {a, 1}, {b, 2}, {a, 3}};
  EXPECT_EQ(Posted(), want);
}

TEST(MessageQueue, PaintAndTimersComeOnlyWhenTheQueueIsEmpty) {
  UiDriver ui;
  HWND w = MakeTop(0, 0, 50, 50);
  ui.PumpUntilIdle();
  SetTimer(w, 7, 100, nullptr);
  ui.Clock().Advance(100);  // due, but nothing pumped yet
  InvalidateRect(w, nullptr, TRUE);
  Log().clear();
  PostMessage(w, WM_TEST, 1, 0);
  PostMessage(w, WM_TEST, 2, 0);
  ui.PumpUntilIdle();
  // The timer was due before anything was posted or invalidated, yet it comes last, after the
  // paint.
  EXPECT_EQ(MessagesOf(w, {WM_TEST, WM_PAINT, WM_TIMER}),
            (std::vector<UINT>{WM_TEST, WM_TEST, WM_PAINT, WM_TIMER}));
}

TEST(MessageQueue, DeadWindowsRefusePostsAndTheirQueuedMessagesAreDropped) {
  UiDriver ui;
  HWND w = MakeTop(0, 0, 50, 50);
  ASSERT_TRUE(PostMessage(w, WM_TEST, 1, 0));
  DestroyWindow(w);
  EXPECT_FALSE(PostMessage(w, WM_TEST, 2, 0));
  // Cleared after the destruction, so that what follows can only come from the queue.
  Log().clear();
  ui.PumpUntilIdle();
  EXPECT_TRUE(Posted().empty());
  // A stale handle fails everywhere and a new window never takes its value.
  RECT r;
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(GetWindowRect(w, &r));
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));
  EXPECT_EQ(SendMessage(w, WM_TEST, 0, 0), 0);
  EXPECT_EQ(SetTimer(w, 1, 100, nullptr), 0u);
  HWND again = MakeTop(0, 0, 50, 50);
  EXPECT_NE(again, w);
  EXPECT_FALSE(IsWindow(w));
}

TEST(MessageQueue, ThreadMessagesFromAnotherThreadWakeTheLoop) {
  UiDriver ui;
  ui.PumpUntilIdle();
  DWORD uiThread = GetCurrentThreadId();
  std::thread other([uiThread] { PostThreadMessage(uiThread, WM_QUIT, 5, 0); });
  // The limit makes a missed wake-up fail the test instead of hanging it.
  bool quit = ui.PumpUntil([&] { return ui.QuitPosted(); }, 5000);
  other.join();
  EXPECT_TRUE(quit);
  EXPECT_EQ(ui.QuitCode(), 5);
  EXPECT_FALSE(PostThreadMessage(uiThread + 1, WM_TEST, 0, 0));
}

TEST(MessageQueue, QuitComesAfterWhatIsAlreadyPosted) {
  UiDriver ui;
  HWND w = MakeTop(0, 0, 50, 50);
  ui.PumpUntilIdle();
  Log().clear();
  // Posted first but delivered last: quitting waits until the queue has nothing else.
  PostQuitMessage(3);
  PostMessage(w, WM_TEST, 1, 0);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_TEST);
  // GetMessage returns false for WM_QUIT and still fills in the message, whose wParam is the exit
  // code.
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.wParam, 3u);
}

// ---- timers ----

TEST(Timers, FireInDeadlineOrderAsTheClockPasses) {
  UiDriver ui;
  HWND w = MakeTop(0, 0, 50, 50);
  ui.PumpUntilIdle();
  Log().clear();
  SetTimer(w, 1, 300, nullptr);
  SetTimer(w, 2, 100, nullptr);
  SetTimer(w, 3, 200, nullptr);
  ui.Advance(99);
  EXPECT_TRUE(MessagesOf(w, {WM_TIMER}).empty());
  // Timer 1 is due at 300 and 600, timer 2 at every 100, timer 3 at 200, 400 and 600. That makes
  // 11 ticks, and at 600 all three are due together.
  ui.Advance(501);  // to 600; equal deadlines go in the order the timers were set
  std::vector<WPARAM> ids;
  for (const Seen& s : Log())
    if (s.msg == WM_TIMER) ids.push_back(s.wParam);
  //                                  100 | 200  | 300  | 400  | 500 | 600
  EXPECT_EQ(ids, (std::vector<WPARAM>{2, /**/ 2, 3, /**/ 1, 2, /**/ 2, 3, /**/ 2, /**/ 1, 2, 3}));
}

TEST(Timers, SettingAnIdAgainRestartsItAndKillStopsIt) {
  UiDriver ui;
  HWND w = MakeTop(0, 0, 50, 50);
  ui.PumpUntilIdle();
  Log().clear();
  SetTimer(w, 9, 1000, nullptr);
  ui.Advance(900);
  SetTimer(w, 9, 1000, nullptr);  // restarts: next tick at 1900, not 1000
  // The time is now 1800, past the first deadline of 1000 but short of the new one at 1900.
  ui.Advance(900);
  EXPECT_TRUE(MessagesOf(w, {WM_TIMER}).empty());
  ui.Advance(100);
  EXPECT_EQ(MessagesOf(w, {WM_TIMER}).size(), 1u);
  EXPECT_TRUE(KillTimer(w, 9));
  // The first call removed the timer, so there is nothing left to kill.
  EXPECT_FALSE(KillTimer(w, 9));
  ui.Advance(5000);
  EXPECT_EQ(MessagesOf(w, {WM_TIMER}).size(), 1u);
}

TEST(Timers, ALateTimerFiresOnceAndTimersDieWithTheirWindow) {
  UiDriver ui;
  HWND w = MakeTop(0, 0, 50, 50);
  ui.PumpUntilIdle();
  Log().clear();
  SetTimer(w, 1, 100, nullptr);
  // Missed periods are not made up for: one tick stands for all ten.
  ui.Clock().Advance(1000);  // ten periods pass without a pump
  ui.PumpUntilIdle();
  EXPECT_EQ(MessagesOf(w, {WM_TIMER}).size(), 1u);
  DestroyWindow(w);
  // -1 means that no timer is left, so destroying the window took its timer along.
  EXPECT_EQ(ui::TimeUntilNextTimer(), -1);
}

}  // namespace
