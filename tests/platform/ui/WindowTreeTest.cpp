/*
 * These tests build small window trees through the Win32-style calls and check the messages,
 * geometry, stacking order and styles that come back. Each test first creates a UiDriver, then its
 * windows, and then acts either by direct calls or by mouse input played through the driver. The
 * destruction test reads the message log returned by Log(), so what window creation put there has
 * to be cleared before the step under test. The maximise test registers its own window class,
 * because it must answer a message itself.
 */
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "tests/support/UiDriver.h"

namespace {

TEST(WindowTree, DestroyGoesDownWithDestroyThenUpWithNcDestroyAndTakesOwnedWindows) {
  UiDriver ui;
  HWND top = MakeTop(0, 0, 200, 200);
  HWND child = MakeChild(top, 1, 0, 0, 100, 100);
  HWND grandchild = MakeChild(child, 2, 0, 0, 50, 50);
  HWND owned =
      CreateWindowEx(0, "TestWnd", "owned", WS_POPUP, 0, 0, 10, 10, child, nullptr, nullptr, nullptr);
  ASSERT_EQ(GetParent(owned), top);  // a top-level window is owned by the top-level window of its parent
  // Creating the windows may log messages too; from here on the log holds only what the
  // destruction causes.
  Log().clear();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> got;
  for (const Seen& s : Log())
    if (s.msg == WM_DESTROY || s.msg == WM_NCDESTROY) got.emplace_back(s.hwnd, s.msg);
  // The owned window is finished completely before its owner hears WM_DESTROY. WM_DESTROY then
  // runs parent first, while WM_NCDESTROY runs deepest child first, so a parent outlives its
  // children.
  std::vector<std::pair<HWND, UINT>> want{
      {owned, WM_DESTROY},      {owned, WM_NCDESTROY},      {top, WM_DESTROY},     {child, WM_DESTROY},
      {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(got, want);
  for (HWND h : {top, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(DestroyWindow(top));
}

TEST(WindowTree, GeometryIdsTextAndZOrder) {
  UiDriver ui;
  HWND top = MakeTop(100, 50, 300, 200, WS_POPUP | WS_VISIBLE | WS_BORDER);
  HWND a = MakeChild(top, 11, 10, 20, 40, 30);
  HWND b = MakeChild(top, 12, 0, 0, 10, 10);
  RECT r;
  GetClientRect(top, &r);
  EXPECT_EQ(r.right, 298);  // a one-pixel border on each side
  GetWindowRect(a, &r);
  // 100 for the parent, 1 for its border and 10 for the child's own offset; the top is 50 + 1 + 20
  // = 71.
  EXPECT_EQ(r.left, 111);
  EXPECT_EQ(r.top, 71);
  POINT p{0, 0};
  ClientToScreen(a, &p);
  EXPECT_EQ(p.x, 111);
  // The point is now (111, 71) on the screen; taking off the client origin (101, 51) gives (10,
  // 20).
  ScreenToClient(top, &p);
  EXPECT_EQ(p.y, 20);
  EXPECT_EQ(GetDlgItem(top, 12), b);
  EXPECT_EQ(GetDlgCtrlID(a), 11);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);  // children keep the order they were made in
  // The two flags make the zero position and size count for nothing, so only the order changes.
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);
  SetWindowText(top, "翠岫围棋");
  EXPECT_EQ(FindWindow(nullptr, "翠岫围棋"), top);
  // Class names match whatever their case.
  EXPECT_EQ(FindWindow("testwnd", nullptr), top);
  EXPECT_EQ(FindWindow(nullptr, "none"), nullptr);
  ShowWindow(top, SW_HIDE);
  // The child's own style still says visible, but a hidden ancestor hides it.
  EXPECT_FALSE(IsWindowVisible(a));
}

TEST(WindowTree, TopmostWindowsStayAboveAndOwnedWindowsAboveTheirOwner) {
  UiDriver ui;
  HWND pinned = MakeTop(0, 0, 50, 50, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  HWND owner = MakeTop(0, 0, 50, 50);
  HWND box = CreateWindowEx(0, "TestWnd", "owned", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, owner, nullptr,
                            nullptr, nullptr);
  HWND other = MakeTop(0, 0, 50, 50);
  EXPECT_EQ(GetTopWindow(nullptr), pinned);
  // Activation raises the owner above `other`, and its owned box has to come along, yet neither
  // may pass the topmost window.
  SetActiveWindow(owner);
  EXPECT_EQ(GetWindow(pinned, GW_HWNDNEXT), box);
  EXPECT_EQ(GetWindow(box, GW_HWNDNEXT), owner);
  EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
}

TEST(WindowTree, MaximizeUsesMinMaxInfoAndCaptionDragMovesTheWindow) {
  UiDriver ui;
  // Static, because a lambda that captures cannot become a plain window procedure.
  static MINMAXINFO wanted;
  wanted.ptMaxSize = POINT{700, 500};
  wanted.ptMaxPosition = POINT{0, -23};
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GETMINMAXINFO) {
      auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
      mmi->ptMaxSize = wanted.ptMaxSize;
      mmi->ptMaxPosition = wanted.ptMaxPosition;
      return 0;
    }
    return DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = "MaxWnd";
  RegisterClass(&wc);
  HWND w = CreateWindowEx(0, "MaxWnd", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200, 150, nullptr,
                          nullptr, nullptr, nullptr);
  ui.PumpUntilIdle();
  // Drag by the caption: 10 px below the top edge, in the middle.
  RECT r;
  GetWindowRect(w, &r);
  // The move is by (30, 50), so the corner goes from (40, 40) to (70, 90).
  ui.Drag(POINT{r.left + 100, r.top + 10}, POINT{r.left + 130, r.top + 60});
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 70);
  EXPECT_EQ(r.top, 90);
  ui.DoubleClick(POINT{r.left + 100, r.top + 10});
  EXPECT_TRUE(IsZoomed(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r.top, -23);
  EXPECT_EQ(r.right - r.left, 700);
  // Restoring must bring back the rectangle from after the drag, not the one the window was
  // created with.
  SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 70);
  EXPECT_EQ(r.right - r.left, 200);
  SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(w));
}

}  // namespace

namespace {

// An overlapped window keeps its caption even when its style lost the border bit, so a frame that
// hides its caption above the screen still shows its client area from the top edge.
TEST(WindowTree, OverlappedWindowsAlwaysHaveACaption) {
  UiDriver ui;
  // WS_CAPTION is two bits, WS_BORDER among them, which is why the checks below compare the whole
  // mask.
  const DWORD noBorder = (WS_OVERLAPPEDWINDOW & ~WS_BORDER) | WS_VISIBLE;
  HWND overlapped = MakeTop(0, 0, 200, 200, noBorder);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(overlapped, GWL_STYLE)) & WS_CAPTION, WS_CAPTION);
  HWND popup = MakeTop(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(popup, GWL_STYLE)) & WS_CAPTION, 0u);
}

}  // namespace
