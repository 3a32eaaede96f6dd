/*
 * Keeps the table of windows behind the HWND calls: handles resolve to slots, and each window sits
 * either in its parent's child list or in the list of top-level windows, both ordered topmost
 * first. Creation, moving, showing and destruction change that state and report it by SendMessage,
 * whose handlers may destroy the window. Code therefore looks the handle up again after a message
 * before using the window further. Geometry changes mark damage on the top-level window's surface
 * or invalidate window areas for later painting. The shared state belongs to one user-interface
 * thread, claimed by the first call that checks it.
 */
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/base/Debug.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/detail/UiState.h"

namespace ui::detail {

namespace {

// Gives the key under which classes are stored and looked up, so both sides must go through it.
// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string LowerName(const char* s) {
  std::string r = s ? s : "";
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Packs the generation in the upper 32 bits and slot + 1 in the lower 32, so no valid handle is
// null. Slot 0 with generation 1 gives 0x100000001. Get undoes exactly this layout, and it needs
// 64-bit pointers.
HWND MakeHandle(std::uint32_t slot, std::uint32_t gen) {
  std::uintptr_t v = (static_cast<std::uintptr_t>(gen) << 32) | (static_cast<std::uintptr_t>(slot) + 1);
  return reinterpret_cast<HWND>(v);
}

// A single hook for the whole process; CreateWindowEx skips the call while it is null.
CreateHook g_createHook = nullptr;

}  // namespace

// Builds the state on first use and never deletes it, so it stays usable while static objects are
// destroyed at exit. The event descriptor is non-blocking, so neither a read nor a write on it can
// stall a thread.
UiState& State() {
  static UiState* state = [] {
    auto* s = new UiState;
    s->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return s;
  }();
  return *state;
}

// Turns a handle into its window, or null when the handle is stale, malformed or null. The
// generation check is what catches reuse: after slot 0 is freed and taken again, the old
// 0x100000001 no longer matches generation 2. The pointer stays good while the table grows,
// because slots own their windows through pointers, but not past the window's destruction.
Wnd* Get(HWND hwnd) {
  if (!hwnd) return nullptr;
  std::uintptr_t v = reinterpret_cast<std::uintptr_t>(hwnd);
  std::uint64_t lo = v & 0xFFFFFFFFu;
  std::uint32_t gen = static_cast<std::uint32_t>(v >> 32);
  if (lo == 0 || gen == 0) return nullptr;
  UiState& s = State();
  std::size_t slot = lo - 1;
  if (slot >= s.slots.size()) return nullptr;
  Wnd* w = s.slots[slot].get();
  if (!w || w->gen != gen) return nullptr;
  return w;
}

// The first caller becomes the user-interface thread for the life of the process;
// ResetWindowManager does not release that claim. A later call from another thread aborts, since
// most of the state is used without a lock.
void AssertUiThread() {
  UiState& s = State();
  auto me = std::this_thread::get_id();
  if (s.uiThread == std::thread::id()) {
    s.uiThread = me;
    s.uiThreadId = ::GetCurrentThreadId();
    return;
  }
  if (s.uiThread != me) {
    std::fprintf(stderr,
                 "tavelo: a window-manager call from a thread other than the user-interface thread\n");
    std::abort();
  }
}

// Adds one to the eventfd counter, which makes the descriptor readable for whoever polls it.
// Several wakes before a read merge into one, so a reader has to look at all pending work and not
// count wakes.
void Wake() {
  std::uint64_t one = 1;
  ssize_t n = write(State().wakeFd, &one, sizeof one);
  (void)n;
}

// A child's rectangle is relative to its parent's client area, so this and ClientOriginOnScreen
// call each other up the chain until a top-level window is reached. A child at (10, 20) in a
// parent at (100, 100) whose client area starts at (4, 23) lies at (114, 143).
POINT WindowOriginOnScreen(const Wnd& w) {
  POINT p{w.rect.left, w.rect.top};
  if (w.IsChild()) {
    if (Wnd* parent = Get(w.parent)) {
      POINT o = ClientOriginOnScreen(*parent);
      p.x += o.x;
      p.y += o.y;
    }
  }
  return p;
}

POINT ClientOriginOnScreen(const Wnd& w) {
  POINT p = WindowOriginOnScreen(w);
  p.x += w.client.left;
  p.y += w.client.top;
  return p;
}

// Follows parents, not owners, so an owned dialog is its own top-level window. The result is null
// if a parent in the chain no longer exists.
Wnd* TopLevelOf(Wnd* w) {
  while (w && w->IsChild()) w = Get(w->parent);
  return w;
}

// The surface covers the whole top-level window including its frame, so the offset is taken from
// the window's corner and not from its client corner.
POINT ClientOriginInSurface(const Wnd& w) {
  POINT c = ClientOriginOnScreen(w);
  Wnd* top = TopLevelOf(const_cast<Wnd*>(&w));
  if (top) {
    c.x -= top->rect.left;
    c.y -= top->rect.top;
  }
  return c;
}

// Only asks for the screen to be put together again; it adds nothing to the damage of any surface.
void MarkScreenDirty() { State().screenDirty = true; }

// Takes a rectangle in surface coordinates, or null for the whole surface, and clips it to the
// surface. Damage is kept as one bounding box: adding {50,50,60,60} to {0,0,10,10} gives
// {0,0,60,60}.
void MarkSurfaceDamage(Wnd& w, const RECT* surfaceRect) {
  State().screenDirty = true;
  Wnd* top = TopLevelOf(&w);
  if (!top || !top->surface) return;
  RECT r{0, 0, top->surface->width, top->surface->height};
  if (surfaceRect) {
    r = RECT{std::max(r.left, surfaceRect->left), std::max(r.top, surfaceRect->top),
             std::min(r.right, surfaceRect->right), std::min(r.bottom, surfaceRect->bottom)};
  }
  // An empty rectangle must not reach the union below, where its corners would still stretch the
  // box.
  if (r.right <= r.left || r.bottom <= r.top) return;
  RECT& d = top->damage;
  if (d.right <= d.left || d.bottom <= d.top)
    d = r;
  else
    d = RECT{std::min(d.left, r.left), std::min(d.top, r.top), std::max(d.right, r.right),
             std::max(d.bottom, r.bottom)};
}

// Call this after a top-level window's rectangle changes, so that the surface has the window's
// size. The whole surface is marked damaged even when the size stayed the same.
void EnsureSurface(Wnd& top) {
  int w = std::max(0, static_cast<int>(top.rect.right - top.rect.left));
  int h = std::max(0, static_cast<int>(top.rect.bottom - top.rect.top));
  if (!top.surface) {
    top.surface = std::make_unique<Surface>(w, h, 0xFFFFFFFFu);
  } else if (top.surface->width != w || top.surface->height != h) {
    // Keep what was drawn where it still fits; the rest is repainted.
    Surface grown(w, h, 0xFFFFFFFFu);
    // Rows are copied one at a time over the common width and height, since the two surfaces
    // differ in size. Going from 200x100 to 150x300 keeps 150 pixels of each of the first 100
    // rows.
    int cw = std::min(w, top.surface->width), ch = std::min(h, top.surface->height);
    for (int y = 0; y < ch; ++y) std::memcpy(grown.Row(y), top.surface->Row(y), sizeof(std::uint32_t) * cw);
    *top.surface = std::move(grown);
  }
  MarkSurfaceDamage(top, nullptr);
}

}  // namespace ui::detail

using namespace ui::detail;

namespace {

// Returns the frame widths on the four sides, not a rectangle; the caption is counted in the top
// only. A thick frame with a caption gives {4, 23, 4, 4}. The thick frame is tested first because
// the styles can be combined and the widest one has to win.
RECT DefaultNcInsets(DWORD style, DWORD exStyle) {
  int border = 0;
  if (style & WS_THICKFRAME)
    border = GetSystemMetrics(SM_CXFRAME);
  else if (style & WS_DLGFRAME)
    border = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER)
    border = GetSystemMetrics(SM_CXBORDER);
  if (exStyle & WS_EX_CLIENTEDGE) border += 2;
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain
  // non-zero test would give a caption to a window that only has a border.
  int caption = ((style & WS_CAPTION) == WS_CAPTION) ? GetSystemMetrics(SM_CYCAPTION) : 0;
  return RECT{border, border + caption, border, border};
}

// Asks the window for its client area (WM_NCCALCSIZE) and stores it in window coordinates.
void RecalcClient(Wnd& w) {
  NCCALCSIZE_PARAMS p{};
  // All three rectangles start as the window's own, so a handler that changes nothing leaves a
  // window without a frame. They are in the coordinates of w.rect: the parent's client area for a
  // child, the screen otherwise.
  p.rgrc[0] = w.rect;
  p.rgrc[1] = w.rect;
  p.rgrc[2] = w.rect;
  WINDOWPOS pos{};
  pos.hwnd = w.hwnd;
  pos.x = w.rect.left;
  pos.y = w.rect.top;
  pos.cx = w.rect.right - w.rect.left;
  pos.cy = w.rect.bottom - w.rect.top;
  p.lppos = &pos;
  HWND h = w.hwnd;
  SendMessage(h, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
  // The handler may have destroyed or moved the window, so the result is stored through a fresh
  // lookup and taken relative to the present rectangle.
  Wnd* again = Get(h);
  if (!again) return;
  RECT c = p.rgrc[0];
  // With the window at {100,50,500,350} and an answer of {104,73,496,346}, the stored client area
  // is {4,23,396,296}.
  again->client = RECT{c.left - again->rect.left, c.top - again->rect.top, c.right - again->rect.left,
                       c.bottom - again->rect.top};
  // A window smaller than its frame would get a negative client size; it is held at zero instead.
  if (again->client.right < again->client.left) again->client.right = again->client.left;
  if (again->client.bottom < again->client.top) again->client.bottom = again->client.top;
}

// Returns the list itself, topmost window first, so callers can edit the z-order in place. The
// choice rests on the child style and the parent link, so a window must be unlinked before either
// of them changes.
std::vector<HWND>& SiblingList(Wnd& w) {
  if (w.IsChild()) {
    if (Wnd* p = Get(w.parent)) return p->children;
  }
  return State().topLevels;
}

void Unlink(Wnd& w) {
  auto& list = SiblingList(w);
  list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
}

bool IsTopmost(HWND h) {
  Wnd* w = Get(h);
  return w && (w->exStyle & WS_EX_TOPMOST);
}

// Puts a top-level window at the top of its band (topmost or not), then the windows it owns above it.
void RaiseTopLevel(HWND hwnd) {
  UiState& s = State();
  Wnd* w = Get(hwnd);
  if (!w || w->IsChild()) return;
  auto& list = s.topLevels;
  list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
  // A topmost window goes to the very front, any other just behind the last window of the leading
  // topmost band. In {T1, T2, A, B}, raising B gives {T1, T2, B, A}.
  std::size_t at = 0;
  if (!(w->exStyle & WS_EX_TOPMOST)) {
    while (at < list.size() && IsTopmost(list[at])) ++at;
  }
  list.insert(list.begin() + static_cast<long>(at), hwnd);
  // Owned windows stay above their owner, in their present order.
  std::vector<HWND> owned;
  // Collected first because the recursive calls below reorder the list being walked.
  for (HWND h : list)
    if (Wnd* o = Get(h); o && o->owner == hwnd) owned.push_back(h);
  // Going backwards keeps the order: with owned windows A above B, B is raised first and A then
  // lands above it, both over the owner.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) RaiseTopLevel(*it);
  MarkScreenDirty();
}

// Serves children and also top-level windows placed behind a given one. Moving C after A in {A, B,
// C} gives {A, C, B}. A reference window that is not in the same list puts the window at the top.
void InsertChildAfter(Wnd& w, HWND after) {
  auto& list = SiblingList(w);
  list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    list.insert(list.begin(), w.hwnd);
  } else if (after == HWND_BOTTOM) {
    list.push_back(w.hwnd);
  } else {
    auto it = std::find(list.begin(), list.end(), after);
    if (it == list.end())
      list.insert(list.begin(), w.hwnd);
    else
      list.insert(it + 1, w.hwnd);
  }
}

// Only top-level windows have topmost state; for a child the two topmost values just mean the top
// of its siblings.
void ApplyZOrder(Wnd& w, HWND after) {
  if (w.IsChild()) {
    InsertChildAfter(w, after);
    return;
  }
  if (after == HWND_TOPMOST) {
    w.exStyle |= WS_EX_TOPMOST;
    // Directly owned windows are marked before the raise, because RaiseTopLevel picks each
    // window's band from this bit and would otherwise leave them below their owner.
    for (HWND h : State().topLevels)
      if (Wnd* o = Get(h); o && o->owner == w.hwnd) o->exStyle |= WS_EX_TOPMOST;
    RaiseTopLevel(w.hwnd);
  } else if (after == HWND_NOTOPMOST) {
    w.exStyle &= ~WS_EX_TOPMOST;
    RaiseTopLevel(w.hwnd);
  } else if (after == HWND_TOP) {
    RaiseTopLevel(w.hwnd);
  } else if (after == HWND_BOTTOM) {
    // A topmost window sent to the bottom has to lose the bit, as the topmost windows must stay
    // together at the front of the list.
    w.exStyle &= ~WS_EX_TOPMOST;
    auto& list = State().topLevels;
    list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
    list.push_back(w.hwnd);
  } else {
    InsertChildAfter(w, after);
  }
  MarkScreenDirty();
}

// Marks the area of a window's parent (or the screen) that the window covers as needing repaint.
void ExposeArea(Wnd& w) {
  if (w.IsChild()) {
    if (Wnd* p = Get(w.parent)) {
      // A child's rectangle is already in its parent's client coordinates, so it can be used as
      // the parent's invalid area unchanged. It must be read before the window moves or changes
      // parent.
      RECT r = w.rect;
      ui::InvalidateTree(p->hwnd, &r, true);
    }
  } else {
    MarkScreenDirty();
  }
}

// Drops each input reference to the window or a descendant of it. It has to run while the window
// is still in the table, since IsChild climbs the parent links.
void ClearFocusAndCaptureWithin(HWND hwnd) {
  UiState& s = State();
  auto within = [&](HWND h) { return h && (h == hwnd || IsChild(hwnd, h)); };
  if (within(s.capture)) s.capture = nullptr;
  if (within(s.focus)) s.focus = nullptr;
  if (within(s.tracked)) s.tracked = nullptr;
  if (within(s.hover)) s.hover = nullptr;
  if (within(s.dragWnd)) s.dragWnd = nullptr;
  if (within(s.lastClickWnd)) s.lastClickWnd = nullptr;
}

// Picks a new active window after one is destroyed, hidden or minimised, and does nothing while
// some other window is active. The owner is preferred if visible and enabled; failing that, the
// first visible, enabled and not minimised top-level window from the top is taken.
void ActivateNextAfter(HWND gone, HWND owner) {
  UiState& s = State();
  if (s.active != gone && s.active != nullptr) return;
  // Cleared first so that SetActiveWindow finds no previous window and sends no deactivation
  // messages to the one going away. It also stays null if no candidate is found.
  s.active = nullptr;
  if (Wnd* o = Get(owner); o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) {
    SetActiveWindow(owner);
    return;
  }
  for (HWND h : s.topLevels) {
    Wnd* w = Get(h);
    if (w && h != gone && (w->style & WS_VISIBLE) && !w->minimized && !(w->style & WS_DISABLED)) {
      SetActiveWindow(h);
      return;
    }
  }
}

// Parents hear WM_DESTROY before their children, so a parent's handler can still read its
// controls. The child list is copied because handlers may change it.
void SendDestroy(HWND hwnd) {
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  Wnd* w = Get(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    Wnd* cw = Get(c);
    if (cw && !cw->destroying) {
      // Makes a DestroyWindow call on this child from within a handler return FALSE, so it is not
      // destroyed a second time.
      cw->destroying = true;
      SendDestroy(c);
    }
  }
}

void FreeWindow(HWND hwnd);

// Works from the leaves up: each child gets its last message and is freed before its parent, so a
// parent is still there when FreeWindow takes the child out of its list. The copy is needed
// because that removal edits w->children.
void SendNcDestroy(HWND hwnd) {
  Wnd* w = Get(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) SendNcDestroy(c);
  DropTimersOf(hwnd);
  ClearFocusAndCaptureWithin(hwnd);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  FreeWindow(hwnd);
}

// Unlinking comes first as it needs the window's parent link. The region handle is saved before
// the slot is reset, because the window that holds it is gone afterwards.
void FreeWindow(HWND hwnd) {
  UiState& s = State();
  Wnd* w = Get(hwnd);
  if (!w) return;
  Unlink(*w);
  HRGN rgn = w->region;
  std::uint32_t slot = w->slot;
  {
    // The slot and the free list change together under tableMutex, here and in CreateWindowEx; new
    // code that changes either must hold it too.
    std::lock_guard<std::mutex> lock(s.tableMutex);
    s.slots[slot].reset();
    s.freeSlots.push_back(slot);
  }
  ui::detail::DeleteRegion(rgn);
}

}  // namespace

namespace ui::detail {
void DropTimersOf(HWND hwnd) {
  auto& t = State().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd; }), t.end());
}
}  // namespace ui::detail

// ---- classes ----

ATOM RegisterClass(const WNDCLASS* wc) {
  AssertUiThread();
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName) return 0;
  UiState& s = State();
  std::string key = LowerName(wc->lpszClassName);
  // The key ignores case, so "Edit" and "EDIT" collide and the second registration returns 0.
  if (s.classes.count(key)) return 0;
  auto cls = std::make_shared<WindowClass>();
  cls->wc = *wc;
  cls->name = wc->lpszClassName;
  // The caller's strings may go away after the call, so the stored structure points at the class's
  // own copy of the name. The menu name is not copied and is therefore cleared.
  cls->wc.lpszClassName = cls->name.c_str();
  cls->wc.lpszMenuName = nullptr;
  // Guarantees that each registered class has a procedure to call, which window creation relies
  // on.
  if (!cls->wc.lpfnWndProc) cls->wc.lpfnWndProc = DefWindowProc;
  s.classes[key] = cls;
  return static_cast<ATOM>(0xC000 + s.classes.size());
}

// Windows already created keep the class alive through their shared pointer, so they work on after
// the name is removed.
BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  AssertUiThread();
  return State().classes.erase(LowerName(className)) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
  auto& cl = State().classes;
  auto it = cl.find(LowerName(className));
  if (it == cl.end()) return FALSE;
  // The copied structure's class name points into the registered class, not into memory of the
  // caller. Passing null for out just tests whether the class exists.
  if (out) *out = it->second->wc;
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Wnd* w = Get(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  // One byte is kept for the terminator: "Button" with a size of 4 gives "But" and returns 3.
  int n = std::min(static_cast<int>(w->cls->name.size()), size - 1);
  std::memcpy(buffer, w->cls->name.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

DWORD GetClassLong(HWND hwnd, int index) {
  Wnd* w = Get(hwnd);
  if (!w) return 0;
  if (index == GCL_STYLE) return w->cls->wc.style;
  return 0;
}

// ---- creation and destruction ----

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  AssertUiThread();
  UiState& s = State();
  auto it = s.classes.find(LowerName(className));
  if (it == s.classes.end()) return nullptr;
  bool child = (style & WS_CHILD) != 0;
  Wnd* parentW = Get(parent);
  // A child must have a live parent. For other windows null is fine, but a stale owner handle
  // fails rather than being dropped silently.
  if (child && !parentW) return nullptr;
  if (!child && parent && !parentW) return nullptr;

  std::uint32_t slot;
  std::uint32_t gen = 1;
  {
    std::lock_guard<std::mutex> lock(s.tableMutex);
    if (!s.freeSlots.empty()) {
      slot = s.freeSlots.front();
      s.freeSlots.erase(s.freeSlots.begin());
    } else {
      slot = static_cast<std::uint32_t>(s.slots.size());
      s.slots.emplace_back();
    }
    // Generations are kept apart from the slots and are never reset, so a handle from before a
    // slot was freed stays stale when the slot is used again. Zero is skipped on wrap-around
    // because Get treats it as invalid.
    static std::vector<std::uint32_t> gens;
    if (gens.size() <= slot) gens.resize(slot + 1, 0);
    gen = ++gens[slot];
    if (gen == 0) gen = ++gens[slot];
    auto w = std::make_unique<Wnd>();
    w->slot = slot;
    w->gen = gen;
    w->hwnd = MakeHandle(slot, gen);
    s.slots[slot] = std::move(w);
  }
  Wnd* w = s.slots[slot].get();
  HWND hwnd = w->hwnd;
  w->cls = it->second;
  w->proc = w->cls->wc.lpfnWndProc;
  // The window starts hidden and at normal size whatever the caller asked; the ShowWindow call at
  // the end applies these styles. If WS_VISIBLE were set already, SetVisible would see no change
  // and send nothing.
  w->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  w->exStyle = exStyle;
  if (child) {
    w->parent = parent;
    w->id = reinterpret_cast<LONG_PTR>(menuOrId);
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    parentW->children.push_back(hwnd);  // new children go to the bottom of the z-order
  } else {
    w->style |= WS_CLIPSIBLINGS;
    // An overlapped window always has a caption and a border, whatever its style asks.
    if (!(style & WS_POPUP)) w->style |= WS_CAPTION;
    if (parentW) {
      // An owner is always a top-level window: if a control is given, the window containing it is
      // used.
      Wnd* top = TopLevelOf(parentW);
      w->owner = top ? top->hwnd : nullptr;
      // Inherited so that the window goes into its owner's band and can be stacked above it.
      if (top && (top->exStyle & WS_EX_TOPMOST)) w->exStyle |= WS_EX_TOPMOST;
    }
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) {
      width = 640;
      height = 480;
    }
    s.topLevels.push_back(hwnd);
    RaiseTopLevel(hwnd);
  }
  w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
  // A provisional client area covering the whole window, so that code run from the hook or
  // WM_NCCREATE finds a sensible size before RecalcClient asks for the real one.
  w->client = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  // The handler sees the position and size after defaults were filled in, but the style as the
  // caller passed it, including WS_VISIBLE.
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  // The hook runs first so that a framework can replace the window procedure and receive
  // WM_NCCREATE itself.
  if (g_createHook) g_createHook(hwnd, &cs);
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // From here on each message may have destroyed the window, so the pointer is fetched again each
  // time and null is returned if it is gone.
  if (!(w = Get(hwnd))) return nullptr;
  RecalcClient(*w);
  if (!(w = Get(hwnd))) return nullptr;
  // Only top-level windows own a surface. It is made before WM_CREATE, so it is there if that
  // handler draws.
  if (!child) EnsureSurface(*w);
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!(w = Get(hwnd))) return nullptr;
  w->created = true;
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                         static_cast<WORD>(w->client.bottom - w->client.top)));
  if (!(w = Get(hwnd))) return nullptr;
  // The position sent is that of the client area: a window at (100, 50) with its client area at
  // (4, 23) reports (104, 73).
  SendMessage(hwnd, WM_MOVE, 0,
              MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left),
                         static_cast<WORD>(w->rect.top + w->client.top)));
  if (!Get(hwnd)) return nullptr;
  if (style & WS_MAXIMIZE)
    ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMAXIMIZED : SW_MAXIMIZE);
  else if (style & WS_VISIBLE)
    ShowWindow(hwnd, child ? SW_SHOW : SW_SHOWNORMAL);
  return Get(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  AssertUiThread();
  Wnd* w = Get(hwnd);
  if (!w || w->destroying) return FALSE;
  // Set before any message goes out, so a handler calling DestroyWindow on the same window gets
  // FALSE instead of starting over.
  w->destroying = true;
  UiState& s = State();
  // Owned windows go first.
  std::vector<HWND> owned;
  // The handles are gathered first because destroying an owned window edits the list of top-level
  // windows.
  for (HWND h : s.topLevels)
    if (Wnd* o = Get(h); o && o->owner == hwnd) owned.push_back(h);
  for (HWND h : owned) DestroyWindow(h);
  if (!(w = Get(hwnd))) return TRUE;
  // Read now, because the window no longer exists when ActivateNextAfter needs its owner.
  HWND owner = w->owner;
  if (w->style & WS_VISIBLE) {
    // Hidden directly without WM_SHOWWINDOW, and before the destroy messages, so the window
    // already counts as invisible while its handlers run.
    w->style &= ~WS_VISIBLE;
    ExposeArea(*w);
  }
  if (!w->IsChild()) MarkScreenDirty();
  SendDestroy(hwnd);
  SendNcDestroy(hwnd);
  ActivateNextAfter(hwnd, owner);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Get(hwnd) ? TRUE : FALSE; }

// ---- visibility and geometry ----

namespace {

// Changes the visible bit and returns at once if it already has the wanted value, so repeated
// calls send nothing. WM_SHOWWINDOW goes out before the change, and its handler may destroy the
// window.
void SetVisible(Wnd& w, bool visible) {
  HWND h = w.hwnd;
  bool was = (w.style & WS_VISIBLE) != 0;
  if (was == visible) return;
  SendMessage(h, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
  Wnd* again = Get(h);
  if (!again) return;
  if (visible) {
    again->style |= WS_VISIBLE;
    // Invalid areas are given in client coordinates, so the client size is used with its origin at
    // zero; the frame is asked for separately through ncPaint.
    RECT all{0, 0, again->client.right - again->client.left, again->client.bottom - again->client.top};
    ui::InvalidateTree(h, &all, true);
    again->ncPaint = true;
    if (!again->IsChild()) MarkScreenDirty();
  } else {
    ExposeArea(*again);
    again->style &= ~WS_VISIBLE;
    UiState& s = State();
    // Keyboard input must not go on to a control inside a hidden window, so focus on the window or
    // any descendant is dropped.
    if (s.focus && (s.focus == h || IsChild(h, s.focus))) s.focus = nullptr;
    if (!again->IsChild()) {
      MarkScreenDirty();
      if (s.active == h) ActivateNextAfter(h, again->owner);
    }
  }
}

void SendSizeMove(HWND h, bool moved, bool sized, UINT kind) {
  Wnd* w = Get(h);
  if (!w) return;
  // Coordinates are cut to 16 bits, so x = -4 travels as 0xFFFC and a receiver must extend the
  // sign. The client size is read only after this message, so WM_SIZE reports any change its
  // handler made.
  if (moved)
    SendMessage(h, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left),
                           static_cast<WORD>(w->rect.top + w->client.top)));
  w = Get(h);
  if (!w) return;
  if (sized)
    SendMessage(h, WM_SIZE, kind,
                MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                           static_cast<WORD>(w->client.bottom - w->client.top)));
}

// Changes a window's rectangle (in its parent's client coordinates or on the screen).
void ApplyRect(HWND h, RECT r, bool repaint, UINT sizeKind, bool forceFrame = false) {
  Wnd* w = Get(h);
  if (!w) return;
  // The old rectangle tells a move from a resize; with neither, the call ends unless forceFrame
  // asks for the frame to be recalculated. sizeKind does not affect the geometry, it is only
  // passed on in WM_SIZE.
  RECT old = w->rect;
  bool moved = old.left != r.left || old.top != r.top;
  bool sized = (old.right - old.left) != (r.right - r.left) || (old.bottom - old.top) != (r.bottom - r.top);
  if (!moved && !sized && !forceFrame) return;
  bool visible = (w->style & WS_VISIBLE) != 0;
  // Has to come before the new rectangle is stored, since ExposeArea marks whatever w.rect covers;
  // later the parent would not repaint the place the child left.
  if (visible && repaint && w->IsChild()) ExposeArea(*w);
  w->rect = r;
  // The client area is relative to the window's corner, so a pure move leaves it valid and needs
  // no WM_NCCALCSIZE.
  if (sized || forceFrame) RecalcClient(*w);
  if (!(w = Get(h))) return;
  if (!w->IsChild()) {
    EnsureSurface(*w);
    MarkScreenDirty();
  }
  if (visible && (sized || forceFrame || (repaint && w->IsChild()))) {
    RECT all{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    ui::InvalidateTree(h, &all, true);
    w->ncPaint = true;
  }
  SendSizeMove(h, moved, sized || forceFrame, sizeKind);
}

MINMAXINFO QueryMinMax(HWND h) {
  Wnd* w = Get(h);
  MINMAXINFO mmi{};
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  // Maximised windows fill the work area, their borders just outside it.
  RECT work{0, 0, cx, cy};
  if (ui::Backend* b = ui::GetBackend()) work = b->WorkArea();
  RECT in = w ? DefaultNcInsets(w->style, w->exStyle) : RECT{};
  // The height adds in.left, not in.top, because in.top also holds the caption, which must stay on
  // screen. With a 1024x768 work area and a frame of 4, the window is 1032x776 at (-4, -4).
  mmi.ptMaxSize =
      POINT{(work.right - work.left) + in.left + in.right, (work.bottom - work.top) + in.bottom + in.left};
  mmi.ptMaxPosition = POINT{work.left - in.left, work.top - in.left};
  mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
  mmi.ptMaxTrackSize = POINT{cx + 8, cy + 8};
  // The defaults are filled in first, so a window overrides just the fields it cares about.
  SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  return mmi;
}

}  // namespace

// Returns whether the window was visible before, not whether the call worked. Maximising,
// minimising and restoring apply to top-level windows; a child is only shown or hidden.
BOOL ShowWindow(HWND hwnd, int cmd) {
  AssertUiThread();
  Wnd* w = Get(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  bool top = !w->IsChild();
  bool activate = top && (cmd == SW_SHOW || cmd == SW_SHOWNORMAL || cmd == SW_SHOWMAXIMIZED ||
                          cmd == SW_RESTORE || cmd == SW_SHOWDEFAULT);
  switch (cmd) {
    case SW_HIDE:
      SetVisible(*w, false);
      return wasVisible;
    case SW_SHOWMAXIMIZED:  // == SW_MAXIMIZE
      if (top && !w->maximized) {
        // The rectangle is saved only when leaving the normal state. When a minimised window is
        // maximised, the one saved earlier is kept.
        if (!w->minimized) w->restoreRect = w->rect;
        MINMAXINFO mmi = QueryMinMax(hwnd);
        if (!(w = Get(hwnd))) return wasVisible;
        w->maximized = true;
        w->minimized = false;
        w->style |= WS_MAXIMIZE;
        w->style &= ~WS_MINIMIZE;
        // Shown before the resize, so that ApplyRect sees a visible window and invalidates it at
        // its new size. The forced frame there makes sure WM_SIZE with SIZE_MAXIMIZED is sent even
        // if the rectangle does not change.
        SetVisible(*w, true);
        ApplyRect(hwnd,
                  RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                       mmi.ptMaxPosition.y + mmi.ptMaxSize.y},
                  true, SIZE_MAXIMIZED, true);
      } else {
        SetVisible(*w, true);
      }
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      if (top && !w->minimized) {
        // A maximised window keeps the rectangle saved when it was maximised, so restoring later
        // still leads to its normal size.
        if (!w->maximized) w->restoreRect = w->rect;
        w->minimized = true;
        w->style |= WS_MINIMIZE;
        // A minimised window keeps its visible style and its rectangle; only the flag and
        // WS_MINIMIZE tell it apart. Its WM_SIZE carries a client size of 0.
        SetVisible(*w, true);
        MarkScreenDirty();
        SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        if (State().active == hwnd) ActivateNextAfter(hwnd, nullptr);
        return wasVisible;
      }
      SetVisible(*w, true);
      return wasVisible;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      if (top && (w->minimized || w->maximized)) {
        bool wasMax = w->maximized && !w->minimized;
        // The maximised flag survives minimising. SW_RESTORE then returns to the maximised state,
        // while SW_SHOWNORMAL goes on to the saved normal rectangle.
        bool restoreToMax = w->minimized && w->maximized && cmd == SW_RESTORE;
        w->minimized = false;
        w->style &= ~WS_MINIMIZE;
        SetVisible(*w, true);
        if (!(w = Get(hwnd))) return wasVisible;
        if (restoreToMax) {
          MarkScreenDirty();
          // The rectangle was never changed while the window was minimised, so telling it its size
          // is enough.
          SendMessage(hwnd, WM_SIZE, SIZE_MAXIMIZED,
                      MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                                 static_cast<WORD>(w->client.bottom - w->client.top)));
        } else {
          w->maximized = false;
          w->style &= ~WS_MAXIMIZE;
          (void)wasMax;
          ApplyRect(hwnd, w->restoreRect, true, SIZE_RESTORED, true);
        }
      } else {
        SetVisible(*w, true);
      }
      break;
    default:
      SetVisible(*w, true);
      break;
  }
  // Activation comes last, when state and size are settled, and is skipped if a handler destroyed
  // the window. Minimising and hiding return earlier and never get here.
  if (activate && Get(hwnd)) SetActiveWindow(hwnd);
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  Wnd* w = Get(hwnd);
  while (w) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (!w->IsChild()) return TRUE;
    w = Get(w->parent);
  }
  return FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Wnd* w = Get(hwnd);
  return w && w->minimized ? TRUE : FALSE;
}

// Both flags are set on a window minimised from the maximised state, which counts as iconic and
// not as zoomed.
BOOL IsZoomed(HWND hwnd) {
  Wnd* w = Get(hwnd);
  return w && w->maximized && !w->minimized ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  AssertUiThread();
  if (!Get(hwnd)) return FALSE;
  ApplyRect(hwnd, RECT{x, y, x + std::max(0, width), y + std::max(0, height)}, repaint != FALSE,
            SIZE_RESTORED);
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  AssertUiThread();
  Wnd* w = Get(hwnd);
  if (!w) return FALSE;
  // The steps run in a fixed order: stacking, geometry, visibility, then activation. The
  // insertAfter handle is ignored under SWP_NOZORDER, as are the position and size under their own
  // flags.
  if (!(flags & SWP_NOZORDER)) ApplyZOrder(*w, insertAfter);
  RECT r = w->rect;
  if (!(flags & SWP_NOMOVE)) {
    // Right and bottom are computed while left and top still hold the old values. Moving
    // {10,10,110,60} to (30, 40) gives right 30 + 100 = 130 and bottom 40 + 50 = 90.
    r.right = x + (r.right - r.left);
    r.bottom = y + (r.bottom - r.top);
    r.left = x;
    r.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + std::max(0, cx);
    r.bottom = r.top + std::max(0, cy);
  }
  ApplyRect(hwnd, r, !(flags & SWP_NOREDRAW), SIZE_RESTORED, (flags & SWP_FRAMECHANGED) != 0);
  if (!(w = Get(hwnd))) return TRUE;
  if (!(flags & SWP_NOZORDER) && w->IsChild() && (w->style & WS_VISIBLE)) {
    RECT all{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    ui::InvalidateTree(hwnd, &all, true);
  }
  if (flags & SWP_SHOWWINDOW) SetVisible(*w, true);
  if ((w = Get(hwnd)) && (flags & SWP_HIDEWINDOW)) SetVisible(*w, false);
  // A visible top-level window is activated unless SWP_NOACTIVATE or SWP_NOZORDER is given, so a
  // plain move should pass one of them to leave the active window alone.
  if ((w = Get(hwnd)) && !w->IsChild() && !(flags & SWP_NOACTIVATE) && (w->style & WS_VISIBLE) &&
      !(flags & SWP_NOZORDER))
    SetActiveWindow(hwnd);
  return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
  Wnd* w = Get(hwnd);
  if (!w) return FALSE;
  if (w->IsChild()) {
    InsertChildAfter(*w, HWND_TOP);
    if (w->style & WS_VISIBLE) {
      RECT all{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
      ui::InvalidateTree(hwnd, &all, true);
    }
    return TRUE;
  }
  // SetActiveWindow returns the previously active window, which is null when there was none, so
  // the second test is needed to recognise success in that case.
  return SetActiveWindow(hwnd) != nullptr || State().active == hwnd;
}

BOOL GetWindowRect(HWND hwnd, LPRECT out) {
  Wnd* w = Get(hwnd);
  if (!w || !out) return FALSE;
  POINT o = WindowOriginOnScreen(*w);
  *out = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT out) {
  Wnd* w = Get(hwnd);
  if (!w || !out) return FALSE;
  *out = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  Wnd* w = Get(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = ClientOriginOnScreen(*w);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  Wnd* w = Get(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = ClientOriginOnScreen(*w);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{}, b{};
  if (from) {
    Wnd* w = Get(from);
    if (!w) return 0;
    a = ClientOriginOnScreen(*w);
  }
  if (to) {
    Wnd* w = Get(to);
    if (!w) return 0;
    b = ClientOriginOnScreen(*w);
  }
  // A null handle leaves its origin at zero and so stands for the screen. From a client origin of
  // (104, 73) to one of (54, 23) the offset is (50, 50), and the point (1, 2) becomes (51, 52). A
  // result of 0 can mean a stale handle or equal origins.
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// ---- text ----

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  if (!Get(hwnd)) return FALSE;
  // Text is set and read through messages, so a window procedure that keeps its own text can
  // answer in place of the default handling.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!Get(hwnd) || !buffer || size <= 0) return 0;
  return static_cast<int>(
      SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!Get(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

std::string GetWindowTextString(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  if (n <= 0) return {};
  // One byte more than the length, because the size given to GetWindowText includes the
  // terminator. For "OK" the buffer has 3 bytes and is cut back to the 2 actually copied.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  int got = GetWindowText(hwnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(std::max(0, got)));
  return s;
}

// ---- enabling ----

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  AssertUiThread();
  Wnd* w = Get(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  // Both sides say whether the window should be, or is, enabled; if they agree nothing changes and
  // no WM_ENABLE is sent.
  if ((enable != FALSE) == !wasDisabled) return wasDisabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    UiState& s = State();
    // A disabled window must not keep keyboard input, so focus is taken from it and its
    // descendants before WM_ENABLE is sent.
    if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) {
      s.focus = nullptr;
    }
    if (s.capture == hwnd) ReleaseCapture();
  }
  SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Wnd* w = Get(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// ---- relations ----

HWND GetParent(HWND hwnd) {
  Wnd* w = Get(hwnd);
  if (!w) return nullptr;
  return w->IsChild() ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND newParent) {
  AssertUiThread();
  Wnd* w = Get(child);
  Wnd* p = Get(newParent);
  if (!w || !w->IsChild() || !p) return nullptr;
  HWND old = w->parent;
  // Exposing and unlinking both go through the old parent, so they must come before the link is
  // changed. The rectangle is kept, which puts the child at the same coordinates inside the new
  // parent.
  ExposeArea(*w);
  Unlink(*w);
  w->parent = newParent;
  // A moved child becomes the topmost of its new siblings, unlike a newly created one, which
  // starts at the bottom.
  p->children.insert(p->children.begin(), child);
  if (w->style & WS_VISIBLE) {
    RECT all{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    ui::InvalidateTree(child, &all, true);
  }
  return old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  Wnd* w = Get(hwnd);
  if (!w) return nullptr;
  // These two relations do not depend on siblings and are answered first. In the list the front is
  // the top, so GW_HWNDNEXT means the window just below.
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (cmd == GW_OWNER) return w->IsChild() ? nullptr : w->owner;
  auto& list = SiblingList(*w);
  auto it = std::find(list.begin(), list.end(), hwnd);
  if (it == list.end()) return nullptr;
  switch (cmd) {
    case GW_HWNDFIRST:
      return list.front();
    case GW_HWNDLAST:
      return list.back();
    case GW_HWNDNEXT:
      return (it + 1) == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == list.begin() ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  if (!hwnd) return State().topLevels.empty() ? nullptr : State().topLevels.front();
  Wnd* w = Get(hwnd);
  return w && !w->children.empty() ? w->children.front() : nullptr;
}

// The desktop has no entry in the table. Null fits the calls here that take it for the whole
// screen, such as MapWindowPoints, GetTopWindow and FindWindowEx.
HWND GetDesktopWindow() { return nullptr; }

// Looks upwards from hwnd, which costs only the depth of the tree. A window is not its own child,
// so callers that mean the window as well test for equality separately.
BOOL IsChild(HWND parent, HWND hwnd) {
  Wnd* w = Get(hwnd);
  while (w && w->IsChild()) {
    if (w->parent == parent) return TRUE;
    w = Get(w->parent);
  }
  return FALSE;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Wnd* w = Get(hwnd);
  if (!w) return nullptr;
  if (flags == GA_PARENT) return w->IsChild() ? w->parent : nullptr;
  Wnd* top = TopLevelOf(w);
  if (!top) return nullptr;
  // Climbs owners from the top-level window until one has none or its owner is gone. Flag values
  // other than the three known ones end up here as GA_ROOT.
  if (flags == GA_ROOTOWNER) {
    while (Wnd* o = Get(top->owner)) top = o;
  }
  return top->hwnd;
}

namespace {
bool Matches(Wnd* w, LPCSTR className, LPCSTR windowName) {
  if (className && LowerName(className) != LowerName(w->cls->name.c_str())) return false;
  // Compares the text stored in the window, without sending WM_GETTEXT, so a search runs no window
  // procedures.
  if (windowName && w->text != windowName) return false;
  return true;
}
}  // namespace

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  for (HWND h : State().topLevels)
    if (Wnd* w = Get(h); w && Matches(w, className, windowName)) return h;
  return nullptr;
}

HWND FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  std::vector<HWND> list;
  if (parent) {
    Wnd* p = Get(parent);
    if (!p) return nullptr;
    list = p->children;
  } else {
    list = State().topLevels;
  }
  auto it = list.begin();
  // The search goes on just below childAfter, so passing the previous result back steps through
  // all matches. A handle that is not in this list ends the search with null.
  if (childAfter) {
    it = std::find(list.begin(), list.end(), childAfter);
    if (it == list.end()) return nullptr;
    ++it;
  }
  for (; it != list.end(); ++it)
    if (Wnd* w = Get(*it); w && Matches(w, className, windowName)) return *it;
  return nullptr;
}

HWND GetDlgItem(HWND dialog, int id) {
  Wnd* p = Get(dialog);
  if (!p) return nullptr;
  // If several children share an id, the topmost one is returned, so changing the z-order can
  // change the answer.
  for (HWND c : p->children)
    if (Wnd* w = Get(c); w && static_cast<int>(w->id) == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Wnd* w = Get(hwnd);
  return w && w->IsChild() ? static_cast<int>(w->id) : 0;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  Wnd* p = Get(parent);
  if (!p || !proc) return FALSE;
  // The callback may create, destroy or reorder windows, so it walks a copy and skips handles that
  // have gone stale. Each child is reported before its own descendants.
  std::vector<HWND> kids = p->children;
  for (HWND c : kids) {
    if (!Get(c)) continue;
    if (!proc(c, param)) return FALSE;
    if (Get(c) && !EnumChildWindows(c, proc, param) && Get(c)) {
      // A child without children reports FALSE only when the callback stopped.
      Wnd* cw = Get(c);
      if (cw && !cw->children.empty()) return FALSE;
    }
  }
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> tops = State().topLevels;
  for (HWND h : tops)
    if (Get(h) && !proc(h, param)) return FALSE;
  return TRUE;
}

// ---- window data ----

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Wnd* w = Get(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      // The cast through LONG keeps the sign: a style with WS_POPUP, the highest of 32 bits, comes
      // back as a negative value, as callers of the 32-bit version expect.
      return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWL_ID:
      return w->id;
    case GWL_USERDATA:
      return w->userData;
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
    default:
      return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Wnd* w = Get(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWL_STYLE: {
      // These two bits cannot be written here: the child bit decides which list holds the window,
      // and visibility must change through SetVisible with its messages. New border or caption
      // bits leave the client area as it was until SetWindowPos is called with SWP_FRAMECHANGED.
      DWORD keep = w->style & (WS_VISIBLE | WS_CHILD);
      w->style = (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_CHILD)) | keep;
      break;
    }
    case GWL_EXSTYLE:
      w->exStyle = static_cast<DWORD>(value);
      MarkScreenDirty();
      break;
    case GWL_ID:
      w->id = value;
      break;
    case GWL_USERDATA:
      w->userData = value;
      break;
    case GWL_WNDPROC:
      // Zero is ignored, so the window always keeps a procedure that can be called.
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWL_HWNDPARENT:
      // This changes the owner of a top-level window. For a child it has no effect, since changing
      // the parent also means moving between child lists, which SetParent does.
      if (!w->IsChild()) w->owner = reinterpret_cast<HWND>(value);
      break;
    default:
      return 0;
  }
  return old;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

// ---- activation ----

HWND SetActiveWindow(HWND hwnd) {
  AssertUiThread();
  UiState& s = State();
  Wnd* w = Get(hwnd);
  HWND old = s.active;
  if (!w) return nullptr;
  // Only top-level windows can be active, so a child activates the window that contains it.
  Wnd* top = TopLevelOf(w);
  if (!top) return nullptr;
  hwnd = top->hwnd;
  // Already active: the window is only raised, without messages, so repeated calls do not produce
  // extra WM_ACTIVATE.
  if (old == hwnd) {
    RaiseTopLevel(hwnd);
    return old;
  }
  // Stored before any message is sent, so handlers of the old window already see the new one as
  // active.
  s.active = hwnd;
  if (Get(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
  }
  RaiseTopLevel(hwnd);
  // A handler of the old window may have activated something else or destroyed this one; it is
  // then not told that it is active.
  if (Get(hwnd) && s.active == hwnd) {
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
  }
  return Get(old) ? old : nullptr;
}

// The stored handle can outlive its window for a while during destruction, so it is checked before
// it is given out.
HWND GetActiveWindow() { return Get(State().active) ? State().active : nullptr; }

BOOL SetForegroundWindow(HWND hwnd) {
  if (!Get(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

// ---- layered windows ----

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  Wnd* w = Get(hwnd);
  // Needs a top-level window that already has WS_EX_LAYERED, so the style must be set before the
  // attributes.
  if (!w || w->IsChild() || !(w->exStyle & WS_EX_LAYERED)) return FALSE;
  w->layeredKey = key;
  w->layeredAlpha = alpha;
  w->layeredFlags = flags & (LWA_COLORKEY | LWA_ALPHA);
  MarkScreenDirty();
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  Wnd* w = Get(hwnd);
  if (!w || !(w->exStyle & WS_EX_LAYERED)) return FALSE;
  if (key) *key = w->layeredKey;
  if (alpha) *alpha = w->layeredAlpha;
  if (flags) *flags = w->layeredFlags;
  return TRUE;
}

// ---- metrics ----

int GetSystemMetrics(int index) {
  // The screen's size only for the metrics that are made of it: the backend may still be starting.
  const auto screen = [] {
    // Before a backend exists a size of 1024x768 is assumed, so code run early should not store
    // the result.
    ui::Backend* b = ui::GetBackend();
    return b ? b->ScreenSize() : SIZE{1024, 768};
  };
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED:
      return screen().cx;
    case SM_CYSCREEN:
    case SM_CYMAXIMIZED:
      return screen().cy;
    case SM_CYFULLSCREEN:
      // The screen height less the caption height: 749 for a height of 768.
      return screen().cy - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 16;
    case SM_CYCAPTION:
      return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    // DefaultNcInsets builds window frames from this and the other border and caption metrics, so
    // a change here also changes client areas and maximised sizes.
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYMENU:
      return 19;
    case SM_CXMIN:
      return 112;
    case SM_CYMIN:
      return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    default:
      return 0;
  }
}

UINT GetDoubleClickTime() { return 500; }

// Asks the kernel for the thread id, which is a different value from the std::thread::id that
// AssertUiThread compares.
DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

// ---- framework binding ----

namespace ui {

void* GetWindowObject(HWND hwnd) {
  Wnd* w = Get(hwnd);
  return w ? w->object : nullptr;
}

// Only the bare pointer is stored, so the framework still owns the object and should unbind it if
// the object dies before its window.
void SetWindowObject(HWND hwnd, void* object) {
  if (Wnd* w = Get(hwnd)) w->object = object;
}

void SetCreateHook(CreateHook hook) { g_createHook = hook; }

// Walks each top-level window's tree depth first and returns handles, not pointers, so a caller
// that destroys windows on the way can check each one again.
std::vector<HWND> AllWindows() {
  std::vector<HWND> out;
  std::function<void(HWND)> walk = [&](HWND h) {
    Wnd* w = Get(h);
    if (!w) return;
    out.push_back(h);
    for (HWND c : w->children) walk(c);
  };
  for (HWND h : State().topLevels) walk(h);
  return out;
}

void ResetWindowManager() {
  UiState& s = State();
  AssertUiThread();
  // Windows are destroyed the normal way, so their procedures get the usual messages. A copy is
  // walked because each call edits the list, and owned windows already gone are refused as stale.
  std::vector<HWND> tops = s.topLevels;
  for (HWND h : tops) DestroyWindow(h);
  {
    // The queue is emptied after the windows are gone, since their handlers may still post. It
    // needs its lock because other threads are allowed to post messages.
    std::lock_guard<std::mutex> lock(s.queueMutex);
    s.queue.clear();
  }
  s.classes.clear();
  s.timers.clear();
  s.fds.clear();
  s.modals.clear();
  s.quitPosted = false;
  // Slots, generations, the event descriptor, the thread claim and the creation hook are all kept,
  // so handles from before the reset stay stale.
  s.capture = s.focus = s.active = s.tracked = s.hover = s.dragWnd = s.lastClickWnd = nullptr;
  for (bool& b : s.buttons) b = false;
  for (bool& k : s.keys) k = false;
  s.idleHook = nullptr;
  s.screenDirty = true;
}

}  // namespace ui
