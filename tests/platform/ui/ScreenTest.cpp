#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"
#include "platform/ui/User.h"
#include "tests/support/UiDriver.h"

namespace {

// Windows that fill their client area with the colour in their user data.
LRESULT CALLBACK FillProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(h, GWL_USERDATA)));
    FillRect(dc, &rc, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

HWND Filled(HWND parent, COLORREF c, int x, int y, int w, int h, DWORD style, DWORD ex = 0) {
  WNDCLASS wc{};
  if (!GetClassInfo(nullptr, "Fill", &wc)) {
    wc = WNDCLASS{};
    wc.lpfnWndProc = FillProc;
    wc.lpszClassName = "Fill";
    RegisterClass(&wc);
  }
  HWND hwnd = CreateWindowEx(ex, "Fill", "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
  SetWindowLongPtr(hwnd, GWL_USERDATA, static_cast<LONG_PTR>(c));
  InvalidateRect(hwnd, nullptr, TRUE);
  return hwnd;
}

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);
constexpr std::uint32_t kRedPx = 0xFF0000, kBluePx = 0x0000FF, kGreenPx = 0x00FF00;
constexpr std::uint32_t kDesktop = ui::kDesktopColour & 0xFFFFFF;

TEST(Screen, ChildrenPaintClippedIntoTheirTopLevelSurface) {
  struct Case {
    const char* name;
    DWORD parentStyle;
    DWORD siblingStyle;
  };
  // Whatever the clipping styles, the finished screen shows every child over its parent; the styles
  // decide what a parent's own painting may cover, checked below through a DC while the children stand.
  for (const Case& c : {Case{"clip children", WS_CLIPCHILDREN, WS_CLIPSIBLINGS}, Case{"no clipping", 0, 0}}) {
    SCOPED_TRACE(c.name);
    UiDriver ui;
    HWND top = Filled(nullptr, kRed, 10, 10, 200, 100, WS_POPUP | WS_VISIBLE | c.parentStyle);
    HWND lower = Filled(top, kBlue, 20, 20, 60, 40, WS_CHILD | WS_VISIBLE | c.siblingStyle);
    HWND upper = Filled(top, kGreen, 50, 30, 60, 40, WS_CHILD | WS_VISIBLE | c.siblingStyle);
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ui.PumpUntilIdle();
    EXPECT_EQ(ui.ScreenPixel(15, 15), kRedPx);
    EXPECT_EQ(ui.ScreenPixel(35, 35), kBluePx);
    EXPECT_EQ(ui.ScreenPixel(100, 60), kGreenPx);
    EXPECT_EQ(ui.ScreenPixel(5, 5), kDesktop);
    // Painting the parent again: only without WS_CLIPCHILDREN does it reach under the children.
    HDC dc = GetDC(top);
    RECT all{0, 0, 200, 100};
    HBRUSH b = CreateSolidBrush(kRed);
    FillRect(dc, &all, b);
    DeleteObject(b);
    ReleaseDC(top, dc);
    EXPECT_EQ(ui.ScreenPixel(35, 35), c.parentStyle ? kBluePx : kRedPx);
    // The lower sibling painting where the upper one lies: clipped only with WS_CLIPSIBLINGS.
    ui.PumpUntilIdle();
    InvalidateRect(top, nullptr, TRUE);
    ui.PumpUntilIdle();
    dc = GetDC(lower);
    b = CreateSolidBrush(kBlue);
    RECT lr{0, 0, 60, 40};
    FillRect(dc, &lr, b);
    DeleteObject(b);
    ReleaseDC(lower, dc);
    EXPECT_EQ(ui.ScreenPixel(65, 45), c.siblingStyle ? kGreenPx : kBluePx);
  }
}

TEST(Screen, WindowRegionsAndLayeredWindowsInTheComposedScreen) {
  UiDriver ui;
  HWND back = Filled(nullptr, kBlue, 0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
  HWND round = Filled(nullptr, kRed, 10, 10, 100, 100, WS_POPUP | WS_VISIBLE);
  SetWindowRgn(round, CreateEllipticRgn(0, 0, 100, 100), TRUE);
  HWND glass = Filled(nullptr, kGreen, 150, 150, 100, 100, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  SetLayeredWindowAttributes(glass, 0, 128, LWA_ALPHA);
  HWND keyed = Filled(nullptr, RGB(255, 0, 255), 150, 10, 50, 50, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  SetLayeredWindowAttributes(keyed, RGB(255, 0, 255), 255, LWA_COLORKEY);
  ui.PumpUntilIdle();
  EXPECT_EQ(ui.ScreenPixel(60, 60), kRedPx);    // inside the ellipse
  EXPECT_EQ(ui.ScreenPixel(12, 12), kBluePx);   // its corner shows what lies below
  EXPECT_EQ(ui.ScreenPixel(175, 30), kBluePx);  // the key colour is transparent
  std::uint32_t mixed = ui.ScreenPixel(200, 200);
  EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), 128, 1);  // half green over blue
  EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 127, 1);
  // The region also shapes input: a click in the corner reaches the window below.
  EXPECT_EQ(WindowFromPoint(POINT{12, 12}), back);
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), round);
  EXPECT_TRUE(ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/screen_regions.png"));
  ShowWindow(round, SW_MINIMIZE);
  ui.PumpUntilIdle();
  EXPECT_EQ(ui.ScreenPixel(60, 60), kBluePx);
}

}  // namespace
