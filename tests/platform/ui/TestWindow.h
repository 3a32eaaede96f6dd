// Small raw windows for the window-manager tests: each records the messages it gets.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

// One call of the window procedure; handles are kept as plain values and may outlive their
// windows.
struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Every message reaches the log; windows paint their class background unless told otherwise.
inline std::vector<Seen>& Log() {
  // One log for the whole test program, which is why tests clear it before they measure.
  static std::vector<Seen> log;
  return log;
}

inline LRESULT CALLBACK LoggingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Recorded before the default handling, so messages sent during that handling follow the one
  // that caused them.
  Log().push_back(Seen{h, m, w, l});
  return DefWindowProc(h, m, w, l);
}

// Registers "TestWnd" (and "TestWndDbl" with CS_DBLCLKS) once per window-manager lifetime.
inline void RegisterTestClasses(WNDPROC proc = LoggingProc) {
  WNDCLASS wc{};
  // Both classes are registered together, so finding one is enough; proc then has no effect.
  if (!GetClassInfo(nullptr, "TestWnd", &wc)) {
    wc = WNDCLASS{};
    wc.lpfnWndProc = proc;
    // Win32 takes a system colour index plus one in place of a brush, so that index 0 differs from
    // no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "TestWnd";
    RegisterClass(&wc);
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = "TestWndDbl";
    RegisterClass(&wc);
  }
}

inline HWND MakeTop(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE, DWORD ex = 0,
                    const char* cls = "TestWnd") {
  RegisterTestClasses();
  // Modal tests find these windows by the title "top".
  return CreateWindowEx(ex, cls, "top", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

inline HWND MakeChild(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE,
                      const char* cls = "TestWnd") {
  RegisterTestClasses();
  return CreateWindowEx(0, cls, "child", style, x, y, w, h, parent,
                        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
}

// The result follows the order of arrival, not the order of the list passed in.
inline std::vector<UINT> MessagesOf(HWND h, std::initializer_list<UINT> only) {
  std::vector<UINT> out;
  for (const Seen& s : Log())
    if (s.hwnd == h)
      for (UINT m : only)
        if (s.msg == m) out.push_back(s.msg);
  return out;
}
