/*
 * Plays mouse and keyboard input through the driver into one top-level window with two children,
 * then reads from the shared log which window got what. MouseLog keeps the order across windows,
 * while MessagesOf looks at a single one. Both see everything since the last clear, so tests clear
 * the log between phases or count on the running total.
 */
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "platform/ui/Input.h"
#include "tests/support/UiDriver.h"

namespace {

// Leaves out paint, activation and other side traffic, so that back() is the latest input message
// whichever window received it.
std::vector<std::pair<HWND, UINT>> MouseLog() {
  std::vector<std::pair<HWND, UINT>> out;
  for (const Seen& s : Log())
    if (s.msg == WM_MOUSEMOVE || s.msg == WM_MOUSELEAVE || s.msg == WM_LBUTTONDOWN || s.msg == WM_LBUTTONUP ||
        s.msg == WM_LBUTTONDBLCLK || s.msg == WM_CAPTURECHANGED || s.msg == WM_CHAR || s.msg == WM_KEYDOWN)
      out.emplace_back(s.hwnd, s.msg);
  return out;
}

// The parent sits at the screen origin, so screen points equal its client points. The children
// cover x from 0 to 100 and from 150 to 250, which leaves a gap that belongs to the parent.
struct InputFixture : ::testing::Test {
  UiDriver ui;
  HWND top = MakeTop(0, 0, 300, 200);
  HWND left = MakeChild(top, 1, 0, 0, 100, 100);
  HWND right = MakeChild(top, 2, 150, 0, 100, 100);
  void SetUp() override {
    ui.PumpUntilIdle();
    Log().clear();
  }
};

TEST_F(InputFixture, ClicksGoToTheDeepestEnabledWindowWithClientPoints) {
  HWND inner = MakeChild(left, 3, 10, 10, 20, 20);
  ui.Click(POINT{15, 16});
  ASSERT_FALSE(MouseLog().empty());
  EXPECT_EQ(MouseLog().back(), std::make_pair(inner, WM_LBUTTONUP));
  LPARAM at = 0;
  // The last release wins; inner starts at (10, 10), so the screen point (15, 16) arrives as (5,
  // 6).
  for (const Seen& s : Log())
    if (s.msg == WM_LBUTTONUP) at = s.lParam;
  EXPECT_EQ(GET_X_LPARAM(at), 5);
  EXPECT_EQ(GET_Y_LPARAM(at), 6);
  EnableWindow(inner, FALSE);
  Log().clear();
  ui.Click(POINT{15, 16});
  EXPECT_EQ(MouseLog().back(), std::make_pair(left, WM_LBUTTONUP));  // a disabled child passes it on
  EnableWindow(top, FALSE);
  Log().clear();
  ui.Click(POINT{15, 16});
  EXPECT_TRUE(MouseLog().empty());  // a disabled top-level window takes nothing
}

TEST_F(InputFixture, TrackedWindowsGetMouseLeave) {
  ui.MoveTo(POINT{50, 50});
  TRACKMOUSEEVENT tme{};
  tme.dwFlags = TME_LEAVE;
  // The same request is used twice below, because one request yields only one leave message.
  tme.hwndTrack = left;
  ASSERT_TRUE(TrackMouseEvent(&tme));
  ui.MoveTo(POINT{60, 50});
  EXPECT_TRUE(MessagesOf(left, {WM_MOUSELEAVE}).empty());
  ui.MoveTo(POINT{160, 50});
  auto log = MouseLog();
  // The leave must come before the new window's first move. The earlier moves over left make sure
  // that the log holds two entries to look at.
  std::vector<std::pair<HWND, UINT>> tail(log.end() - 2, log.end());
  EXPECT_EQ(tail, (std::vector<std::pair<HWND, UINT>>{{left, WM_MOUSELEAVE}, {right, WM_MOUSEMOVE}}));
  // Tracking once is one leave; tracking from outside leaves at once.
  ui.MoveTo(POINT{170, 50});
  EXPECT_EQ(MessagesOf(left, {WM_MOUSELEAVE}).size(), 1u);
  // The pointer is at (170, 50), outside left, so the request is answered by the next pump without
  // another move.
  ASSERT_TRUE(TrackMouseEvent(&tme));
  ui.PumpUntilIdle();
  EXPECT_EQ(MessagesOf(left, {WM_MOUSELEAVE}).size(), 2u);
}

TEST_F(InputFixture, CaptureTakesAllMouseInputUntilReleased) {
  SetCapture(left);
  // This point lies over right, yet left gets the move, with an x of 200 that exceeds its own
  // width of 100.
  ui.MoveTo(POINT{200, 50});
  EXPECT_EQ(MouseLog().back(), std::make_pair(left, WM_MOUSEMOVE));
  LPARAM at = 0;
  for (const Seen& s : Log())
    if (s.msg == WM_MOUSEMOVE) at = s.lParam;
  EXPECT_EQ(GET_X_LPARAM(at), 200);  // in the capture window's client coordinates
  SetCapture(right);                 // the old capture window hears that it lost it
  EXPECT_EQ(MessagesOf(left, {WM_CAPTURECHANGED}).size(), 1u);
  ReleaseCapture();
  EXPECT_EQ(MessagesOf(right, {WM_CAPTURECHANGED}).size(), 1u);
  EXPECT_EQ(GetCapture(), nullptr);
  ui.MoveTo(POINT{50, 50});
  EXPECT_EQ(MouseLog().back(), std::make_pair(left, WM_MOUSEMOVE));
}

TEST_F(InputFixture, DoubleClicksNeedTheClassStyleAndTheTimeLimit) {
  HWND dbl = MakeChild(top, 5, 0, 120, 50, 50, WS_CHILD | WS_VISIBLE, "TestWndDbl");
  ui.DoubleClick(POINT{10, 10});
  EXPECT_TRUE(MessagesOf(left, {WM_LBUTTONDBLCLK}).empty());
  // The class of left lacks CS_DBLCLKS, so the second press arrives as an ordinary one.
  EXPECT_EQ(MessagesOf(left, {WM_LBUTTONDOWN}).size(), 2u);
  ui.DoubleClick(POINT{10, 130});
  EXPECT_EQ(MessagesOf(dbl, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
  Log().clear();
  // This press follows a double click directly and must not pair with it; the one after the wait
  // is a millisecond too late to pair with this one.
  ui.Click(POINT{10, 130});
  ui.Advance(GetDoubleClickTime() + 1);
  ui.Click(POINT{10, 130});
  EXPECT_TRUE(MessagesOf(dbl, {WM_LBUTTONDBLCLK}).empty());
}

TEST_F(InputFixture, KeysAndTextGoToTheFocusWindowAsCp936) {
  SetFocus(right);
  ui.Key(VK_RETURN);
  ui.Type("a黑");
  std::vector<WPARAM> chars;
  for (const Seen& s : Log())
    if (s.msg == WM_CHAR && s.hwnd == right) chars.push_back(s.wParam);
  // The second character is two bytes in code page 936 and arrives as two WM_CHAR messages, lead
  // byte first.
  EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 0xBA, 0xDA}));
  // The one key down is from Return; typed text brings characters without key messages.
  EXPECT_EQ(MessagesOf(right, {WM_KEYDOWN}).size(), 1u);
}

}  // namespace
