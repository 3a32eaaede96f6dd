// The window manager's own state: the window table, the queue, timers, input state. Private to
// platform/ui (and readable by platform/mfc and the test driver through the functions at the end).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace ui::detail {

struct WindowClass {
  WNDCLASS wc;
  std::string name;
};

struct Wnd {
  std::uint32_t slot = 0;
  std::uint32_t gen = 0;
  HWND hwnd = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;       // children only
  HWND owner = nullptr;        // top-level only
  std::vector<HWND> children;  // z-order, topmost first
  RECT rect{};    // window rectangle: parent's client coordinates for a child, screen for top-level
  RECT client{};  // client rectangle in window coordinates
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::string text;
  // Update region, kept as its bounding rectangle in client coordinates.
  RECT update{};
  bool erase = false;
  bool ncPaint = false;
  bool destroying = false;
  bool created = false;  // WM_CREATE has returned
  bool maximized = false;
  bool minimized = false;
  RECT restoreRect{};
  HRGN region = nullptr;  // window coordinates
  DWORD layeredFlags = 0;
  COLORREF layeredKey = 0;
  BYTE layeredAlpha = 255;
  std::unique_ptr<Surface> surface;  // top-level windows
  RECT damage{};                     // what was drawn into the surface since a backend last took it
  HICON icon = nullptr;              // WM_SETICON ICON_BIG; the class icon when null
  void* object = nullptr;            // the framework object bound to the window (CWnd)

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  bool HasUpdate() const { return update.right > update.left && update.bottom > update.top; }
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT period = 0;
  std::uint64_t deadline = 0;
  TIMERPROC proc = nullptr;
  std::uint64_t seq = 0;  // order of setting, breaks deadline ties
};

enum class EntryKind { Posted, MouseMove, MouseButton, MouseWheel, Key, Char, Fd, Activate, Moved };

struct Entry {
  EntryKind kind = EntryKind::Posted;
  MSG msg;
  MouseButton button = MouseButton::Left;
  bool down = false;
  int value = 0;  // wheel delta, fd registration id
  // The top-level window that the windowing system delivered mouse input to (backends with a
  // window per top-level window), or that an activation or move report is about.
  HWND relativeTo = nullptr;
};

struct FdWatch {
  int id = 0;
  int fd = -1;
  short events = 0;
  FdCallback callback;
  bool pending = false;  // an event sits in the queue
  short revents = 0;
};

struct ModalFrame {
  HWND hwnd = nullptr;
  bool ended = false;
  int result = 0;
};

struct UiState {
  // Window table.
  std::vector<std::unique_ptr<Wnd>> slots;
  std::vector<std::uint32_t> freeSlots;
  std::vector<HWND> topLevels;                                  // z-order, topmost first
  std::map<std::string, std::shared_ptr<WindowClass>> classes;  // key: lower-case name
  std::mutex tableMutex;  // guards slot generations for PostMessage from other threads

  // Queue.
  std::mutex queueMutex;
  std::deque<Entry> queue;
  bool quitPosted = false;
  int quitCode = 0;
  int wakeFd = -1;
  std::thread::id uiThread;
  DWORD uiThreadId = 0;
  MSG lastMsg;

  // Timers.
  std::vector<Timer> timers;
  std::uint64_t timerSeq = 0;
  UINT_PTR nextThreadTimerId = 0x7000;

  // Descriptors.
  std::vector<FdWatch> fds;
  int nextFdId = 1;

  // Input.
  POINT cursor{};
  HWND capture = nullptr;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND tracked = nullptr;  // TrackMouseEvent(TME_LEAVE)
  HWND hover = nullptr;    // window last under the cursor
  HCURSOR cursorShape = nullptr;
  bool buttons[3] = {false, false, false};
  bool keys[256] = {};
  HWND lastClickWnd = nullptr;
  UINT lastClickMsg = 0;
  std::uint64_t lastClickTime = 0;
  POINT lastClickPt{};
  // Window drag started by WM_SYSCOMMAND SC_MOVE.
  HWND dragWnd = nullptr;
  POINT dragAnchor{};
  RECT dragStartRect{};
  CloseRequestHandler closeHandler = nullptr;

  // Modal loops, innermost last.
  std::vector<std::shared_ptr<ModalFrame>> modals;
  IdleHook idleHook;

  // Screen.
  bool screenDirty = true;
};

UiState& State();
// The live window behind a handle, or null.
Wnd* Get(HWND hwnd);
// Ensures the calling thread is the user-interface thread (the first caller becomes it).
void AssertUiThread();
// Wakes a waiting loop (any thread).
void Wake();

// Geometry helpers.
POINT ClientOriginOnScreen(const Wnd& w);
POINT WindowOriginOnScreen(const Wnd& w);
Wnd* TopLevelOf(Wnd* w);
// The client origin in the top-level window's surface.
POINT ClientOriginInSurface(const Wnd& w);
void MarkScreenDirty();
// Something was drawn into the surface of w's top-level window: `surfaceRect` (surface
// coordinates), or all of it when null.
void MarkSurfaceDamage(Wnd& w, const RECT* surfaceRect);
void DropTimersOf(HWND hwnd);
void EnsureSurface(Wnd& top);

}  // namespace ui::detail
