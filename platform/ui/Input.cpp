/*
 * Turns raw input into window messages. The Inject functions append entries to the shared queue;
 * RouteInput later takes one entry, updates the cursor, button and key state, finds the target
 * window and returns the messages meant for it. Capture, focus, leave tracking and the cursor
 * shape live in the same UiState, which the public calls read and change. Window procedures run in
 * the middle of this work and may destroy windows, so handles are looked up again with Get after a
 * message was sent.
 */
#include "platform/ui/Input.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/Clock.h"
#include "platform/base/Cp936.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/Input.h"
#include "platform/ui/detail/UiState.h"

using namespace ui::detail;

namespace {

ui::Backend* g_backend = nullptr;

void PushInput(Entry e) {
  UiState& s = State();
  // The queue is shared with other threads that post messages, so it is touched under its lock.
  std::lock_guard<std::mutex> lock(s.queueMutex);
  s.queue.push_back(std::move(e));
}

// An entry of input or of a report about a top-level window (null: none in particular).
Entry WindowEntry(EntryKind kind, HWND top, POINT pt) {
  Entry e;
  e.kind = kind;
  e.msg.pt = pt;
  e.relativeTo = top;
  return e;
}

// The right and bottom edges are outside: a window at x = 10 with width 5 holds 10 to 14. The
// region is tested in window coordinates, after the origin is subtracted.
bool PointInWindow(Wnd& w, POINT screen) {
  POINT o = WindowOriginOnScreen(w);
  int x = screen.x - o.x, y = screen.y - o.y;
  if (x < 0 || y < 0 || x >= w.rect.right - w.rect.left || y >= w.rect.bottom - w.rect.top) return false;
  if (w.region && !ui::detail::RegionContains(w.region, x, y)) return false;
  return true;
}

// Within a window known to contain the point: the deepest child that does.
HWND DeepestChild(Wnd& w, POINT screen) {
  POINT co = ClientOriginOnScreen(w);
  int cx = screen.x - co.x, cy = screen.y - co.y;
  // A point on the frame belongs to the window itself, whatever children it has.
  if (cx < 0 || cy < 0 || cx >= w.client.right - w.client.left || cy >= w.client.bottom - w.client.top)
    return w.hwnd;
  for (HWND c : w.children) {
    Wnd* cw = Get(c);
    if (!cw || !(cw->style & WS_VISIBLE)) continue;
    if (!PointInWindow(*cw, screen)) continue;
    if (cw->style & WS_DISABLED) return w.hwnd;  // input on a disabled child goes to its parent
    return DeepestChild(*cw, screen);
  }
  return w.hwnd;
}

// The WORD casts keep negative coordinates: -5 is stored as 0xFFFB, and GET_X_LPARAM reads it back
// as -5.
LPARAM PackPoint(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

WPARAM KeyFlags() {
  UiState& s = State();
  WPARAM f = 0;
  if (s.buttons[0]) f |= MK_LBUTTON;
  if (s.buttons[1]) f |= MK_RBUTTON;
  if (s.buttons[2]) f |= MK_MBUTTON;
  if (s.keys[VK_SHIFT]) f |= MK_SHIFT;
  if (s.keys[VK_CONTROL]) f |= MK_CONTROL;
  return f;
}

// The message is stamped with the stored cursor position, so RouteInput must update the cursor
// before it makes messages.
MSG Make(HWND h, UINT m, WPARAM w, LPARAM l) {
  MSG msg;
  msg.hwnd = h;
  msg.message = m;
  msg.wParam = w;
  msg.lParam = l;
  msg.time = GetTickCount();
  msg.pt = State().cursor;
  return msg;
}

POINT ToClient(HWND h, POINT screen) {
  ScreenToClient(h, &screen);
  return screen;
}

// The window under a screen point: within `top` when the windowing system delivered the input to
// it and the point lies in it (its own window is what the user sees there), else by the z-order.
HWND HitTestFrom(HWND top, POINT screen) {
  Wnd* w = Get(top);
  if (w && (w->style & WS_VISIBLE) && !w->minimized && PointInWindow(*w, screen)) {
    // A disabled window swallows the input; falling back to the z-order could hand it to another
    // window.
    if (w->style & WS_DISABLED) return nullptr;
    return DeepestChild(*w, screen);
  }
  return HitTest(screen);
}

// The window that takes mouse input at the point, and its hit-test code.
HWND MouseTarget(POINT screen, int* hit, HWND top) {
  UiState& s = State();
  // A capturing window gets the input as client input wherever the pointer is, and no hit test is
  // sent.
  if (Get(s.capture)) {
    *hit = HTCLIENT;
    return s.capture;
  }
  HWND h = HitTestFrom(top, screen);
  if (!h) return nullptr;
  LRESULT r = SendMessage(h, WM_NCHITTEST, 0, PackPoint(screen));
  // HTTRANSPARENT hands the point to the window beneath: a sibling lower in the z-order that holds
  // it (a button under a transparent label or group box), else the parent.
  while (r == HTTRANSPARENT && Get(h) && Get(h)->IsChild()) {
    Wnd* parent = Get(Get(h)->parent);
    if (!parent) break;
    // The parent is the answer unless a lower sibling holds the point.
    HWND next = parent->hwnd;
    auto at = std::find(parent->children.begin(), parent->children.end(), h);
    // The search starts just after h. If h has left the list, which its handler may have caused,
    // nothing is searched and the parent is taken.
    for (auto it = at == parent->children.end() ? at : at + 1; it != parent->children.end(); ++it) {
      Wnd* cw = Get(*it);
      if (!cw || !(cw->style & WS_VISIBLE) || !PointInWindow(*cw, screen)) continue;
      next = (cw->style & WS_DISABLED) ? parent->hwnd : DeepestChild(*cw, screen);
      break;
    }
    h = next;
    r = SendMessage(h, WM_NCHITTEST, 0, PackPoint(screen));
  }
  // The last hit-test handler may have destroyed the window.
  if (!Get(h)) return nullptr;
  *hit = static_cast<int>(r);
  return h;
}

// Posts WM_MOUSELEAVE when the cursor is no longer over the tracked window's client area.
void CheckLeave(std::vector<MSG>& out, POINT screen) {
  UiState& s = State();
  if (!s.tracked) return;
  if (!Get(s.tracked)) {
    s.tracked = nullptr;
    return;
  }
  HWND under = HitTest(screen);
  // The tracked window itself must be under the pointer; moving onto one of its children counts as
  // leaving.
  bool inside = under == s.tracked;
  if (inside) {
    POINT c = ToClient(s.tracked, screen);
    RECT rc;
    GetClientRect(s.tracked, &rc);
    inside = c.x >= 0 && c.y >= 0 && c.x < rc.right && c.y < rc.bottom;
  }
  if (!inside) {
    // Tracking ends with this one message, so a window has to ask again for the next leave.
    out.push_back(Make(s.tracked, WM_MOUSELEAVE, 0, 0));
    s.tracked = nullptr;
  }
}

void MoveDraggedWindow(POINT screen) {
  UiState& s = State();
  if (!Get(s.dragWnd)) {
    s.dragWnd = nullptr;
    return;
  }
  // Worked out from the start of the drag and not from the last position, so skipped moves add no
  // error: start left 100, anchor 250 and pointer 270 give 120.
  int x = s.dragStartRect.left + (screen.x - s.dragAnchor.x);
  int y = s.dragStartRect.top + (screen.y - s.dragAnchor.y);
  SetWindowPos(s.dragWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT ButtonMessage(ui::MouseButton b, bool down, bool dbl, bool client) {
  // The rows follow the values of MouseButton, which also index the button state.
  static const UINT kClient[3][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                                     {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
                                     {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK}};
  int i = static_cast<int>(b);
  if (!client) {
    // Only the left button has non-client messages here; 0 makes RouteInput drop the others.
    if (i != 0) return 0;
    return dbl ? WM_NCLBUTTONDBLCLK : (down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP);
  }
  return kClient[i][dbl ? 2 : (down ? 0 : 1)];
}

}  // namespace

namespace ui::detail {

HWND HitTest(POINT screen) {
  for (HWND h : State().topLevels) {
    Wnd* w = Get(h);
    if (!w || !(w->style & WS_VISIBLE) || w->minimized) continue;
    if (!PointInWindow(*w, screen)) continue;
    // Windows with this style are passed over, so the search goes on to those beneath.
    if (w->exStyle & WS_EX_TRANSPARENT) continue;
    // A disabled window still covers what lies under it, so the search stops without a target.
    if (w->style & WS_DISABLED) return nullptr;
    return DeepestChild(*w, screen);
  }
  return nullptr;
}

// The window that takes activation when the windowing system focuses `top`: itself, or while it is
// disabled by a modal loop, the topmost enabled visible window it owns.
HWND ActivationTarget(HWND top) {
  Wnd* w = Get(top);
  if (!w || !(w->style & WS_VISIBLE) || w->minimized) return nullptr;
  if (!(w->style & WS_DISABLED)) return top;
  // The search follows chains of owners: if A is disabled and owns B, and B is disabled and owns
  // C, the answer is C. A branch that ends without an enabled window lets the loop try the next
  // one.
  for (HWND h : State().topLevels) {
    Wnd* o = Get(h);
    if (!o || o->owner != top || !(o->style & WS_VISIBLE)) continue;
    if (HWND t = ActivationTarget(h)) return t;
  }
  return nullptr;
}

// Handles one entry. Activation, window moves, hit tests and cursor messages take effect at once;
// mouse and key messages are returned for the caller to deliver. An empty result means that the
// entry was used up or had no target.
std::vector<MSG> RouteInput(const Entry& e) {
  UiState& s = State();
  std::vector<MSG> out;
  const POINT pt = e.msg.pt;
  switch (e.kind) {
    case EntryKind::Activate: {
      HWND target = ActivationTarget(e.relativeTo);
      Wnd* t = Get(target);
      if (t && target != s.active && !(t->exStyle & WS_EX_NOACTIVATE)) SetActiveWindow(target);
      return out;
    }
    case EntryKind::Moved: {
      Wnd* w = Get(e.relativeTo);
      // A report of the position the window already has is ignored, so it causes no further move.
      if (w && (w->rect.left != e.msg.pt.x || w->rect.top != e.msg.pt.y))
        SetWindowPos(e.relativeTo, nullptr, e.msg.pt.x, e.msg.pt.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return out;
    }
    case EntryKind::MouseMove: {
      s.cursor = pt;
      if (s.dragWnd) {
        MoveDraggedWindow(pt);
        return out;
      }
      // The leave message is put in front of the move message for the window now under the
      // pointer.
      CheckLeave(out, pt);
      int hit = HTNOWHERE;
      HWND target = MouseTarget(pt, &hit, e.relativeTo);
      s.hover = target;
      if (!target) return out;
      // The cursor shape is not asked for during a capture, so it stays as the capturing window
      // left it.
      if (!Get(s.capture)) {
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                    MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(WM_MOUSEMOVE)));
        if (!Get(target)) return out;
      }
      if (hit == HTCLIENT)
        out.push_back(Make(target, WM_MOUSEMOVE, KeyFlags(), PackPoint(ToClient(target, pt))));
      else
        out.push_back(Make(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), PackPoint(pt)));
      return out;
    }
    case EntryKind::MouseButton: {
      s.cursor = pt;
      int bi = static_cast<int>(e.button);
      // Recorded before the message is made: a left press carries MK_LBUTTON in its flags, and its
      // release does not.
      s.buttons[bi] = e.down;
      // While a window is dragged, button input reaches no window; only the left release matters,
      // and it ends the drag.
      if (s.dragWnd) {
        if (e.button == MouseButton::Left && !e.down) {
          HWND d = s.dragWnd;
          // Cleared before the message is sent, so a handler that runs the loop again finds no
          // drag in progress.
          s.dragWnd = nullptr;
          SendMessage(d, WM_EXITSIZEMOVE, 0, 0);
        }
        return out;
      }
      int hit = HTNOWHERE;
      HWND target = MouseTarget(pt, &hit, e.relativeTo);
      if (!target) return out;
      // A press activates the top-level window before the button message is made, and the
      // activation may destroy the target.
      if (e.down && !Get(s.capture)) {
        Wnd* top = TopLevelOf(Get(target));
        if (top && top->hwnd != s.active && !(top->exStyle & WS_EX_NOACTIVATE)) {
          SetActiveWindow(top->hwnd);
          if (!Get(target)) return out;
        }
      }
      bool client = hit == HTCLIENT;
      bool dbl = false;
      if (e.down) {
        // The single-press message stands for both button and area, so a left press followed by a
        // right one, or a caption press followed by a client one, never pairs up.
        UINT plain = ButtonMessage(e.button, true, false, client);
        std::uint64_t now = GetClock().NowMs();
        // Client presses pair up only for classes with CS_DBLCLKS; caption and border presses
        // always can.
        bool wantsDbl = !client || (GetClassLong(target, GCL_STYLE) & CS_DBLCLKS);
        if (wantsDbl && s.lastClickWnd == target && s.lastClickMsg == plain &&
            now - s.lastClickTime <= GetDoubleClickTime() &&
            std::abs(pt.x - s.lastClickPt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
            std::abs(pt.y - s.lastClickPt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2) {
          dbl = true;
          // Forgetting the click makes a third quick press a plain one: down, double-click, down.
          s.lastClickWnd = nullptr;
        } else {
          s.lastClickWnd = target;
          s.lastClickMsg = plain;
          s.lastClickTime = now;
          s.lastClickPt = pt;
        }
      }
      UINT m = ButtonMessage(e.button, e.down, dbl, client);
      if (!m) return out;
      if (client)
        out.push_back(Make(target, m, KeyFlags(), PackPoint(ToClient(target, pt))));
      else
        out.push_back(Make(target, m, static_cast<WPARAM>(hit), PackPoint(pt)));
      return out;
    }
    case EntryKind::MouseWheel: {
      // The wheel goes to the focus window first, and to the window under the pointer only when
      // nothing has the focus.
      HWND target = Get(s.focus) ? s.focus : HitTestFrom(e.relativeTo, pt);
      if (!target) return out;
      // The high word holds the signed distance: -120 is stored as 0xFF88.
      out.push_back(Make(target, WM_MOUSEWHEEL,
                         MAKEWPARAM(static_cast<WORD>(KeyFlags()), static_cast<WORD>(e.value)),
                         PackPoint(pt)));
      return out;
    }
    case EntryKind::Key: {
      // The mask keeps the index into the key table between 0 and 255.
      UINT vk = static_cast<UINT>(e.value) & 0xFF;
      // The state is kept even when no window takes the message, so a release is not missed.
      s.keys[vk] = e.down;
      HWND target = Get(s.focus) ? s.focus : (Get(s.active) ? s.active : nullptr);
      if (!target || !IsWindowEnabled(target)) return out;
      // The low bits are a repeat count of 1; a release also sets bits 30 and 31, for a key that
      // was down and is now going up.
      LPARAM lp = e.down ? 1 : static_cast<LPARAM>(0xC0000001u);
      out.push_back(Make(target, e.down ? WM_KEYDOWN : WM_KEYUP, vk, lp));
      return out;
    }
    case EntryKind::Char: {
      HWND target = Get(s.focus) ? s.focus : (Get(s.active) ? s.active : nullptr);
      if (!target || !IsWindowEnabled(target)) return out;
      out.push_back(Make(target, WM_CHAR, static_cast<WPARAM>(e.value & 0xFF), 1));
      return out;
    }
    default:
      return out;
  }
}

}  // namespace ui::detail

// ---- capture, focus, tracking, cursor ----

HWND SetCapture(HWND hwnd) {
  AssertUiThread();
  UiState& s = State();
  HWND old = Get(s.capture) ? s.capture : nullptr;
  // A null or dead handle leaves the capture as it is; ReleaseCapture is the way to end it.
  if (!Get(hwnd)) return old;
  // Stored before the old window is told, so its handler already sees the new capture.
  s.capture = hwnd;
  if (old && old != hwnd) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  AssertUiThread();
  UiState& s = State();
  HWND old = s.capture;
  s.capture = nullptr;
  if (Get(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return Get(State().capture) ? State().capture : nullptr; }

HWND SetFocus(HWND hwnd) {
  AssertUiThread();
  UiState& s = State();
  HWND old = Get(s.focus) ? s.focus : nullptr;
  if (hwnd && !Get(hwnd)) return nullptr;
  if (old == hwnd) return old;
  if (hwnd) {
    Wnd* top = TopLevelOf(Get(hwnd));
    // The focus must lie in the active window, so the top-level window is activated first. That
    // may move the focus by itself, as the default WM_ACTIVATE handling does, hence the second
    // look at the old focus.
    if (top && top->hwnd != s.active) {
      SetActiveWindow(top->hwnd);
      if (!Get(hwnd)) return old;
      old = Get(s.focus) ? s.focus : nullptr;
      if (old == hwnd) return old;
    }
  }
  s.focus = hwnd;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The handler of WM_KILLFOCUS may have moved the focus on or destroyed this window; then
  // WM_SETFOCUS would be wrong.
  if (hwnd && Get(hwnd) && s.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return Get(State().focus) ? State().focus : nullptr; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
  if (!tme) return FALSE;
  UiState& s = State();
  if (tme->dwFlags & TME_QUERY) {
    tme->dwFlags = s.tracked ? TME_LEAVE : 0;
    tme->hwndTrack = s.tracked;
    return TRUE;
  }
  if (!Get(tme->hwndTrack)) return FALSE;
  if (!(tme->dwFlags & TME_LEAVE)) return TRUE;
  if (tme->dwFlags & TME_CANCEL) {
    if (s.tracked == tme->hwndTrack) s.tracked = nullptr;
    return TRUE;
  }
  s.tracked = tme->hwndTrack;
  // Not over the window now: the leave comes at once.
  std::vector<MSG> leave;
  CheckLeave(leave, s.cursor);
  // Posted and not sent, so the caller's code finishes before its window hears of the leave.
  for (const MSG& m : leave) PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
  return TRUE;
}

BOOL GetCursorPos(LPPOINT out) {
  if (!out) return FALSE;
  *out = State().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  State().cursor = POINT{x, y};
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  UiState& s = State();
  HCURSOR old = s.cursorShape;
  s.cursorShape = cursor;
  // The backend hears only of real changes, as this runs for nearly every mouse move.
  if (old != cursor && g_backend) g_backend->SetCursorShape(cursor);
  return old;
}

HCURSOR GetCursor() { return State().cursorShape; }

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance) return nullptr;
  // The name is a number in the form of a pointer and is never read as text. Only the range of
  // predefined cursors is accepted, and the number itself becomes the handle.
  std::uintptr_t id = reinterpret_cast<std::uintptr_t>(name);
  if (id < 32512 || id > 32650) return nullptr;
  return reinterpret_cast<HCURSOR>(id);
}

SHORT GetKeyState(int vk) {
  UiState& s = State();
  bool down = false;
  if (vk == static_cast<int>(VK_LBUTTON))
    down = s.buttons[0];
  else if (vk == static_cast<int>(VK_RBUTTON))
    down = s.buttons[1];
  else if (vk >= 0 && vk < 256)
    down = s.keys[vk];
  // The high bit makes the result negative while the key is held; the low toggle bit is not
  // reported.
  return down ? static_cast<SHORT>(0x8000) : 0;
}

// Reports the state as of the last routed entry, so input still in the queue does not show.
SHORT GetAsyncKeyState(int vk) { return GetKeyState(vk); }

// ---- injection ----

namespace ui {

void InjectMouseMove(POINT screen) { InjectMouseMoveIn(nullptr, screen); }

void InjectMouseButton(MouseButton button, bool down, POINT screen) {
  InjectMouseButtonIn(nullptr, button, down, screen);
}

void InjectMouseWheel(int delta, POINT screen) { InjectMouseWheelIn(nullptr, delta, screen); }

void InjectKey(UINT vk, bool down) {
  Entry e;
  e.kind = EntryKind::Key;
  e.value = static_cast<int>(vk);
  e.down = down;
  PushInput(e);
}

void InjectText(const std::string& utf8) { InjectCp936Text(Utf8ToCp936(utf8)); }

void InjectCp936Text(const std::string& bytes) {
  // One entry per byte: a two-byte CP936 character arrives as two WM_CHAR messages, lead byte
  // first.
  for (unsigned char c : bytes) {
    Entry e;
    e.kind = EntryKind::Char;
    e.value = c;
    PushInput(e);
  }
}

void InjectMouseMoveIn(HWND top, POINT screen) { PushInput(WindowEntry(EntryKind::MouseMove, top, screen)); }

void InjectMouseButtonIn(HWND top, MouseButton button, bool down, POINT screen) {
  Entry e = WindowEntry(EntryKind::MouseButton, top, screen);
  e.button = button;
  e.down = down;
  PushInput(e);
}

void InjectMouseWheelIn(HWND top, int delta, POINT screen) {
  Entry e = WindowEntry(EntryKind::MouseWheel, top, screen);
  e.value = delta;
  PushInput(e);
}

void InjectActivate(HWND top) { PushInput(WindowEntry(EntryKind::Activate, top, POINT{})); }

void InjectWindowMoved(HWND top, POINT topLeft) { PushInput(WindowEntry(EntryKind::Moved, top, topLeft)); }

void SetCloseRequestHandler(CloseRequestHandler handler) { State().closeHandler = handler; }

// A handler takes over the request completely. Otherwise the topmost window without an owner is
// asked to close, and may refuse; with no such window the loop is told to quit.
void RequestClose() {
  UiState& s = State();
  if (s.closeHandler) {
    s.closeHandler();
    return;
  }
  for (HWND h : s.topLevels) {
    Wnd* w = Get(h);
    if (w && !w->owner) {
      PostMessage(h, WM_CLOSE, 0, 0);
      return;
    }
  }
  PostQuitMessage(0);
}

void SetBackend(Backend* backend) { g_backend = backend; }
Backend* GetBackend() { return g_backend; }

}  // namespace ui

HWND WindowFromPoint(POINT screen) { return HitTest(screen); }

HWND ChildWindowFromPoint(HWND parent, POINT client) {
  Wnd* p = Get(parent);
  if (!p) return nullptr;
  RECT rc;
  GetClientRect(parent, &rc);
  if (!PtInRect(&rc, client)) return nullptr;
  // Looks at direct children only, by rectangle: hidden and disabled ones count too, unlike in
  // WindowFromPoint. A point in the client area outside them gives the parent.
  for (HWND c : p->children) {
    Wnd* cw = Get(c);
    if (cw && client.x >= cw->rect.left && client.x < cw->rect.right && client.y >= cw->rect.top &&
        client.y < cw->rect.bottom)
      return c;
  }
  return parent;
}

BOOL TrackMouseLeave(HWND hwnd) {
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = hwnd;
  return TrackMouseEvent(&tme);
}
