// The window layer's costs: dispatching posted messages, a full repaint of a game-window-sized
// window with 40 children, and the CPU an idle loop with two timers uses over 10 s of real time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "platform/backend/Backends.h"
#include "platform/base/Clock.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/User.h"

namespace {

constexpr UINT WM_BENCH = WM_USER + 1;
long g_received = 0;

// Counts into a global, which the benchmark compares with the number posted once the queue is
// drained.
LRESULT CALLBACK CountProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_BENCH) {
    ++g_received;
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

// Paints a background, a frame and a line of text, as the skinned windows do.
LRESULT CALLBACK PaintProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // BeginPaint also validates the update region. Without it WM_PAINT would keep coming back and
  // Pump would never find the queue empty.
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    HBRUSH b = CreateSolidBrush(RGB(200, 180, 120));
    FillRect(dc, &rc, b);
    DeleteObject(b);
    FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    // The length is in CP936 bytes: 4 for the first two characters, 1 for the space, 2 for each
    // pair of digits and 2 for each of the other characters, 13 in all.
    TextOut(dc, 4, 4, "悔棋 00分30秒", 13);
    EndPaint(h, &ps);
    return 0;
  }
  // Claims the erase as done, since WM_PAINT fills the whole client area itself.
  if (m == WM_ERASEBKGND) return 1;
  return DefWindowProc(h, m, w, l);
}

// Can be called again for the same name: the benchmark library may enter a benchmark function
// several times, and a class can be registered only once.
void Register(const char* name, WNDPROC proc) {
  WNDCLASS wc{};
  if (GetClassInfo(nullptr, name, &wc)) return;
  wc = WNDCLASS{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

// Order matters at both ends. The backend member exists before the constructor body installs it.
// At the end the window manager is reset while the backend is still installed, then the pointer is
// cleared, and only after that does the member free the backend.
struct Headless {
  std::unique_ptr<ui::Backend> backend = backend::CreateHeadlessBackend(SIZE{1024, 768});
  Headless() { ui::SetBackend(backend.get()); }
  ~Headless() {
    ui::ResetWindowManager();
    ui::SetBackend(nullptr);
  }
};

// Drains the queue without waiting and returns how many messages were dispatched. Invalidated
// windows get their WM_PAINT here too.
int Pump() {
  MSG msg;
  int n = 0;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    DispatchMessage(&msg);
    ++n;
  }
  return n;
}

void BM_DispatchPostedMessages(benchmark::State& state) {
  Headless h;
  Register("BenchCount", CountProc);
  HWND w = CreateWindowEx(0, "BenchCount", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const long n = state.range(0);
  for (auto _ : state) {
    g_received = 0;
    // The whole batch is queued before the first dispatch, so the queue must hold a million
    // messages at once.
    for (long i = 0; i < n; ++i) PostMessage(w, WM_BENCH, static_cast<WPARAM>(i), 0);
    Pump();
    if (g_received != n) state.SkipWithError("messages lost");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DispatchPostedMessages)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FullRepaint40Children(benchmark::State& state) {
  Headless h;
  Register("BenchPaint", PaintProc);
  HWND top = CreateWindowEx(0, "BenchPaint", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1024, 738,
                            nullptr, nullptr, nullptr, nullptr);
  for (int i = 0; i < 40; ++i) {
    // Eight columns by five rows without overlap. The last child, i = 39, starts at 886, 580 and
    // ends at 1004, 700, inside the 1024 x 738 parent.
    int x = (i % 8) * 126 + 4, y = (i / 8) * 140 + 20;
    CreateWindowEx(0, "BenchPaint", "", WS_CHILD | WS_VISIBLE, x, y, 118, 120, top,
                   reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(100 + i)), nullptr, nullptr);
  }
  // Handles what creating the windows left pending, so that the first timed round holds one
  // repaint only.
  Pump();
  for (auto _ : state) {
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    Pump();
    benchmark::DoNotOptimize(ui::GetScreen().pixels.data());
  }
  // One copy of the screen, for scale.
  Surface copy(1024, 738);
  const Surface& screen = ui::GetScreen();
  auto t0 = SteadyClock().NowMs();
  // Outside the timed loop. Both surfaces are 1024 wide, so the prefix is the screen's top 738
  // rows; over 200 copies, one millisecond of clock time counts as 0.005 ms.
  for (int i = 0; i < 200; ++i)
    std::copy(screen.pixels.begin(), screen.pixels.begin() + copy.pixels.size(), copy.pixels.begin());
  auto t1 = SteadyClock().NowMs();
  state.counters["copy_ms"] = static_cast<double>(t1 - t0) / 200.0;
}
BENCHMARK(BM_FullRepaint40Children)->Unit(benchmark::kMillisecond);

// User plus system time of the whole process, all threads included.
double CpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

long g_ticks = 0;
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { ++g_ticks; }

// The real loop (steady clock, headless backend) with timers of 1 s and 100 ms: it must sleep in
// between, so its CPU time over 10 s stays far below the elapsed time.
void BM_IdleLoopWithTwoTimers(benchmark::State& state) {
  Headless h;
  for (auto _ : state) {
    g_ticks = 0;
    SetTimer(nullptr, 0, 1000, Tick);
    UINT_PTR fast = SetTimer(nullptr, 0, 100, Tick);
    (void)fast;
    SteadyClock clock;
    double cpu0 = CpuSeconds();
    std::uint64_t end = clock.NowMs() + 10000;
    MSG msg;
    while (clock.NowMs() < end) {
      if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessage(&msg);
        continue;
      }
      // Sleeps until the next timer but not past the end: with 100 ms to the timer and 40 ms left
      // it waits 40. A negative wait means no timer, so the remaining time is used.
      int wait = ui::TimeUntilNextTimer();
      int left = static_cast<int>(end - clock.NowMs());
      ui::WaitForEvents(wait < 0 || wait > left ? left : wait);
    }
    double cpu = CpuSeconds() - cpu0;
    state.counters["cpu_ms_per_10s"] = cpu * 1000.0;
    state.counters["ticks"] = static_cast<double>(g_ticks);
  }
}
// One iteration is already ten seconds long. Real time is reported because the CPU time of a
// sleeping loop is close to nothing.
BENCHMARK(BM_IdleLoopWithTwoTimers)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
