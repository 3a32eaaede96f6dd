// The sdl backend: every top-level window in a borderless SDL2 window of its own, at its place and
// size on the real screen, presented from its surface straight to the X window (no renderer, no
// OpenGL, no second copy of its pixels in a framebuffer). The window manager's part (moving,
// iconifying, focus, stacking, the taskbar) stays with the desktop's window manager; what it does
// comes back to the window manager here as input. On X11 the loop sleeps in poll() on the X
// connection. The first window may show before SDL has started: it is made on the program's own
// connection to the display, and SDL takes it over once it is ready.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <poll.h>
#include <locale.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend/Backends.h"
#include "platform/backend/SdlApi.h"
#include "platform/backend/XScreen.h"
#include "platform/backend/XShape.h"
#include "platform/backend/XWindows.h"
#include "platform/base/Cp936.h"
#include "platform/base/StartMemory.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/sys/Registry.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Sound.h"
#include "platform/ui/Window.h"

namespace backend {

namespace {

UINT VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<UINT>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<UINT>('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + static_cast<UINT>(k - SDLK_F1);
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_INSERT:
      return VK_INSERT;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_END:
      return VK_END;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return VK_MENU;
    default:
      return 0;
  }
}

ui::MouseButton ButtonOf(Uint8 b) {
  if (b == SDL_BUTTON_RIGHT) return ui::MouseButton::Right;
  if (b == SDL_BUTTON_MIDDLE) return ui::MouseButton::Middle;
  return ui::MouseButton::Left;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Tooltips and windows that never take activation float above everything, unmanaged.
bool IsFloating(const ui::TopLevelWindow& t) {
  if (t.exStyle & WS_EX_NOACTIVATE) return true;
  char cls[64] = {};
  GetClassName(t.hwnd, cls, sizeof cls);
  return strcasecmp(cls, "tooltips_class32") == 0;
}

// The visible part of a window: its region, less the pixels of its colour key (layered windows are
// shown opaque otherwise). Rectangles in window coordinates; `all` when nothing is cut away.
std::vector<ShapeRect> ShapeOf(const ui::TopLevelWindow& t, bool* all) {
  const Surface& s = *t.surface;
  Region shape = Region::FromRect(RECT{0, 0, s.width, s.height});
  if (t.shaped) {
    Region r;
    for (const RECT& rc : t.shape) r = Region::Combine(r, Region::FromRect(rc), RGN_OR);
    shape = Region::Combine(shape, r, RGN_AND);
  }
  if (t.layeredFlags & LWA_COLORKEY) {
    const std::uint32_t key = (static_cast<std::uint32_t>(GetRValue(t.layeredKey)) << 16) |
                              (static_cast<std::uint32_t>(GetGValue(t.layeredKey)) << 8) |
                              GetBValue(t.layeredKey);
    Region keep;
    for (int y = 0; y < s.height; ++y) {
      std::vector<std::pair<int, int>> runs;
      const std::uint32_t* row = s.Row(y);
      for (int x = 0; x < s.width;) {
        while (x < s.width && (row[x] & 0xFFFFFFu) == key) ++x;
        int start = x;
        while (x < s.width && (row[x] & 0xFFFFFFu) != key) ++x;
        if (x > start) runs.emplace_back(start, x);
      }
      for (auto [a, b] : runs) keep = Region::Combine(keep, Region::FromRect(RECT{a, y, b, y + 1}), RGN_OR);
    }
    shape = Region::Combine(shape, keep, RGN_AND);
  }
  *all = !t.shaped && !(t.layeredFlags & LWA_COLORKEY);
  std::vector<ShapeRect> out;
  for (const RECT& r : shape.Rects())
    out.push_back(ShapeRect{static_cast<int>(r.left), static_cast<int>(r.top),
                            static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)});
  return out;
}

// Whether a session bus can be reached without launching one: by its address, or in its usual place.
bool SessionBusReachable() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  return runtime && *runtime && ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// The folder for Xlib's parsed copy of the keyboard's compose table, in the user's own folder beside
// the registry store; empty when the user names one (XCOMPOSECACHE) or the folder is not usable.
std::string ComposeCacheFolder() {
  if (std::getenv("XCOMPOSECACHE")) return std::string();
  const std::string registry = RegistryFolder();
  if (registry.empty()) return std::string();
  const std::string folder = registry + "/compose";
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return std::string();
  return folder;
}

// The variables set for SDL's start (see PrepareSdlEnvironment), cleared once it is done; nothing
// to destroy at exit, where the start's thread may still be running.
const char* g_setForStart[2] = {};
int g_setCount = 0;
std::atomic<bool> g_environmentPrepared{false};

// Runs the video start in the environment it wants (PrepareSdlEnvironment, when the program has
// not done so itself before its first thread); the environment is as it was afterwards, for the
// programs this one starts. (Taking a variable away leaves the environment in place for a thread
// that reads it meanwhile; adding one does not.)
template <typename F>
bool InStartEnvironment(F start) {
  PrepareSdlEnvironment();
  const bool ok = start();
  ClearSdlEnvironment();
  return ok;
}

}  // namespace

// - SDL looks for input methods and the screen saver on the session bus; where none runs, the bus
//   library would try to start one through dbus-launch, a program spawned from this large process
//   that rarely exists and never helps (a bus it starts has neither). An address that cannot exist
//   makes SDL do without the bus at once, as it does when that spawn fails.
// - The input method reads the compose table as it opens: in a UTF-8 locale some six thousand lines,
//   the longest part of the start. Given a cache folder, Xlib keeps the parsed table there (not for
//   root) and every later start maps it instead.
void PrepareSdlEnvironment() {
  if (g_environmentPrepared.exchange(true)) return;
  if (!SessionBusReachable()) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
    g_setForStart[g_setCount++] = "DBUS_SESSION_BUS_ADDRESS";
  }
  if (const std::string cache = ComposeCacheFolder(); !cache.empty()) {
    ::setenv("XCOMPOSECACHE", cache.c_str(), 1);
    g_setForStart[g_setCount++] = "XCOMPOSECACHE";
  }
}

void ClearSdlEnvironment() {
  for (int i = 0; i < g_setCount; ++i) ::unsetenv(g_setForStart[i]);
  g_setCount = 0;
  g_environmentPrepared = false;
}

namespace {

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `name` is a display on this machine (":N", ":N.S", "unix:N"), and then whether its socket
// takes a connection, in the abstract namespace or as a file, as Xlib connects.
bool LocalDisplayAnswers(const char* name, bool* local) {
  *local = false;
  std::string_view n(name);
  if (n.substr(0, 5) == "unix:") n.remove_prefix(4);
  if (n.empty() || n.front() != ':') return false;
  n.remove_prefix(1);
  const size_t dot = n.find('.');
  const std::string_view number = n.substr(0, dot);
  if (number.size() > 6 || !AllDigits(number) || (dot != std::string_view::npos && !AllDigits(n.substr(dot + 1))))
    return false;
  *local = true;
  const std::string path = "/tmp/.X11-unix/X" + std::string(number);
  for (const bool abstract : {true, false}) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;  // the abstract name starts with a zero byte
    std::memcpy(addr.sun_path + offset, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0;
    ::close(fd);
    if (connected) return true;
  }
  return false;
}

// Windows that may be shown before SDL is ready: an unowned window of the desktop's, whole.
bool MayShowEarly(const ui::TopLevelWindow& t) {
  return t.visible && !t.minimized && t.surface && t.surface->width > 0 && t.surface->height > 0 &&
         Width(t.rect) == t.surface->width && Height(t.rect) == t.surface->height && !t.owner && !IsFloating(t) &&
         !(t.exStyle & WS_EX_TOOLWINDOW);
}

// One top-level window's SDL window and what was last asked of it.
struct Native {
  SDL_Window* window = nullptr;
  Uint32 id = 0;
  ::Window xwindow = 0;
  RECT asked{};        // position and size last asked for (or reported by the window manager)
  bool shown = false;  // mapped by us
  bool minimized = false;
  bool topmost = false;
  bool primed = false;  // the first frame is the X window's background until it is exposed
  HWND owner = nullptr;
  std::string text;
  HICON icon = nullptr;
  bool hasShape = false;
  std::vector<ShapeRect> shape;
  bool direct = false;  // the X window's visual takes the surface's pixels (0x00RRGGBB in 32 bits)
  Visual* visual = nullptr;
  int depth = 0;
  bool foreign = false;  // made on the program's own connection and taken over: SDL does not destroy it
};

class SdlBackend : public ui::Backend {
 public:
  ~SdlBackend() override {
    if (!m_loaded) return;
    for (auto& [h, n] : m_windows) Destroy(n);
    for (SDL_Cursor* c : m_cursors)
      if (c) SDL_FreeCursor(c);
    if (m_audio) SDL_CloseAudioDevice(m_audio);
    if (m_audioReleaser.joinable()) m_audioReleaser.join();
    if (m_leader) SDL_DestroyWindow(m_leader);
    SDL_Quit();
    if (m_own) XCloseDisplay(m_own);
  }

  // Takes over the program's own connection to the display, on which a window may have been shown
  // before SDL was ready; it stays open while that window lives (the server ends a client's windows
  // with it), and the window manager's requests to close the window come to it.
  void KeepOwnConnection(Display* own) {
    m_own = own;
    Atom atoms[2];
    char* names[2] = {const_cast<char*>("WM_PROTOCOLS"), const_cast<char*>("WM_DELETE_WINDOW")};
    XInternAtoms(own, names, 2, False, atoms);
    m_wmProtocols = atoms[0];
    m_wmDelete = atoms[1];
  }
  // Hears the window manager on it from now on (after any window shown on it is taken over: a
  // request to close it may be waiting).
  void WatchOwnConnection() {
    ui::RegisterFd(ConnectionNumber(m_own), POLLIN, [this](int, short) { ReadOwnConnection(); });
    ReadOwnConnection();
  }

  // SDL takes over a window shown before it was ready: input comes through SDL from now on.
  bool Adopt(const EarlyWindow& e) {
    // The window's input goes to SDL's connection from now on (only one client may hear a
    // window's buttons); what came before waits on the program's own, to be passed on.
    XSelectInput(m_own, e.xwindow, NoEventMask);
    XSync(m_own, False);
    SDL_Window* win = SDL_CreateWindowFrom(reinterpret_cast<const void*>(e.xwindow));
    if (!win) return false;
    XSelectInput(m_display, e.xwindow, kInputMask);
    // A press in between reached neither connection.
    if (PassOnUnheardPress(m_display, e.xwindow)) m_holdsPointer = true;
    // The window's own paints show from now on, as in the windows SDL makes.
    XSetWindowBackgroundPixmap(m_display, e.xwindow, None);
    Native n;
    n.window = win;
    n.id = SDL_GetWindowID(win);
    n.xwindow = e.xwindow;
    n.asked = e.rect;
    n.shown = true;
    n.text = e.text;
    n.topmost = e.topmost;
    n.direct = true;
    n.visual = e.visual;
    n.depth = e.depth;
    n.hasShape = e.hasShape;
    n.shape = e.shape;
    n.foreign = true;
    // SDL knows where the window is within the window manager's frame; the manager may have put it
    // elsewhere than asked, which the program hears as a move.
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(m_display, e.xwindow, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    int sdlX = 0, sdlY = 0;
    SDL_GetWindowPosition(win, &sdlX, &sdlY);
    if (x != sdlX || y != sdlY) SDL_SetWindowPosition(win, x, y);
    m_byId[n.id] = e.hwnd;
    m_windows[e.hwnd] = n;
    if (x != e.rect.left || y != e.rect.top) {
      m_windows[e.hwnd].asked = RECT{x, y, x + Width(e.rect), y + Height(e.rect)};
      ui::InjectWindowMoved(e.hwnd, POINT{x, y});
    }
    XFlush(m_display);
    return true;
  }

  bool Start() {
    if (!LoadSdl(&m_error)) return false;
    m_loaded = true;
    // Window surfaces are presented by the X server itself: no renderer, so no OpenGL is loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A click that focuses a window is a click too (a message box's button after a click elsewhere).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Closing a window is the program's business (WM_CLOSE), not a request to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The X11 driver only: another would run the windows where nobody sees them.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    const bool started = InStartEnvironment([] { return SDL_Init(SDL_INIT_VIDEO) == 0; });
    if (!started) {
      m_error = SDL_GetError();
      return false;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
      m_size = SIZE{bounds.w, bounds.h};
    m_work = RECT{0, 0, m_size.cx, m_size.cy};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
      m_work = RECT{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
    // A hidden window that is never shown: the X connection to wait on exists before any other.
    m_leader = SDL_CreateWindow("tavelo", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!m_leader) {
      m_error = SDL_GetError();
      return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(m_leader, &info) && info.subsystem == SDL_SYSWM_X11) {
      m_display = info.info.x11.display;
      m_fd = ConnectionNumber(m_display);
      m_haveShape = HasShapeExtension(m_display);
    }
    SDL_StartTextInput();
    // Sound starts with the first sound played (see PlayWave).
    const char* quiet = std::getenv("TAVELO_NO_SOUND");
    m_noAudio = quiet && *quiet;
    return true;
  }

  const std::string& Error() const { return m_error; }
  bool Loaded() const { return m_loaded; }

  const char* Name() const override { return "sdl"; }
  SIZE ScreenSize() const override { return m_size; }
  RECT WorkArea() const override { return m_work; }
  int EventFd() const override { return m_fd; }
  int MaxWaitMs() const override {
    // Events that Xlib or SDL already read off the connection leave nothing for poll() to see.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return 0;
    // With the X connection to wait on, nothing else needs waking: the loop sleeps until input or
    // its next timer, or until a sound device that has gone quiet is to be let go.
    int wait = m_fd >= 0 ? -1 : 10;
    if (m_audio) {
      const Uint64 now = SDL_GetTicks64();
      const int left = m_audioQuietAt > now ? static_cast<int>(std::min<Uint64>(m_audioQuietAt - now, 60000)) : 0;
      wait = wait < 0 ? left : std::min(wait, left);
    }
    return wait;
  }

  void PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_MOUSEMOTION:
          if (HWND h = WindowOf(e.motion.windowID))
            ui::InjectMouseMoveIn(h, OnScreen(e.motion.windowID, e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // The pointer held for a press passed on at a take-over goes with its release.
          if (e.type == SDL_MOUSEBUTTONUP && m_holdsPointer && SDL_GetMouseState(nullptr, nullptr) == 0) {
            XUngrabPointer(m_display, CurrentTime);
            XFlush(m_display);
            m_holdsPointer = false;
          }
          if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && m_swallowRelease) {
            m_swallowRelease = false;
            break;
          }
          if (HWND h = WindowOf(e.button.windowID))
            ui::InjectMouseButtonIn(h, ButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                    OnScreen(e.button.windowID, e.button.x, e.button.y));
          break;
        case SDL_MOUSEWHEEL: {
          int x = 0, y = 0;
          SDL_GetMouseState(&x, &y);
          if (HWND h = WindowOf(e.wheel.windowID))
            ui::InjectMouseWheelIn(h, e.wheel.y * 120, OnScreen(e.wheel.windowID, x, y));
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (UINT vk = VirtualKey(e.key.keysym.sym)) ui::InjectKey(vk, e.type == SDL_KEYDOWN);
          break;
        case SDL_TEXTINPUT:
          ui::InjectText(e.text.text);
          break;
        case SDL_QUIT:  // a signal (Ctrl-C in the terminal)
          ui::RequestClose();
          break;
        case SDL_WINDOWEVENT:
          OnWindowEvent(e.window);
          break;
        default:
          break;
      }
    }
  }

  void Idle() override {
    ReleaseQuietAudio();
    std::vector<ui::TopLevelWindow> tops = ui::GetTopLevelWindows();
    // Windows that are gone take their SDL windows with them.
    for (auto it = m_windows.begin(); it != m_windows.end();) {
      bool alive = std::any_of(tops.begin(), tops.end(), [&](const auto& t) { return t.hwnd == it->first; });
      if (alive) {
        ++it;
        continue;
      }
      m_byId.erase(it->second.id);
      Destroy(it->second);
      it = m_windows.erase(it);
    }
    // Bottom first, so that windows shown together stack as the window manager has them.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) Sync(*it);
    HWND active = GetActiveWindow();
    if (active != m_active) {
      m_active = active;
      auto n = m_windows.find(active);
      if (n != m_windows.end() && n->second.shown && !n->second.minimized && n->second.id != m_focused)
        SDL_RaiseWindow(n->second.window);
    }
  }

  bool BeginWindowMove(HWND hwnd) override {
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end() || !it->second.shown) return false;
    // Without a window manager that moves windows, the loop follows the pointer itself.
    if (!m_display || !WindowManagerMoves()) return false;
    // Only while the button is still down: a window manager handed a move after the release would
    // carry the window about until the next click.
    ::Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &x, &y, &wx, &wy, &mask) ||
        !(mask & Button1Mask))
      return false;
    Native& n = it->second;
    XUngrabPointer(m_display, CurrentTime);
    m_holdsPointer = false;
    // A press that came before SDL took the window over left the pointer held by the program's
    // own connection.
    if (m_own) {
      XUngrabPointer(m_own, CurrentTime);
      XFlush(m_own);
    }
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = n.xwindow;
    ev.xclient.message_type = XInternAtom(m_display, "_NET_WM_MOVERESIZE", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = x;
    ev.xclient.data.l[1] = y;
    ev.xclient.data.l[2] = 8;  // _NET_WM_MOVERESIZE_MOVE
    ev.xclient.data.l[3] = Button1;
    ev.xclient.data.l[4] = 1;  // a normal application
    XSendEvent(m_display, DefaultRootWindow(m_display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    // The release goes to the window manager now; SDL still counts the button as held, so that the
    // next press would be lost. A release of our own clears it, and is not passed on.
    SDL_GetWindowPosition(n.window, &wx, &wy);
    SendButton(m_display, n.xwindow, ButtonRelease, Button1, Button1Mask, POINT{x - wx, y - wy}, POINT{x, y});
    XFlush(m_display);
    m_swallowRelease = true;
    return true;
  }

  void PlayWave(const std::vector<std::uint8_t>& wave, bool) override {
    ui::WaveInfo info;
    if (!ui::ParseWave(wave.data(), wave.size(), &info)) return;
    if (!StartAudio()) return;
    SDL_AudioFormat format = info.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (!m_audio || m_spec.freq != info.sampleRate || m_spec.format != format ||
        m_spec.channels != info.channels) {
      if (m_audio) SDL_CloseAudioDevice(m_audio);
      SDL_AudioSpec want{};
      want.freq = info.sampleRate;
      want.format = format;
      want.channels = static_cast<Uint8>(info.channels);
      want.samples = 1024;
      m_audio = SDL_OpenAudioDevice(nullptr, 0, &want, &m_spec, 0);
      if (!m_audio) {
        // Once is enough: the device is not there, the program goes on silently.
        m_noAudio = true;
        StopAudio();
        return;
      }
    }
    SDL_ClearQueuedAudio(m_audio);
    SDL_QueueAudio(m_audio, wave.data() + info.dataOffset, static_cast<Uint32>(info.dataSize));
    SDL_PauseAudioDevice(m_audio, 0);
    const Uint32 bytesPerSecond =
        static_cast<Uint32>(info.sampleRate) * static_cast<Uint32>(info.channels) * (info.bitsPerSample / 8u);
    const Uint64 playMs = bytesPerSecond ? static_cast<Uint64>(info.dataSize) * 1000 / bytesPerSecond : 0;
    m_audioQuietAt = SDL_GetTicks64() + playMs + kAudioLingerMs;
  }

  void StopSound() override {
    if (m_audio) SDL_ClearQueuedAudio(m_audio);
  }

  void SetCursorShape(HCURSOR cursor) override {
    auto id = reinterpret_cast<std::uintptr_t>(cursor);
    SDL_SystemCursor which = SDL_SYSTEM_CURSOR_ARROW;
    if (id == reinterpret_cast<std::uintptr_t>(IDC_HAND))
      which = SDL_SYSTEM_CURSOR_HAND;
    else if (id == reinterpret_cast<std::uintptr_t>(IDC_IBEAM))
      which = SDL_SYSTEM_CURSOR_IBEAM;
    else if (id == reinterpret_cast<std::uintptr_t>(IDC_WAIT))
      which = SDL_SYSTEM_CURSOR_WAIT;
    else if (id == reinterpret_cast<std::uintptr_t>(IDC_CROSS))
      which = SDL_SYSTEM_CURSOR_CROSSHAIR;
    else if (id == reinterpret_cast<std::uintptr_t>(IDC_SIZEALL))
      which = SDL_SYSTEM_CURSOR_SIZEALL;
    else if (id == reinterpret_cast<std::uintptr_t>(IDC_NO))
      which = SDL_SYSTEM_CURSOR_NO;
    if (!m_cursors[which]) m_cursors[which] = SDL_CreateSystemCursor(which);
    if (m_cursors[which]) SDL_SetCursor(m_cursors[which]);
  }

 private:
  // How long the sound device stays open after a sound has ended, for the next one.
  static constexpr Uint64 kAudioLingerMs = 5000;

  // Sound only where a device exists: without one the program is silent and says nothing. The
  // subsystem is started with the first sound, not with the screen: it costs start-up time, and
  // while it runs its threads wake the program many times a second.
  bool StartAudio() {
    if (m_noAudio) return false;
    if (m_audioStarted) return true;
    if (m_audioReleaser.joinable()) m_audioReleaser.join();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      m_noAudio = true;
      return false;
    }
    m_audioStarted = true;
    if (SDL_GetNumAudioDevices(0) <= 0) {
      m_noAudio = true;
      StopAudio();
      return false;
    }
    return true;
  }

  // Lets the subsystem go. Its device-watching thread takes a good part of a second to end, so
  // it is ended on a thread of its own rather than holding up the windows.
  void StopAudio() {
    if (m_audio) SDL_CloseAudioDevice(m_audio);
    m_audio = 0;
    m_spec = SDL_AudioSpec{};
    if (!m_audioStarted) return;
    m_audioStarted = false;
    if (m_audioReleaser.joinable()) m_audioReleaser.join();
    m_audioReleaser = std::thread([] {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      SDL_TLSCleanup();
    });
  }

  // A device that has played out and stayed quiet for a while is closed.
  void ReleaseQuietAudio() {
    if (!m_audio) return;
    const Uint64 now = SDL_GetTicks64();
    if (now < m_audioQuietAt) return;
    if (SDL_GetQueuedAudioSize(m_audio) > 0)
      m_audioQuietAt = now + kAudioLingerMs;  // still playing
    else
      StopAudio();
  }

  HWND WindowOf(Uint32 id) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
  }

  // A point in an SDL window on the screen, by where the X server has that window: the window
  // manager's word, which can be behind what the program last asked for while it moves the window.
  POINT OnScreen(Uint32 id, int x, int y) const {
    int wx = 0, wy = 0;
    if (SDL_Window* w = SDL_GetWindowFromID(id)) SDL_GetWindowPosition(w, &wx, &wy);
    return POINT{wx + x, wy + y};
  }

  Native* NativeOf(Uint32 id) {
    HWND h = WindowOf(id);
    auto it = m_windows.find(h);
    return it == m_windows.end() ? nullptr : &it->second;
  }

  void OnWindowEvent(const SDL_WindowEvent& e) {
    HWND h = WindowOf(e.windowID);
    Native* n = NativeOf(e.windowID);
    if (!h || !n) return;
    switch (e.event) {
      case SDL_WINDOWEVENT_EXPOSED:
        if (n->primed && m_display) {
          XSetWindowBackgroundPixmap(m_display, n->xwindow, None);
          n->primed = false;
        }
        if (n->direct) {
          for (const ui::TopLevelWindow& t : ui::GetTopLevelWindows())
            if (t.hwnd == h && t.surface) Show(*n, *t.surface, RECT{0, 0, t.surface->width, t.surface->height});
        } else {
          SDL_UpdateWindowSurface(n->window);
        }
        break;
      case SDL_WINDOWEVENT_MOVED:
        if (e.data1 != n->asked.left || e.data2 != n->asked.top) {
          n->asked = RECT{e.data1, e.data2, e.data1 + Width(n->asked), e.data2 + Height(n->asked)};
          ui::InjectWindowMoved(h, POINT{e.data1, e.data2});
        }
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_focused = e.windowID;
        ui::InjectActivate(h);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        if (m_focused == e.windowID) m_focused = 0;
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        // Iconified by the window manager or the taskbar: the program hears it as the command.
        if (!n->minimized && !IsIconic(h)) {
          n->minimized = true;
          PostMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        }
        n->minimized = true;
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
        if (n->minimized && !(SDL_GetWindowFlags(n->window) & SDL_WINDOW_MINIMIZED)) {
          n->minimized = false;
          if (IsIconic(h)) PostMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
        }
        break;
      case SDL_WINDOWEVENT_CLOSE:
        CloseAsked(h);
        break;
      default:
        break;
    }
  }

  // The window manager asks to close a window: while a modal loop holds it, its dialog comes forward.
  static void CloseAsked(HWND h) {
    if (IsWindowEnabled(h))
      PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    else
      ui::InjectActivate(h);
  }

  // What comes to the program's own connection: the window manager's requests to close its
  // windows, and the input to a window before SDL took it over, which goes on to SDL.
  void ReadOwnConnection() {
    bool forwarded = false;
    while (XPending(m_own) > 0) {
      XEvent ev;
      XNextEvent(m_own, &ev);
      const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                   [&](const auto& w) { return w.second.xwindow == ev.xany.window; });
      if (it == m_windows.end()) continue;  // gone
      if (ev.type == ClientMessage && ev.xclient.message_type == m_wmProtocols &&
          static_cast<Atom>(ev.xclient.data.l[0]) == m_wmDelete)
        CloseAsked(it->first);
      else if (ForwardEarlyInput(m_display, ev))
        forwarded = true;
    }
    if (forwarded) XFlush(m_display);
  }

  void Destroy(const Native& n) {
    SDL_DestroyWindow(n.window);
    if (n.foreign && m_display) XDestroyWindow(m_display, n.xwindow);
  }

  bool WindowManagerMoves() {
    Atom supported = XInternAtom(m_display, "_NET_SUPPORTED", False);
    Atom wanted = XInternAtom(m_display, "_NET_WM_MOVERESIZE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), supported, 0, 4096, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
      const Atom* atoms = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == wanted;
    }
    if (data) XFree(data);
    return found;
  }

  Native* Create(const ui::TopLevelWindow& t) {
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    if (IsFloating(t))
      flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
    else if (t.owner || (t.exStyle & WS_EX_TOOLWINDOW))
      flags |= SDL_WINDOW_SKIP_TASKBAR;
    if (t.exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    int w = std::max(1, Width(t.rect)), h = std::max(1, Height(t.rect));
    SDL_Window* win = SDL_CreateWindow(Cp936ToUtf8(t.text).c_str(), t.rect.left, t.rect.top, w, h, flags);
    if (!win) return nullptr;
    Native n;
    n.window = win;
    n.id = SDL_GetWindowID(win);
    n.asked = RECT{t.rect.left, t.rect.top, t.rect.left + w, t.rect.top + h};
    n.text = t.text;
    n.topmost = (t.exStyle & WS_EX_TOPMOST) != 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(win, &info) && info.subsystem == SDL_SYSWM_X11) n.xwindow = info.info.x11.window;
    XWindowAttributes a;
    n.direct = m_display && n.xwindow && XGetWindowAttributes(m_display, n.xwindow, &a) &&
               TakesSurfacePixels(a.visual, a.depth);
    if (n.direct) {
      n.visual = a.visual;
      n.depth = a.depth;
    }
    m_byId[n.id] = t.hwnd;
    return &(m_windows[t.hwnd] = n);
  }

  // Brings one window's SDL window up to date with it.
  void Sync(const ui::TopLevelWindow& t) {
    auto it = m_windows.find(t.hwnd);
    if (!t.visible || !t.surface || t.surface->width <= 0 || t.surface->height <= 0) {
      ui::TakeSurfaceDamage(t.hwnd);
      if (it != m_windows.end() && it->second.shown) {
        SDL_HideWindow(it->second.window);
        it->second.shown = false;
        it->second.minimized = false;
      }
      return;
    }
    Native* n = it != m_windows.end() ? &it->second : Create(t);
    if (!n) return;
    if (t.text != n->text) {
      n->text = t.text;
      SDL_SetWindowTitle(n->window, Cp936ToUtf8(t.text).c_str());
    }
    if (t.icon != n->icon) {
      n->icon = t.icon;
      SetIcon(*n, t.icon);
    }
    HWND ownerNow = t.owner;
    if (ownerNow != n->owner && m_display && n->xwindow) {
      n->owner = ownerNow;
      auto o = m_windows.find(ownerNow);
      // Owned windows and modal dialogs stay above their owner.
      XSetTransientForHint(m_display, n->xwindow, o != m_windows.end() ? o->second.xwindow : None);
    }
    bool topmost = (t.exStyle & WS_EX_TOPMOST) != 0;
    if (topmost != n->topmost) {
      n->topmost = topmost;
      SDL_SetWindowAlwaysOnTop(n->window, topmost ? SDL_TRUE : SDL_FALSE);
    }
    bool full = false;
    if (Width(t.rect) != Width(n->asked) || Height(t.rect) != Height(n->asked)) {
      SDL_SetWindowSize(n->window, std::max(1, Width(t.rect)), std::max(1, Height(t.rect)));
      full = true;
    }
    if (t.rect.left != n->asked.left || t.rect.top != n->asked.top)
      SDL_SetWindowPosition(n->window, t.rect.left, t.rect.top);
    n->asked = t.rect;
    RECT damage = ui::TakeSurfaceDamage(t.hwnd);
    bool damaged = damage.right > damage.left;
    if (damaged || full || !n->shown) SyncShape(*n, t);
    const RECT all{0, 0, t.surface->width, t.surface->height};
    if (!n->shown) {
      // The first frame is in place before the window is mapped: it never shows black. As the
      // window's background it shows at once, and the first exposure shows it again.
      Prime(*n, *t.surface);
      if (!n->primed) CopyToFramebuffer(*n, *t.surface, all);
      SDL_ShowWindow(n->window);
      EndStartMemory();
      n->shown = true;
      n->minimized = false;
      if (!n->primed)
        SDL_UpdateWindowSurface(n->window);
      else if (!n->direct)
        CopyToFramebuffer(*n, *t.surface, all);
    } else if (full) {
      Show(*n, *t.surface, all);
    } else if (damaged) {
      Show(*n, *t.surface, damage);
    }
    if (t.minimized != n->minimized) {
      n->minimized = t.minimized;
      if (t.minimized)
        SDL_MinimizeWindow(n->window);
      else
        SDL_RestoreWindow(n->window);
    }
  }

  // Shows a part of the surface in the window. Straight from the surface where the window's visual
  // takes its pixels, else through SDL's framebuffer for the window, which would be one more copy of
  // the window's pixels, kept in shared memory.
  void Show(Native& n, const Surface& s, const RECT& r) {
    if (n.direct) {
      PutPixels(n, n.xwindow, s, r);
      XFlush(m_display);
      return;
    }
    SDL_Rect rect;
    if (CopyToFramebuffer(n, s, r, &rect)) SDL_UpdateWindowSurfaceRects(n.window, &rect, 1);
  }

  // Copies a part of the surface into SDL's framebuffer of the window; false when nothing of it is
  // in the window.
  bool CopyToFramebuffer(Native& n, const Surface& s, RECT r, SDL_Rect* copied = nullptr) {
    SDL_Surface* ws = SDL_GetWindowSurface(n.window);
    if (!ws) return false;
    r.left = std::max(0L, static_cast<long>(r.left));
    r.top = std::max(0L, static_cast<long>(r.top));
    r.right = std::min<long>(r.right, std::min(s.width, ws->w));
    r.bottom = std::min<long>(r.bottom, std::min(s.height, ws->h));
    if (r.right <= r.left || r.bottom <= r.top) return false;
    SDL_Rect rect{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                  static_cast<int>(r.bottom - r.top)};
    Uint32 f = ws->format->format;
    if (f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888) {
      if (SDL_MUSTLOCK(ws)) SDL_LockSurface(ws);
      for (int y = rect.y; y < rect.y + rect.h; ++y)
        std::memcpy(static_cast<Uint8*>(ws->pixels) + static_cast<size_t>(y) * ws->pitch + rect.x * 4,
                    s.Row(y) + rect.x, static_cast<size_t>(rect.w) * 4);
      if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
    } else {
      SDL_Surface* src =
          SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(s.pixels.data()), s.width, s.height,
                                             32, s.width * 4, SDL_PIXELFORMAT_ARGB8888);
      if (!src) return false;
      SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
      SDL_Rect dst = rect;
      SDL_BlitSurface(src, &rect, ws, &dst);
      SDL_FreeSurface(src);
    }
    if (copied) *copied = rect;
    return true;
  }

  void PutPixels(const Native& n, Drawable to, const Surface& s, const RECT& r) {
    backend::PutPixels(m_display, n.visual, n.depth, to, s, r);
  }

  // Makes the frame the X window's background, which the server shows the moment it maps it.
  void Prime(Native& n, const Surface& s) {
    if (!n.direct) return;
    Pixmap pm = XCreatePixmap(m_display, n.xwindow, static_cast<unsigned>(s.width),
                              static_cast<unsigned>(s.height), static_cast<unsigned>(n.depth));
    PutPixels(n, pm, s, RECT{0, 0, s.width, s.height});
    XSetWindowBackgroundPixmap(m_display, n.xwindow, pm);
    XFreePixmap(m_display, pm);  // the window holds it while it is the background
    n.primed = true;
  }

  void SyncShape(Native& n, const ui::TopLevelWindow& t) {
    if (!m_haveShape || !m_display || !n.xwindow) return;
    bool all = true;
    std::vector<ShapeRect> shape = ShapeOf(t, &all);
    if (all) {
      if (n.hasShape) {
        SetWindowShape(m_display, n.xwindow, nullptr);
        n.hasShape = false;
        n.shape.clear();
      }
      return;
    }
    if (n.hasShape && shape == n.shape) return;
    SetWindowShape(m_display, n.xwindow, &shape);
    n.hasShape = true;
    n.shape = std::move(shape);
  }

  // The window's icon for the taskbar and the window list, from its colour and mask bitmaps.
  void SetIcon(Native& n, HICON icon) {
    ICONINFO ii;
    if (!icon || !GetIconInfo(icon, &ii)) return;
    const Surface* colour = GetBitmapSurface(ii.hbmColor);
    const Surface* mask = GetBitmapSurface(ii.hbmMask);
    if (colour && colour->width > 0 && colour->height > 0) {
      Surface pixels = *colour;
      bool hasAlpha =
          std::any_of(pixels.pixels.begin(), pixels.pixels.end(), [](std::uint32_t p) { return p >> 24; });
      for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
          std::uint32_t& p = pixels.Row(y)[x];
          if (hasAlpha) continue;
          bool clear = mask && mask->Contains(x, y) && (mask->Row(y)[x] & 0xFFFFFFu) != 0;
          p = (p & 0xFFFFFFu) | (clear ? 0u : 0xFF000000u);
        }
      }
      if (SDL_Surface* s =
              SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels.data(), pixels.width, pixels.height, 32,
                                                 pixels.width * 4, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(n.window, s);
        SDL_FreeSurface(s);
      }
    }
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
  }

  SDL_Window* m_leader = nullptr;
  Display* m_display = nullptr;
  Display* m_own = nullptr;  // the program's own connection, see KeepOwnConnection
  Atom m_wmProtocols = 0, m_wmDelete = 0;
  std::map<HWND, Native> m_windows;
  std::map<Uint32, HWND> m_byId;
  HWND m_active = nullptr;
  Uint32 m_focused = 0;
  bool m_swallowRelease = false;
  bool m_holdsPointer = false;  // for a press passed on at a take-over (see PassOnUnheardPress)
  bool m_haveShape = false;
  SDL_AudioDeviceID m_audio = 0;
  SDL_AudioSpec m_spec{};
  SDL_Cursor* m_cursors[SDL_NUM_SYSTEM_CURSORS] = {};
  SIZE m_size{1024, 768};
  RECT m_work{0, 0, 1024, 768};
  int m_fd = -1;
  bool m_loaded = false;        // SDL is loaded
  bool m_noAudio = false;       // no sound device, or sound turned off
  bool m_audioStarted = false;  // the audio subsystem runs
  Uint64 m_audioQuietAt = 0;    // when an open device has been quiet long enough to close
  std::thread m_audioReleaser;
  std::string m_error;
};

// The sdl backend while SDL starts on a thread of its own: most of that start is spent with the X
// server, the input method's tables and the keyboard, and none of it is needed before the first
// question about the screen or the first window to show. Meanwhile the program registers itself and
// answers its lobby, and builds its windows. Every call that needs SDL waits for the start; the
// loop's own calls (input, waiting) do not, as long as no window is to be shown.
class StartingSdlBackend : public ui::Backend {
 public:
  // `own`: the program's own connection to the display, or null for the thread asking for the
  // screen to open it to `name`: it asks for the screen's size, may show the first window before SDL
  // is ready, and goes to the started backend.
  StartingSdlBackend(Display* own, const std::string& name)
      : m_backend(std::make_unique<SdlBackend>()),
        m_caller(std::this_thread::get_id()),
        m_callerId(GetCurrentThreadId()),
        m_own(own) {
    // SDL sets the program's locale for a while as it opens the input method; this thread keeps
    // its own meanwhile.
    m_ownLocale = duplocale(LC_GLOBAL_LOCALE);
    if (m_ownLocale) m_callerLocale = uselocale(m_ownLocale);
    m_screen = m_screenAsked.get_future();
    // The display is opened (when it was not) and its monitor asked on a thread of its own, so that
    // neither the program nor loading SDL waits for the answers.
    m_asking = std::thread([this, name] {
      if (!m_own) m_own = XOpenDisplay(name.c_str());
      MonitorArea area;
      m_screenAsked.set_value(m_own && SingleMonitor(m_own, &area) ? area : MonitorArea{});
    });
    m_thread = std::thread([this] {
      m_started = m_backend->Start();
      if (m_backend->Loaded()) SDL_TLSCleanup();  // SDL's data for this thread (its error text)
      m_done = true;
      // A window shown meanwhile is taken over at the loop's next turn.
      PostThreadMessage(m_callerId, WM_NULL, 0, 0);
    });
  }
  ~StartingSdlBackend() override {
    if (m_asking.joinable()) m_asking.join();
    if (m_thread.joinable()) m_thread.join();
    EndOwnLocale();
    if (m_own) XCloseDisplay(m_own);  // never handed over
  }

  const char* Name() const override { return "sdl"; }
  // Windows are laid out on the screen before SDL is done (a frame asks for its size as it is made,
  // and a maximised window for the work area).
  SIZE ScreenSize() const override {
    if (!Settled()) {
      const MonitorArea& screen = m_screen.get();
      if (screen.width > 0) return SIZE{screen.width, screen.height};
    }
    return Ready().ScreenSize();
  }
  RECT WorkArea() const override {
    if (!Settled()) {
      const MonitorArea& screen = m_screen.get();
      if (screen.width > 0) return RECT{screen.workLeft, screen.workTop, screen.workRight, screen.workBottom};
    }
    return Ready().WorkArea();
  }
  int EventFd() const override { return Settled() ? Ready().EventFd() : -1; }
  int MaxWaitMs() const override { return Settled() ? Ready().MaxWaitMs() : -1; }
  void PumpEvents() override {
    if (Settled()) Ready().PumpEvents();
  }
  void Idle() override {
    if (!Settled()) {
      std::vector<ui::TopLevelWindow> tops = ui::GetTopLevelWindows();
      if (std::none_of(tops.begin(), tops.end(), [](const ui::TopLevelWindow& t) { return t.visible; })) return;
      if (ShowEarly(tops)) return;
    }
    Ready().Idle();
  }
  bool BeginWindowMove(HWND hwnd) override { return Ready().BeginWindowMove(hwnd); }
  void PlayWave(const std::vector<std::uint8_t>& wave, bool loop) override { Ready().PlayWave(wave, loop); }
  void StopSound() override { Ready().StopSound(); }
  void SetCursorShape(HCURSOR cursor) override { Ready().SetCursorShape(cursor); }

 private:
  bool Settled() const { return !m_thread.joinable() || m_done; }

  // While SDL starts, the first window to show is shown on the program's own connection, and its
  // paints after that go there too; anything more (another window, a move, a new size or title)
  // waits for SDL. True when nothing is left to wait for.
  bool ShowEarly(const std::vector<ui::TopLevelWindow>& tops) {
    if (m_asking.joinable()) m_asking.join();  // done with the connection
    if (!m_own) return false;
    const ui::TopLevelWindow* shown = nullptr;
    for (const ui::TopLevelWindow& t : tops) {
      if (!t.visible) continue;
      if (shown) return false;
      shown = &t;
    }
    const ui::TopLevelWindow& t = *shown;
    if (!MayShowEarly(t)) return false;
    if (!m_early.xwindow) {
      bool all = true;
      const std::vector<ShapeRect> shape = ShapeOf(t, &all);
      if (!all && !HasShapeExtension(m_own)) return false;
      if (!ShowEarlyWindow(m_own, t, all ? nullptr : &shape, &m_early)) return false;
      EndStartMemory();
      ui::TakeSurfaceDamage(t.hwnd);
      return true;
    }
    if (t.hwnd != m_early.hwnd || !EqualRect(&t.rect, &m_early.rect) || t.text != m_early.text ||
        ((t.exStyle & WS_EX_TOPMOST) != 0) != m_early.topmost || !SameShape(t))
      return false;
    const RECT damage = ui::TakeSurfaceDamage(t.hwnd);
    if (damage.right > damage.left && damage.bottom > damage.top) {
      PutPixels(m_own, m_early.visual, m_early.depth, m_early.xwindow, *t.surface, damage);
      XFlush(m_own);
    }
    return true;
  }

  bool SameShape(const ui::TopLevelWindow& t) const {
    bool all = true;
    const std::vector<ShapeRect> shape = ShapeOf(t, &all);
    return all ? !m_early.hasShape : m_early.hasShape && shape == m_early.shape;
  }

  // The started backend takes the program's own connection, and the window shown on it if it is
  // still there.
  void HandOver() const {
    if (m_asking.joinable()) m_asking.join();
    if (!m_own) return;
    Display* own = std::exchange(m_own, nullptr);
    m_backend->KeepOwnConnection(own);
    if (m_early.xwindow) {
      const std::vector<ui::TopLevelWindow> tops = ui::GetTopLevelWindows();
      const bool alive = std::any_of(tops.begin(), tops.end(),
                                     [&](const ui::TopLevelWindow& t) { return t.hwnd == m_early.hwnd; });
      if (!alive || !m_backend->Adopt(m_early)) XDestroyWindow(own, m_early.xwindow);
      XFlush(own);
      m_early = EarlyWindow{};
    }
    m_backend->WatchOwnConnection();
  }

  // The started backend. A start that fails this late (the display answered a moment before) ends
  // the program as a failed start does.
  SdlBackend& Ready() const {
    if (m_thread.joinable()) {
      m_thread.join();
      EndOwnLocale();
      if (!m_started) {
        std::fprintf(stderr, "%s: the sdl backend cannot open the display: %s\n", program_invocation_short_name,
                     m_backend->Error().c_str());
        std::fflush(stderr);
        std::_Exit(2);
      }
      HandOver();
    }
    return *m_backend;
  }

  void EndOwnLocale() const {
    if (!m_ownLocale || std::this_thread::get_id() != m_caller) return;
    uselocale(m_callerLocale);
    freelocale(m_ownLocale);
    m_ownLocale = nullptr;
  }

  std::unique_ptr<SdlBackend> m_backend;
  mutable std::thread m_asking;
  mutable std::thread m_thread;
  std::atomic<bool> m_done{false};
  bool m_started = false;
  std::thread::id m_caller;
  DWORD m_callerId = 0;
  mutable Display* m_own = nullptr;
  mutable EarlyWindow m_early;
  mutable locale_t m_ownLocale = nullptr;
  locale_t m_callerLocale = nullptr;
  // The screen as the display gives it for its one monitor, or 0 by 0 (that has to wait for SDL).
  std::promise<MonitorArea> m_screenAsked;
  std::shared_future<MonitorArea> m_screen;
};

}  // namespace

std::unique_ptr<ui::Backend> CreateSdlBackend(std::string* error) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    if (error) *error = "DISPLAY is not set";
    return nullptr;
  }
  // Whether the display answers is known at once; the rest of the start goes on beside the program,
  // beginning with the size of its monitor when it has one, which is the size of SDL's first display.
  // A display on this machine is asked whether its socket takes a connection, and opened beside
  // the program (opening waits for the server's answers); another is opened here.
  bool local = false;
  const bool answers = LocalDisplayAnswers(display, &local);
  Display* own = nullptr;
  if (!local) own = XOpenDisplay(display);
  if (local ? !answers : !own) {
    if (error) *error = std::string("the X display ") + display + " does not answer";
    return nullptr;
  }
  XInitThreads();  // before two threads may open displays at once
  return std::make_unique<StartingSdlBackend>(own, display);
}

}  // namespace backend
