// The sdl backend on a real X server under a real window manager: every top-level window is an X
// window of its own, and what the window manager does (moving, iconifying, restoring, stacking,
// closing, focus) reaches the program as it would on the desktop. Input comes from xdotool. Skips
// unless TAVELO_SMOKE=1 and a display are present (.ci/run runs it under xvfb-run); starts openbox
// when no window manager runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/Backends.h"
#include "platform/backend/XScreen.h"
#include "platform/base/Clock.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/User.h"

// Last: Xlib's macros (None, Bool, Status...) would otherwise meet the other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/backend/XWindows.h"

extern char** environ;

namespace {

Display* g_x = nullptr;
pid_t g_wm = 0;
bool g_wmMaps = false;
std::unique_ptr<ui::Backend> g_backend;

struct Seen {
  int clicks = 0;
  POINT lastClick{-1, -1};
  int closes = 0;
  int restores = 0;  // WM_SIZE SIZE_RESTORED after a minimise
  bool painted = false;
} g_seen;

// A plain top-level window: a press in its top 30 pixels drags it like a caption, any other press
// counts as a click.
LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_LBUTTONDOWN:
      if (GET_Y_LPARAM(l) < 30) {
        SendMessage(h, WM_NCLBUTTONDOWN, HTCAPTION, l);
      } else {
        ++g_seen.clicks;
        g_seen.lastClick = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      }
      return 0;
    case WM_CLOSE:
      ++g_seen.closes;
      break;
    case WM_SIZE:
      if (w == SIZE_RESTORED) ++g_seen.restores;
      break;
    case WM_PAINT:
      g_seen.painted = true;
      break;
    default:
      break;
  }
  return DefWindowProc(h, m, w, l);
}

bool Pump(int realMs, const std::function<bool()>& done) {
  SteadyClock clock;
  std::uint64_t end = clock.NowMs() + static_cast<std::uint64_t>(realMs);
  MSG msg;
  while (clock.NowMs() < end) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    if (done()) return true;
    ui::WaitForEvents(20);
  }
  return done();
}

pid_t Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
  return pid;
}

// Runs xdotool while the loop keeps running (the windows must answer while it works).
bool Xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  pid_t pid = Spawn(args);
  if (!pid) return false;
  int status = 0;
  bool done = Pump(10000, [&] { return waitpid(pid, &status, WNOHANG) == pid; });
  if (!done) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Utf8Property(Window w, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(g_x, w, XInternAtom(g_x, name, False), 0, 1024, False, AnyPropertyType, &type,
                         &format, &n, &after, &data) == Success &&
      data) {
    out.assign(reinterpret_cast<char*>(data), n);
  }
  if (data) XFree(data);
  return out;
}

// The client window with that title (UTF-8), wherever the window manager put it.
Window FindClient(Window under, const std::string& title) {
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(g_x, under, &root, &parent, &kids, &n)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < n && !found; ++i) {
    if (Utf8Property(kids[i], "_NET_WM_NAME") == title)
      found = kids[i];
    else
      found = FindClient(kids[i], title);
  }
  if (kids) XFree(kids);
  return found;
}

Window Find(const std::string& title) { return FindClient(DefaultRootWindow(g_x), title); }

// The window's rectangle on the screen, null when it is not mapped.
bool Geometry(Window w, RECT* out) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(g_x, w, &a) || a.map_state != IsViewable) return false;
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(g_x, w, DefaultRootWindow(g_x), 0, 0, &x, &y, &child);
  *out = RECT{x, y, x + a.width, y + a.height};
  return true;
}

// The first 32-bit item of a window's property, or -1.
long FirstLong(Window w, Atom prop, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  long value = -1;
  if (XGetWindowProperty(g_x, w, prop, 0, 1, False, type, &actual, &format, &n, &after, &data) == Success &&
      data && n > 0)
    value = reinterpret_cast<long*>(data)[0];
  if (data) XFree(data);
  return value;
}

long WmState(Window w) {
  const Atom state = XInternAtom(g_x, "WM_STATE", False);
  return FirstLong(w, state, state);
}

Window TransientFor(Window w) {
  const long owner = FirstLong(w, XA_WM_TRANSIENT_FOR, XA_WINDOW);
  return owner < 0 ? 0 : static_cast<Window>(owner);
}

// Where the window (its frame, a child of the root) stands in the stacking order, bottom 0.
int StackIndex(Window w) {
  Window root = DefaultRootWindow(g_x), parent = 0, r = 0, *kids = nullptr;
  unsigned int n = 0;
  for (Window cur = w;;) {
    if (!XQueryTree(g_x, cur, &r, &parent, &kids, &n)) return -1;
    if (kids) XFree(kids);
    if (parent == root) {
      w = cur;
      break;
    }
    cur = parent;
  }
  XQueryTree(g_x, root, &r, &parent, &kids, &n);
  int index = -1;
  for (unsigned int i = 0; i < n; ++i)
    if (kids[i] == w) index = static_cast<int>(i);
  if (kids) XFree(kids);
  return index;
}

std::uint32_t ScreenPixel(int x, int y) {
  XImage* image = XGetImage(g_x, DefaultRootWindow(g_x), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  std::uint32_t p = static_cast<std::uint32_t>(image->f.get_pixel(image, 0, 0)) & 0xFFFFFFu;
  image->f.destroy_image(image);
  return p;
}

void SendToRoot(Window w, const char* message, long l0) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(g_x, message, False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = l0;
  ev.xclient.data.l[1] = CurrentTime;
  ev.xclient.data.l[2] = 0;
  XSendEvent(g_x, DefaultRootWindow(g_x), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XFlush(g_x);
}

bool WindowManagerRuns() { return !Utf8Property(DefaultRootWindow(g_x), "_NET_SUPPORTING_WM_CHECK").empty(); }

// A window manager that has just started can drop a map request: a window of our own is mapped
// (again, until it is) before the tests' windows come.
bool WindowManagerMaps() {
  Window probe = XCreateSimpleWindow(g_x, DefaultRootWindow(g_x), 0, 0, 10, 10, 0, 0, 0);
  XSelectInput(g_x, probe, StructureNotifyMask);
  bool mapped = false;
  SteadyClock clock;
  const std::uint64_t end = clock.NowMs() + 10000;
  while (!mapped && clock.NowMs() < end) {
    XMapWindow(g_x, probe);
    XFlush(g_x);
    const std::uint64_t retry = clock.NowMs() + 300;
    XEvent ev;
    while (!mapped && clock.NowMs() < retry) {
      if (XCheckTypedWindowEvent(g_x, probe, MapNotify, &ev))
        mapped = true;
      else
        usleep(10000);
    }
  }
  XDestroyWindow(g_x, probe);
  XSync(g_x, False);
  return mapped;
}

std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

class SdlSmoke : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("TAVELO_SMOKE") || !std::getenv("DISPLAY")) return;
    g_x = XOpenDisplay(nullptr);
    if (!g_x) return;
    // Windows come and go while the tests look at the tree.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (!WindowManagerRuns()) {
      g_wm = Spawn({"openbox", "--sm-disable"});
      SteadyClock clock;
      std::uint64_t end = clock.NowMs() + 10000;
      while (g_wm && !WindowManagerRuns() && clock.NowMs() < end) usleep(20000);
    }
    if (WindowManagerRuns()) g_wmMaps = WindowManagerMaps();
    g_backend = backend::CreateSdlBackend();
    if (g_backend) ui::SetBackend(g_backend.get());
  }
  static void TearDownTestSuite() {
    ui::ResetWindowManager();
    ui::SetBackend(nullptr);
    g_backend.reset();
    if (g_wm) {
      kill(g_wm, SIGTERM);
      waitpid(g_wm, nullptr, 0);
      g_wm = 0;
    }
    if (g_x) XCloseDisplay(g_x);
    g_x = nullptr;
  }

  void SetUp() override {
    if (!g_x) GTEST_SKIP() << "needs TAVELO_SMOKE=1 and a display";
    ASSERT_TRUE(WindowManagerRuns()) << "no window manager (openbox) could be started";
    ASSERT_TRUE(g_wmMaps) << "the window manager maps no window";
    ASSERT_NE(g_backend, nullptr);
    g_seen = Seen{};
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_HIGHLIGHT + 1));
    wc.lpszClassName = "SmokeFrame";
    RegisterClass(&wc);
  }

  void TearDown() override {
    if (!g_x) return;
    // Each test starts on an empty screen.
    for (HWND h : ui::AllWindows()) DestroyWindow(h);
    Pump(3000, [] { return Find("smoke frame") == 0 && Find("smoke box") == 0 && Find("smoke keyed") == 0; });
  }

  // A shown, painted frame and its X window.
  HWND OpenFrame(Window* xw, int x = 100, int y = 100) {
    HWND w = CreateWindowEx(0, "SmokeFrame", "smoke frame", WS_POPUP | WS_VISIBLE, x, y, 300, 200, nullptr,
                            nullptr, nullptr, nullptr);
    Pump(5000, [&] {
      *xw = Find("smoke frame");
      RECT r;
      return *xw && Geometry(*xw, &r);
    });
    return w;
  }
};

TEST_F(SdlSmoke, EachTopLevelWindowIsAnXWindowOfItsOwnSizeAndNoOpenGlIsLoaded) {
  Window xw = 0;
  HWND w = OpenFrame(&xw);
  ASSERT_NE(xw, 0u) << "no X window for the frame";
  RECT r{};
  ASSERT_TRUE(Geometry(xw, &r));
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 100);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
  // Its first frame is on the screen: the window's pixels, not black.
  EXPECT_TRUE(Pump(3000, [] { return ScreenPixel(250, 200) == Rgb(GetSysColor(COLOR_HIGHLIGHT)); }));
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    EXPECT_EQ(line.find("libGL"), std::string::npos) << line;
    EXPECT_EQ(line.find("swrast"), std::string::npos) << line;
    EXPECT_EQ(line.find("libLLVM"), std::string::npos) << line;
  }
  DestroyWindow(w);
  EXPECT_TRUE(Pump(3000, [] { return Find("smoke frame") == 0; }));
}

// SDL starts beside the program; windows made meanwhile are laid out on the screen the display
// gives for its one monitor, which must be the screen SDL then finds.
TEST_F(SdlSmoke, TheScreenGivenBeforeSdlIsDoneIsTheOneItFinds) {
  backend::MonitorArea area;
  ASSERT_TRUE(backend::SingleMonitor(g_x, &area));
  EXPECT_EQ(area.width, DisplayWidth(g_x, DefaultScreen(g_x)));
  EXPECT_EQ(area.height, DisplayHeight(g_x, DefaultScreen(g_x)));
  const RECT work = g_backend->WorkArea();  // waits for the start
  const SIZE screen = g_backend->ScreenSize();
  EXPECT_EQ(screen.cx, area.width);
  EXPECT_EQ(screen.cy, area.height);
  EXPECT_EQ(work.left, area.workLeft);
  EXPECT_EQ(work.top, area.workTop);
  EXPECT_EQ(work.right, area.workRight);
  EXPECT_EQ(work.bottom, area.workBottom);
}

TEST_F(SdlSmoke, ACaptionDragMovesTheWindowAndTheNextClickStillCounts) {
  Window xw = 0;
  HWND w = OpenFrame(&xw);
  ASSERT_NE(xw, 0u);
  // At a person's pace: the window manager takes the drag over while the button is held.
  ASSERT_TRUE(Xdotool({"mousemove", "150", "110", "mousedown", "1", "sleep", "0.3", "mousemove", "200", "160",
                       "sleep", "0.3", "mousemove", "250", "210", "sleep", "0.3", "mouseup", "1"}));
  RECT r{};
  EXPECT_TRUE(Pump(5000,
                   [&] {
                     RECT in;
                     GetWindowRect(w, &in);
                     return Geometry(xw, &r) && r.left == 200 && r.top == 200 && in.left == 200 &&
                            in.top == 200;
                   }))
      << "X window at " << r.left << "," << r.top;
  ASSERT_TRUE(Xdotool({"mousemove", "260", "300", "click", "1"}));
  EXPECT_TRUE(Pump(3000, [] { return g_seen.clicks == 1; }));
  EXPECT_EQ(g_seen.lastClick.x, 60);
  EXPECT_EQ(g_seen.lastClick.y, 100);
  DestroyWindow(w);
}

// A window's input moving to another connection (SDL's, taking over the first window): only one
// client may hear a window's presses, so that a press in between reaches neither. The new hearer
// is handed it once, and holds the pointer until the release as if it had heard the press itself.
TEST_F(SdlSmoke, APressWhileAWindowsInputChangesHandsIsHandedOnOnce) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 400, 400, 200, 100, 0, 0, 0);
  XMapWindow(d, w);
  XFlush(d);
  RECT at{};
  ASSERT_TRUE(Pump(5000, [&] { return Geometry(w, &at); }));
  const std::string x = std::to_string(at.left + 50), y = std::to_string(at.top + 30);
  // Pressed while nobody hears the window's presses.
  ASSERT_TRUE(Xdotool({"mousemove", x, y, "mousedown", "1"}));
  XSelectInput(d, w, ButtonPressMask | ButtonReleaseMask | PointerMotionMask);
  EXPECT_TRUE(backend::PassOnUnheardPress(d, w));
  EXPECT_FALSE(backend::PassOnUnheardPress(d, w)) << "handed on twice";
  // Released off the window: the hold brings the release all the same.
  ASSERT_TRUE(Xdotool({"mousemove", "900", "900", "mouseup", "1"}));
  XEvent press{}, release{}, ev{};
  EXPECT_TRUE(XCheckTypedWindowEvent(d, w, ButtonPress, &press));
  EXPECT_EQ(press.xbutton.button, 1u);
  EXPECT_EQ(press.xbutton.x, 50);
  EXPECT_EQ(press.xbutton.y, 30);
  EXPECT_FALSE(XCheckTypedWindowEvent(d, w, ButtonPress, &ev)) << "a second press";
  EXPECT_TRUE(Pump(3000, [&] { return XCheckTypedWindowEvent(d, w, ButtonRelease, &release) == True; }));
  EXPECT_EQ(release.xbutton.button, 1u);
  EXPECT_EQ(release.xbutton.x_root, 900);
  XUngrabPointer(d, CurrentTime);
  // A press heard as it came is not handed on again.
  ASSERT_TRUE(Xdotool({"mousemove", x, y, "mousedown", "1"}));
  EXPECT_FALSE(backend::PassOnUnheardPress(d, w));
  ASSERT_TRUE(Xdotool({"mouseup", "1"}));
  XDestroyWindow(d, w);
  XCloseDisplay(d);
}

TEST_F(SdlSmoke, MinimiseIconifiesAndTheWindowManagerRestoresItWithItsContent) {
  Window xw = 0;
  HWND w = OpenFrame(&xw);
  ASSERT_NE(xw, 0u);
  SendMessage(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(Pump(5000, [&] { return WmState(xw) == 3 /* IconicState */; })) << "WM_STATE " << WmState(xw);
  g_seen.restores = 0;
  // What a taskbar does to bring it back.
  SendToRoot(xw, "_NET_ACTIVE_WINDOW", 2);
  EXPECT_TRUE(
      Pump(5000, [&] { return WmState(xw) == 1 /* NormalState */ && !IsIconic(w) && g_seen.restores > 0; }));
  EXPECT_TRUE(Pump(3000, [] { return ScreenPixel(250, 200) == Rgb(GetSysColor(COLOR_HIGHLIGHT)); }));
  DestroyWindow(w);
}

// The modal box's test steps, run from a timer inside its modal loop.
struct BoxSteps {
  Window frame = 0;
  HWND box = nullptr;
  Window boxWindow = 0;
  bool separate = false, above = false, transient = false;
  pid_t clicker = 0;
  int step = 0;
  int ticks = 0;
  bool gaveUp = false;
} g_box;

void CALLBACK BoxTimer(HWND, UINT, UINT_PTR, DWORD) {
  BoxSteps& s = g_box;
  ++s.ticks;
  if (s.ticks > 200) {  // ten seconds: give up, the test sees the box closed without its button
    s.gaveUp = true;
    if (s.box) PostMessage(s.box, WM_CLOSE, 0, 0);
    return;
  }
  if (s.clicker && waitpid(s.clicker, nullptr, WNOHANG) != s.clicker) return;
  s.clicker = 0;
  switch (s.step) {
    case 0: {
      s.box = FindWindow(nullptr, "smoke box");
      s.boxWindow = Find("smoke box");
      RECT r;
      if (!s.box || !s.boxWindow || !Geometry(s.boxWindow, &r)) return;
      s.separate = s.boxWindow != s.frame;
      s.above = StackIndex(s.boxWindow) > StackIndex(s.frame);
      s.transient = TransientFor(s.boxWindow) == s.frame;
      // A click elsewhere: on the disabled owner, outside the box.
      s.clicker = Spawn({"xdotool", "mousemove", "110", "290", "click", "1"});
      s.step = 1;
      return;
    }
    case 1: {
      // The box's one button: centred, its middle 25 pixels above the bottom edge.
      RECT box;
      if (!GetWindowRect(s.box, &box)) return;
      s.clicker = Spawn({"xdotool", "mousemove", std::to_string((box.left + box.right) / 2),
                         std::to_string(box.bottom - 3 - 14 - 11), "click", "1"});
      s.step = 2;
      return;
    }
    default:
      return;
  }
}

TEST_F(SdlSmoke, AModalBoxIsAWindowAboveItsOwnerAndItsFirstClickCounts) {
  Window xw = 0;
  HWND w = OpenFrame(&xw);
  ASSERT_NE(xw, 0u);
  g_box = BoxSteps{};
  g_box.frame = xw;
  UINT_PTR timer = SetTimer(nullptr, 0, 50, BoxTimer);
  int result = MessageBox(w, "A modal question", "smoke box", MB_OK);
  KillTimer(nullptr, timer);
  if (g_box.clicker) waitpid(g_box.clicker, nullptr, 0);
  EXPECT_TRUE(g_box.separate);
  EXPECT_TRUE(g_box.above);
  EXPECT_TRUE(g_box.transient);
  EXPECT_EQ(result, IDOK);
  EXPECT_FALSE(g_box.gaveUp) << "the click on the button was lost (step " << g_box.step << ")";
  EXPECT_EQ(g_seen.clicks, 0) << "the disabled owner took a click";
  DestroyWindow(w);
}

bool HasState(Window w, const char* state) {
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  const Atom wanted = XInternAtom(g_x, state, False);
  if (XGetWindowProperty(g_x, w, XInternAtom(g_x, "_NET_WM_STATE", False), 0, 32, False, XA_ATOM, &type,
                         &format, &n, &after, &data) == Success &&
      data)
    for (unsigned long i = 0; i < n; ++i) found = found || reinterpret_cast<Atom*>(data)[i] == wanted;
  if (data) XFree(data);
  return found;
}

// A window region and a colour key cut the X window's shape: the screen behind shows there. A
// topmost window stays above the others.
TEST_F(SdlSmoke, RegionsAndColourKeysShapeTheWindowAndTopmostStaysOnTop) {
  Window xw = 0;
  HWND w = OpenFrame(&xw);
  ASSERT_NE(xw, 0u);
  const std::uint32_t colour = Rgb(GetSysColor(COLOR_HIGHLIGHT));
  const std::uint32_t behind = ScreenPixel(5, 5);  // the empty desktop
  ASSERT_NE(behind, colour);
  SetWindowRgn(w, CreateEllipticRgn(0, 0, 300, 200), TRUE);
  EXPECT_TRUE(Pump(3000, [&] { return ScreenPixel(102, 102) == behind && ScreenPixel(250, 200) == colour; }));
  SetWindowRgn(w, nullptr, TRUE);
  HWND keyed = CreateWindowEx(WS_EX_LAYERED | WS_EX_TOPMOST, "SmokeFrame", "smoke keyed", WS_POPUP, 500, 100,
                              100, 100, nullptr, nullptr, nullptr, nullptr);
  SetLayeredWindowAttributes(keyed, GetSysColor(COLOR_HIGHLIGHT), 128, LWA_COLORKEY | LWA_ALPHA);
  ShowWindow(keyed, SW_SHOWNOACTIVATE);
  Window kw = 0;
  ASSERT_TRUE(Pump(5000, [&] { return (kw = Find("smoke keyed")) != 0; }));
  // The class background is the key: all of the window is cut away but its one painted square.
  HDC dc = GetDC(keyed);
  RECT square{40, 40, 60, 60};
  FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(keyed, dc);
  EXPECT_TRUE(
      Pump(5000, [&] { return ScreenPixel(550, 150) == 0xFFFFFFu && ScreenPixel(510, 110) == behind; }))
      << "at the key " << std::hex << ScreenPixel(510, 110) << ", painted " << ScreenPixel(550, 150);
  EXPECT_TRUE(HasState(kw, "_NET_WM_STATE_ABOVE"));
  EXPECT_FALSE(HasState(xw, "_NET_WM_STATE_ABOVE"));
  DestroyWindow(keyed);
  DestroyWindow(w);
}

TEST_F(SdlSmoke, ClosingThroughTheWindowManagerIsWmClose) {
  Window xw = 0;
  HWND w = OpenFrame(&xw);
  ASSERT_NE(xw, 0u);
  SendToRoot(xw, "_NET_CLOSE_WINDOW", 0);
  EXPECT_TRUE(Pump(5000, [&] { return g_seen.closes == 1 && !IsWindow(w); }));
  EXPECT_TRUE(Pump(3000, [] { return Find("smoke frame") == 0; }));
}

}  // namespace
