#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/backend/Backends.h"
#include "platform/base/Clock.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/User.h"

extern char** environ;

namespace {

POINT g_click{-1, -1};
bool g_painted = false;

LRESULT CALLBACK TargetProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_LBUTTONDOWN) g_click = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
  if (m == WM_PAINT) g_painted = true;
  return DefWindowProc(h, m, w, l);
}

void PumpFor(int realMs, bool (*done)()) {
  SteadyClock clock;
  std::uint64_t end = clock.NowMs() + static_cast<std::uint64_t>(realMs);
  MSG msg;
  while (clock.NowMs() < end && !done()) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    if (done()) break;
    ui::WaitForEvents(50);
  }
}

TEST(SdlSmoke, AClickFromTheXServerReachesTheWindowUnderIt) {
  if (!std::getenv("TAVELO_SMOKE") || !std::getenv("DISPLAY"))
    GTEST_SKIP() << "needs TAVELO_SMOKE=1 and DISPLAY";
  auto backend = backend::CreateSdlBackend();
  ASSERT_NE(backend, nullptr);
  ui::SetBackend(backend.get());
  WNDCLASS wc{};
  wc.lpfnWndProc = TargetProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_HIGHLIGHT + 1));
  wc.lpszClassName = "SmokeTarget";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND w = CreateWindowEx(0, "SmokeTarget", "smoke", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, nullptr,
                          nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  PumpFor(5000, [] { return g_painted; });
  ASSERT_TRUE(g_painted);
  ui::WaitForEvents(0);  // presents the screen

  // The SDL window shows the screen 1:1, so (150, 160) in it is (50, 60) in our window.
  const char* argv[] = {"xdotool", "search", "--sync", "--name", "^tavelo$", "mousemove", "--window",
                        "%1",      "150",    "160",    "click",  "1",        nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  PumpFor(10000, [] { return g_click.x >= 0; });
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(g_click.x, 50);
  EXPECT_EQ(g_click.y, 60);
  DestroyWindow(w);
  ui::SetBackend(nullptr);
}

}  // namespace
