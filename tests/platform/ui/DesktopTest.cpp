// What a backend with a native window per top-level window reads and reports: the damage of each
// surface, input delivered to one window, activation and moves by the window manager.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestWindow.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Desktop.h"
#include "tests/support/UiDriver.h"

// Compares edge by edge for EXPECT_EQ, also inside vectors of RECT. It stands outside the
// anonymous namespace so that gtest and the standard library can find it through the argument
// type.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

// Two overlapping windows: lower covers (0, 0) to (300, 200), upper covers (100, 50) to (400,
// 250). The driver is declared first because members are initialised in order and the windows need
// it.
struct DesktopFixture : ::testing::Test {
  UiDriver ui;
  HWND lower = MakeTop(0, 0, 300, 200);
  HWND upper = MakeTop(100, 50, 300, 200);
  // Creating the windows paints them, so that damage and those messages are taken away before a
  // test starts.
  void SetUp() override {
    ui.PumpUntilIdle();
    ui::TakeSurfaceDamage(lower);
    ui::TakeSurfaceDamage(upper);
    Log().clear();
  }
};

TEST_F(DesktopFixture, DamageIsWhatWasPaintedSinceItWasLastTaken) {
  EXPECT_EQ(ui::TakeSurfaceDamage(lower), RECT{});
  RECT part{10, 20, 30, 40};
  // Invalidating only marks the area; the damage arises when the pump paints it.
  InvalidateRect(lower, &part, TRUE);
  ui.PumpUntilIdle();
  EXPECT_EQ(ui::TakeSurfaceDamage(lower), part);
  // Taking the damage also resets it, and each surface keeps its own.
  EXPECT_EQ(ui::TakeSurfaceDamage(lower), RECT{});
  EXPECT_EQ(ui::TakeSurfaceDamage(upper), RECT{});
  // Drawing through a DC outside painting counts too, clipped to the surface.
  HWND child = MakeChild(upper, 7, 250, 150, 100, 100);
  // The new child's first paint damages the upper surface as well; it is taken here so that only
  // the DC below is measured.
  ui.PumpUntilIdle();
  ui::TakeSurfaceDamage(upper);
  HDC dc = GetDC(child);
  ReleaseDC(child, dc);
  // The child starts at (250, 150) and would reach (350, 250), but the surface is 300 by 200, so
  // the damage stops at its edge.
  EXPECT_EQ(ui::TakeSurfaceDamage(upper), (RECT{250, 150, 300, 200}));
}

TEST_F(DesktopFixture, MouseInputGoesToTheWindowTheWindowingSystemDeliveredItTo) {
  // (150, 100) lies in both; the windowing system says the lower window is on top there.
  ui::InjectMouseButtonIn(lower, ui::MouseButton::Left, true, POINT{150, 100});
  ui::InjectMouseButtonIn(lower, ui::MouseButton::Left, false, POINT{150, 100});
  ui.PumpUntilIdle();
  EXPECT_EQ(MessagesOf(lower, {WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_TRUE(MessagesOf(upper, {WM_LBUTTONDOWN}).empty());
  EXPECT_EQ(GetActiveWindow(), lower);
  // A point outside the window it came with (the button held beyond its edge) goes by the z-order.
  Log().clear();
  // (350, 220) is beyond the lower window's corner at (300, 200) but inside the upper one, which
  // reaches (400, 250).
  ui::InjectMouseMoveIn(lower, POINT{350, 220});
  ui.PumpUntilIdle();
  EXPECT_EQ(MessagesOf(upper, {WM_MOUSEMOVE}).size(), 1u);
}

TEST_F(DesktopFixture, FocusFromTheWindowManagerActivatesOrHandsOnToTheModalWindow) {
  // The other window is made active first, so that a change can only come from the injected
  // activation.
  SetActiveWindow(upper);
  ui::InjectActivate(lower);
  ui.PumpUntilIdle();
  EXPECT_EQ(GetActiveWindow(), lower);
  HWND dialog = CreateWindowEx(0, "TestWnd", "dialog", WS_POPUP | WS_VISIBLE, 20, 20, 50, 50, lower, nullptr,
                               nullptr, nullptr);
  // A disabled owner is what marks the dialog as modal here: activating the owner must end at the
  // enabled dialog it owns.
  EnableWindow(lower, FALSE);
  SetActiveWindow(upper);
  ui::InjectActivate(lower);
  ui.PumpUntilIdle();
  EXPECT_EQ(GetActiveWindow(), dialog);
}

TEST_F(DesktopFixture, AMoveByTheWindowManagerIsAMoveOfTheWindow) {
  SetActiveWindow(lower);
  Log().clear();
  ui::InjectWindowMoved(upper, POINT{400, 300});
  ui.PumpUntilIdle();
  RECT r;
  GetWindowRect(upper, &r);
  // Only the origin changes: 400 + 300 gives 700 and 300 + 200 gives 500. Hence WM_MOVE comes
  // without WM_SIZE, and the active window stays as it was.
  EXPECT_EQ(r, (RECT{400, 300, 700, 500}));
  auto moves = MessagesOf(upper, {WM_MOVE, WM_SIZE});
  EXPECT_EQ(moves, std::vector<UINT>{WM_MOVE});
  EXPECT_EQ(GetActiveWindow(), lower);
}

// The work area leaves out 30 rows at the top and 28 at the bottom, so filling it cannot be
// confused with filling the screen.
struct WorkAreaBackend : ui::Backend {
  const char* Name() const override { return "test"; }
  SIZE ScreenSize() const override { return SIZE{1024, 768}; }
  RECT WorkArea() const override { return RECT{0, 30, 1024, 740}; }
  void PlayWave(const std::vector<std::uint8_t>&, bool) override {}
  void StopSound() override {}
};

TEST_F(DesktopFixture, MaximisedWindowsFillTheWorkArea) {
  WorkAreaBackend backend;
  ui::Backend* before = ui::GetBackend();
  ui::SetBackend(&backend);
  HWND w = MakeTop(10, 10, 200, 100, WS_POPUP | WS_VISIBLE);
  ShowWindow(w, SW_MAXIMIZE);
  RECT r;
  GetWindowRect(w, &r);
  // The earlier backend goes back before the local one, registered by address, leaves scope.
  ui::SetBackend(before);
  EXPECT_EQ(r, (RECT{0, 30, 1024, 740}));
}

TEST_F(DesktopFixture, TheWindowListCarriesWhatANativeWindowShows) {
  SetWindowText(upper, "标题");
  HWND owned = CreateWindowEx(WS_EX_LAYERED | WS_EX_TOPMOST, "TestWnd", "owned", WS_POPUP | WS_VISIBLE, 0, 0,
                              40, 40, upper, nullptr, nullptr, nullptr);
  SetLayeredWindowAttributes(owned, RGB(255, 0, 255), 0, LWA_COLORKEY);
  SetWindowRgn(owned, CreateRectRgn(0, 0, 20, 20), FALSE);
  auto tops = ui::GetTopLevelWindows();
  // The fixture's two windows and the owned one; the test must stop here on another count because
  // it indexes the list next.
  ASSERT_EQ(tops.size(), 3u);
  EXPECT_EQ(tops[0].hwnd, owned);  // topmost first
  EXPECT_EQ(tops[0].owner, upper);
  EXPECT_TRUE(tops[0].shaped);
  EXPECT_EQ(tops[0].shape, (std::vector<RECT>{RECT{0, 0, 20, 20}}));
  EXPECT_EQ(tops[0].layeredFlags, static_cast<DWORD>(LWA_COLORKEY));
  EXPECT_EQ(tops[0].layeredKey, RGB(255, 0, 255));
  // Found by handle, so the test does not depend on where upper stands among the windows below the
  // topmost one.
  auto it = std::find_if(tops.begin(), tops.end(), [&](const auto& t) { return t.hwnd == upper; });
  ASSERT_NE(it, tops.end());
  EXPECT_EQ(it->text, "标题");
  EXPECT_TRUE(it->visible);
  ASSERT_NE(it->surface, nullptr);
  EXPECT_EQ(it->surface->width, 300);
}

}  // namespace
