/*
 * Runs the message loop. Posted messages, raw input and descriptor events share one queue under
 * queueMutex, while quit, paint and timer messages are made in PeekMessage only when the queue
 * yields nothing. GetMessage and RunModalLoop repeat PeekMessage and otherwise sleep in
 * WaitForEvents until the next timer is due, a descriptor is ready or another thread wakes them.
 * DispatchMessage then hands each message to a descriptor callback, a timer procedure or the
 * window procedure.
 */
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "platform/base/Clock.h"
#include "platform/base/Debug.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/detail/Input.h"
#include "platform/ui/detail/UiState.h"

using namespace ui::detail;

namespace {

constexpr UINT kFdEventMessage = 0xC0F1;  // internal: a watched descriptor is ready

// Until a user-interface thread is recorded, any thread passes as it.
bool OnUiThread() {
  UiState& s = State();
  return s.uiThread == std::thread::id() || s.uiThread == std::this_thread::get_id();
}

void Push(Entry e) {
  UiState& s = State();
  {
    std::lock_guard<std::mutex> lock(s.queueMutex);
    s.queue.push_back(std::move(e));
  }
  // Only another thread has to wake the loop: the user-interface thread cannot be asleep in poll
  // while it runs this. The lock is already released, so the woken thread does not run into it.
  if (!OnUiThread()) Wake();
}

bool InRange(UINT msg, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return msg >= first && msg <= last;
}

bool WindowMatches(HWND target, HWND filter) {
  if (!filter) return true;
  return target == filter || IsChild(filter, target);
}

// A posted message keeps the time of its posting, and one made on demand gets the present time.
// The position is that of the cursor when the message is taken.
MSG Stamp(MSG m) {
  if (!m.time) m.time = GetTickCount();
  m.pt = State().cursor;
  return m;
}

// Takes the first queued entry that matches the filter; raw input becomes window messages here.
// Entries for windows that died meanwhile are dropped on the way.
bool TakeQueued(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  UiState& s = State();
  // Raw input has no window or message number until it is routed, so a filtered call cannot judge
  // it and leaves it in the queue.
  bool takesInput = !filter && first == 0 && last == 0;
  for (;;) {
    Entry e;
    {
      std::lock_guard<std::mutex> lock(s.queueMutex);
      auto it = s.queue.begin();
      while (it != s.queue.end()) {
        if (it->kind == EntryKind::Posted || it->kind == EntryKind::Fd) {
          if (it->msg.hwnd && !Get(it->msg.hwnd)) {
            it = s.queue.erase(it);
            continue;
          }
          if ((!filter || (it->msg.hwnd && WindowMatches(it->msg.hwnd, filter))) &&
              InRange(it->msg.message, first, last))
            break;
        } else if (takesInput) {
          break;
        }
        ++it;
      }
      if (it == s.queue.end()) return false;
      if (it->kind == EntryKind::Posted || it->kind == EntryKind::Fd) {
        *out = it->msg;
        if (remove) {
          if (it == s.queue.begin())
            s.queue.pop_front();
          else
            s.queue.erase(it);
        }
        return true;
      }
      // The entry is copied and removed so that routing runs without the lock. queueMutex is not
      // recursive, and a message posted from this thread during routing would deadlock.
      e = *it;
      if (it == s.queue.begin())
        s.queue.pop_front();
      else
        s.queue.erase(it);
    }
    // Raw input: route it now. Routing may yield several messages; the first is returned and the
    // others go back to the front of the queue.
    std::vector<MSG> msgs = ui::detail::RouteInput(e);
    if (msgs.empty()) continue;
    {
      std::lock_guard<std::mutex> lock(s.queueMutex);
      std::size_t keep = remove ? 1 : 0;
      // Pushed in reverse to keep their order: of three messages, with remove set, the last goes
      // to the front and then the second, leaving second, third. Without remove all three go back
      // as posted messages, so the raw input is not routed twice.
      for (std::size_t i = msgs.size(); i-- > keep;) {
        Entry p;
        p.kind = EntryKind::Posted;
        p.msg = msgs[i];
        s.queue.push_front(p);
      }
    }
    *out = msgs[0];
    return true;
  }
}

void PollFds() {
  UiState& s = State();
  std::vector<pollfd> pfds;
  std::vector<int> ids;
  for (auto& w : s.fds) {
    // A watch whose event is still waiting for dispatch is skipped; otherwise each call would
    // queue the same readiness again.
    if (w.events == 0 || w.pending) continue;
    pfds.push_back(pollfd{w.fd, w.events, 0});
    ids.push_back(w.id);
  }
  if (pfds.empty()) return;
  // A timeout of 0 only checks and never blocks; the sleeping is done in PollForEvents.
  int n = poll(pfds.data(), pfds.size(), 0);
  if (n <= 0) return;
  for (std::size_t i = 0; i < pfds.size(); ++i) {
    if (!pfds[i].revents) continue;
    for (auto& w : s.fds) {
      if (w.id != ids[i]) continue;
      w.pending = true;
      w.revents = pfds[i].revents;
      Entry e;
      e.kind = EntryKind::Fd;
      e.msg.message = kFdEventMessage;
      e.msg.wParam = static_cast<WPARAM>(w.id);
      e.value = w.id;
      std::lock_guard<std::mutex> lock(s.queueMutex);
      s.queue.push_back(e);
    }
  }
}

bool QueueEmpty() {
  UiState& s = State();
  std::lock_guard<std::mutex> lock(s.queueMutex);
  return s.queue.empty();
}

// The first window in paint order (top-level windows topmost first, parents before children) that
// needs painting. Its frame is painted on the way.
HWND NextToPaint(HWND filter) {
  UiState& s = State();
  // Handles are collected first because the WM_NCPAINT sent below may destroy windows or change
  // the child lists.
  std::vector<HWND> order;
  std::function<void(HWND)> walk = [&](HWND h) {
    Wnd* w = Get(h);
    if (!w || !(w->style & WS_VISIBLE)) return;
    // A minimized top-level window hides its whole subtree, so its children are left out too.
    if (!w->IsChild() && w->minimized) return;
    order.push_back(h);
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) walk(*it);
  };
  for (HWND h : s.topLevels) walk(h);
  for (HWND h : order) {
    Wnd* w = Get(h);
    if (!w) continue;
    if (filter && !WindowMatches(h, filter)) continue;
    if (w->ncPaint) {
      w->ncPaint = false;
      bool hasFrame = w->client.left != 0 || w->client.top != 0 ||
                      w->client.right != w->rect.right - w->rect.left ||
                      w->client.bottom != w->rect.bottom - w->rect.top;
      if (hasFrame) SendMessage(h, WM_NCPAINT, 1, 0);
      if (!(w = Get(h))) continue;
    }
    // The update is not cleared here. The same window is found again until its paint handling
    // validates it.
    if (w->HasUpdate()) return h;
  }
  return nullptr;
}

// The earliest deadline wins, and between equal deadlines the timer set first. The pointer leads
// into s.timers, so it must be used before a timer is added or removed.
Timer* NextDueTimer(HWND filter) {
  UiState& s = State();
  std::uint64_t now = GetClock().NowMs();
  Timer* best = nullptr;
  for (auto& t : s.timers) {
    if (t.deadline > now) continue;
    if (t.hwnd && !Get(t.hwnd)) continue;
    if (filter && !WindowMatches(t.hwnd, filter)) continue;
    if (!best || t.deadline < best->deadline || (t.deadline == best->deadline && t.seq < best->seq))
      best = &t;
  }
  return best;
}

}  // namespace

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  UiState& s = State();
  if (hwnd) {
    // The window table is locked because this may run on another thread. The lock ends before Push
    // takes queueMutex, so the two are not held together. A window that dies after this check has
    // its entry dropped in TakeQueued.
    std::lock_guard<std::mutex> lock(s.tableMutex);
    if (!Get(hwnd)) return FALSE;
  }
  Entry e;
  e.msg.hwnd = hwnd;
  e.msg.message = msg;
  e.msg.wParam = wParam;
  e.msg.lParam = lParam;
  e.msg.time = GetTickCount();
  Push(e);
  return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  UiState& s = State();
  if (threadId == 0 || threadId != s.uiThreadId) return FALSE;
  return PostMessage(nullptr, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  UiState& s = State();
  // Quit is a flag and not a queue entry, so messages already queued are delivered first. A second
  // call before it is taken replaces the exit code.
  s.quitPosted = true;
  s.quitCode = exitCode;
}

// The procedure runs inside this call, so the window may be gone when it returns. A dead handle or
// a window without a procedure gives 0.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!OnUiThread()) {
    DebugPrintf("SendMessage(%u) from another thread is not supported\n", msg);
    return 0;
  }
  Wnd* w = Get(hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(hwnd, msg, wParam, lParam);
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT removeFlags) {
  AssertUiThread();
  UiState& s = State();
  bool remove = (removeFlags & PM_REMOVE) != 0;
  MSG m;
  // What is already queued goes out before new input is fetched, so the backend and the
  // descriptors are asked only when nothing matches.
  if (TakeQueued(&m, hwnd, first, last, remove)) {
    *msg = Stamp(m);
    if (remove) s.lastMsg = *msg;
    return TRUE;
  }
  if (ui::Backend* b = ui::GetBackend()) b->PumpEvents();
  PollFds();
  if (!QueueEmpty() && TakeQueued(&m, hwnd, first, last, remove)) {
    *msg = Stamp(m);
    if (remove) s.lastMsg = *msg;
    return TRUE;
  }
  // The window filter does not hold back WM_QUIT; only the number range does. With PM_NOREMOVE the
  // flag stays set for the next call.
  if (s.quitPosted && (InRange(WM_QUIT, first, last))) {
    MSG q;
    q.message = WM_QUIT;
    q.wParam = static_cast<WPARAM>(s.quitCode);
    if (remove) s.quitPosted = false;
    *msg = Stamp(q);
    return TRUE;
  }
  if (InRange(WM_PAINT, first, last)) {
    if (HWND h = NextToPaint(hwnd)) {
      MSG p;
      p.hwnd = h;
      p.message = WM_PAINT;
      *msg = Stamp(p);
      if (remove) s.lastMsg = *msg;
      return TRUE;
    }
  }
  if (InRange(WM_TIMER, first, last)) {
    if (Timer* t = NextDueTimer(hwnd)) {
      MSG tm;
      tm.hwnd = t->hwnd;
      tm.message = WM_TIMER;
      tm.wParam = t->id;
      tm.lParam = reinterpret_cast<LPARAM>(t->proc);
      // Counted from now and not from the old deadline, so missed periods are not made up. A timer
      // of 100 ms due at 1000 but taken at 1350 is next due at 1450.
      if (remove) t->deadline = GetClock().NowMs() + t->period;
      *msg = Stamp(tm);
      if (remove) s.lastMsg = *msg;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
  for (;;) {
    if (PeekMessage(msg, hwnd, first, last, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
    ui::WaitForEvents(ui::TimeUntilNextTimer());
  }
}

// Returns TRUE after a single wait, whatever ended it, so the caller has to look for a message
// again.
BOOL WaitMessage() {
  MSG m;
  if (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
  ui::WaitForEvents(ui::TimeUntilNextTimer());
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  UiState& s = State();
  if (msg->message == kFdEventMessage && !msg->hwnd) {
    int id = static_cast<int>(msg->wParam);
    for (auto& w : s.fds) {
      if (w.id != id) continue;
      // Cleared before the callback so that new readiness can be queued while it runs, for
      // instance inside a modal loop it opens.
      w.pending = false;
      ui::FdCallback cb = w.callback;  // the callback may unregister itself
      int fd = w.fd;
      short rev = w.revents;
      if (cb) cb(fd, rev);
      // The loop must stop here: the callback may have changed s.fds, which would leave the
      // iterators invalid.
      break;
    }
    return 0;
  }
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  Wnd* w = Get(msg->hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

DWORD GetMessageTime() { return State().lastMsg.time; }

// x goes in the low word and y in the high word. Negative coordinates survive as 16-bit values, so
// the reader has to sign-extend them: x = -5 is stored as 0xFFFB.
DWORD GetMessagePos() {
  const POINT& p = State().lastMsg.pt;
  return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// ---- timers ----

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  AssertUiThread();
  UiState& s = State();
  if (hwnd && !Get(hwnd)) return 0;
  if (elapseMs < 10) elapseMs = 10;
  if (elapseMs > 0x7FFFFFFFu) elapseMs = 0x7FFFFFFFu;
  // Without a window an id is honoured only if such a timer already exists, which restarts it.
  // Otherwise a new id is chosen, and the caller needs the returned value for KillTimer.
  if (!hwnd) {
    bool known = false;
    for (auto& t : s.timers)
      if (!t.hwnd && t.id == id && id != 0) known = true;
    if (!known) id = ++s.nextThreadTimerId;
  }
  std::uint64_t now = GetClock().NowMs();
  for (auto& t : s.timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.period = elapseMs;
      t.deadline = now + elapseMs;
      t.proc = proc;
      // A restarted timer goes behind others with the same deadline.
      t.seq = ++s.timerSeq;
      // 0 means failure, so a window timer with id 0 reports 1. It is still stored under 0, which
      // is the id KillTimer has to be given.
      return id == 0 ? 1 : id;
    }
  }
  Timer t;
  t.hwnd = hwnd;
  t.id = id;
  t.period = elapseMs;
  t.deadline = now + elapseMs;
  t.proc = proc;
  t.seq = ++s.timerSeq;
  s.timers.push_back(t);
  return id == 0 ? 1 : id;
}

// Timer messages are made only when taken from PeekMessage, so there is no queued WM_TIMER to
// remove.
BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  AssertUiThread();
  auto& t = State().timers;
  auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
  if (it == t.end()) return FALSE;
  t.erase(it);
  return TRUE;
}

// ---- descriptors, waiting, modal loops ----

namespace ui {

// The returned id, not the descriptor, names the watch in the other calls. The descriptor is not
// closed here or in UnregisterFd.
int RegisterFd(int fd, short events, FdCallback callback) {
  AssertUiThread();
  UiState& s = State();
  FdWatch w;
  w.id = s.nextFdId++;
  w.fd = fd;
  w.events = events;
  w.callback = std::move(callback);
  s.fds.push_back(std::move(w));
  return s.fds.back().id;
}

// Events of 0 pause the watch without unregistering it.
void SetFdEvents(int id, short events) {
  for (auto& w : State().fds)
    if (w.id == id) w.events = events;
}

void UnregisterFd(int id) {
  auto& f = State().fds;
  f.erase(std::remove_if(f.begin(), f.end(), [&](const FdWatch& w) { return w.id == id; }), f.end());
  // An event already queued for this watch is removed too, so it is not delivered after the
  // callback is gone.
  UiState& s = State();
  std::lock_guard<std::mutex> lock(s.queueMutex);
  for (auto it = s.queue.begin(); it != s.queue.end();) {
    if (it->kind == EntryKind::Fd && it->value == id)
      it = s.queue.erase(it);
    else
      ++it;
  }
}

bool HasRegisteredFds() {
  for (auto& w : State().fds)
    if (w.events) return true;
  return false;
}

void SetIdleHook(IdleHook hook) { State().idleHook = std::move(hook); }

// -1 means no timer, which poll takes as waiting without limit, and 0 means one is already due.
// With now at 1200 and the nearest deadline at 1500 the result is 300.
int TimeUntilNextTimer() {
  UiState& s = State();
  if (s.timers.empty()) return -1;
  std::uint64_t now = GetClock().NowMs();
  std::uint64_t best = UINT64_MAX;
  for (auto& t : s.timers) best = std::min(best, t.deadline);
  if (best <= now) return 0;
  std::uint64_t d = best - now;
  return d > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(d);
}

void WaitForEvents(int timeoutMs) {
  AssertUiThread();
  UiState& s = State();
  Backend* b = GetBackend();
  if (b) b->Idle();
  if (s.idleHook) {
    // A copy is called, so the hook may replace itself through SetIdleHook while it runs.
    IdleHook hook = s.idleHook;
    hook(timeoutMs);
    return;
  }
  PollForEvents(timeoutMs);
}

// Only waits. Readiness is not handed on here; the next PeekMessage finds it through PumpEvents
// and PollFds.
void PollForEvents(int timeoutMs) {
  UiState& s = State();
  Backend* b = GetBackend();
  std::vector<pollfd> pfds;
  pfds.push_back(pollfd{s.wakeFd, POLLIN, 0});
  if (b && b->EventFd() >= 0) pfds.push_back(pollfd{b->EventFd(), POLLIN, 0});
  for (auto& w : s.fds)
    if (w.events && !w.pending) pfds.push_back(pollfd{w.fd, w.events, 0});
  // The backend may need regular attention. With MaxWaitMs at 10, timeouts of -1 and 250 become
  // 10, while 5 stays.
  if (b && b->MaxWaitMs() >= 0 && (timeoutMs < 0 || timeoutMs > b->MaxWaitMs())) timeoutMs = b->MaxWaitMs();
  poll(pfds.data(), pfds.size(), timeoutMs);
  std::uint64_t drained;
  // Empties the wake descriptor, or the next poll would return at once. The loop ends only when
  // read gives nothing, so the descriptor has to be non-blocking.
  while (read(s.wakeFd, &drained, sizeof drained) > 0) {
  }
}

// Loops nest, each with its own frame in s.modals, the innermost last. The result is the one given
// to EndModalLoop, or -1 if the window dies or WM_QUIT arrives first.
int RunModalLoop(HWND hwnd) {
  AssertUiThread();
  UiState& s = State();
  auto frame = std::make_shared<ModalFrame>();
  frame->hwnd = hwnd;
  s.modals.push_back(frame);
  MSG msg;
  while (!frame->ended) {
    if (!IsWindow(hwnd)) {
      frame->result = -1;
      break;
    }
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // Taking WM_QUIT cleared the flag, so it is set again for the outer loops to end as well.
        PostQuitMessage(static_cast<int>(msg.wParam));
        if (!frame->ended) frame->result = -1;
        break;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      continue;
    }
    // PeekMessage can run handlers even when it returns nothing, and one of them may have ended
    // this loop. Without this test it would go to sleep instead of returning.
    if (frame->ended) break;
    WaitForEvents(TimeUntilNextTimer());
  }
  auto& m = s.modals;
  m.erase(std::remove(m.begin(), m.end(), frame), m.end());
  return frame->result;
}

// Only marks the innermost active frame for hwnd. Its loop returns once control is back in it, so
// an outer loop ended early still waits for the loops inside it.
void EndModalLoop(HWND hwnd, int result) {
  auto& m = State().modals;
  for (auto it = m.rbegin(); it != m.rend(); ++it) {
    if ((*it)->hwnd == hwnd && !(*it)->ended) {
      (*it)->ended = true;
      (*it)->result = result;
      return;
    }
  }
}

bool IsInModalLoop(HWND hwnd) {
  for (auto& f : State().modals)
    if (f->hwnd == hwnd && !f->ended) return true;
  return false;
}

// Outermost first, so back() is the window of the innermost loop still active.
std::vector<HWND> GetModalWindows() {
  std::vector<HWND> out;
  for (auto& f : State().modals)
    if (!f->ended) out.push_back(f->hwnd);
  return out;
}

}  // namespace ui
