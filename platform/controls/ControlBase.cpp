/*
 * Gives each window of a registered class its own C++ object, routes the window's messages to it,
 * and supplies the drawing and notification helpers such objects share. Registration stores a
 * factory under the lower-case class name; ControlProc, the common window procedure, calls it at
 * WM_NCCREATE and keeps the object in a map keyed by window handle. From then on messages go to
 * the object's virtual Proc, and Control::Proc is the fallback before DefWindowProc. A class must
 * therefore be registered before its first window is created. Both maps are used without a lock,
 * so they belong to one thread.
 */
#include "platform/controls/ControlBase.h"

#include <cctype>
#include <map>

#include "platform/controls/Controls.h"
#include "platform/controls/DialogKeys.h"

namespace controls {

namespace {

struct ClassInfo {
  detail::Factory make = nullptr;
};

std::map<std::string, ClassInfo>& Classes() {
  static std::map<std::string, ClassInfo> classes;
  return classes;
}

// A control's object lives until its window is gone and no call of its Proc is running: a
// notification can destroy the window from inside the control's own handler.
struct Slot {
  std::unique_ptr<Control> object;
  // Calls of Proc now on the stack for this window, nested ones included.
  int depth = 0;
  // Set once WM_NCDESTROY has been handled; ControlOf and ControlProc then treat the object as
  // gone, even while it still exists.
  bool dead = false;
};

std::map<HWND, Slot>& Objects() {
  static std::map<HWND, Slot> objects;
  return objects;
}

std::string ClassNameOf(HWND hwnd) {
  char buf[128] = {};
  GetClassName(hwnd, buf, sizeof buf);
  std::string s(buf);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Finds or makes the object, then counts the call around Proc. Example: a click handler (depth 1)
// notifies the parent, which destroys the window; WM_NCDESTROY runs at depth 2, drops back to 1
// and sets dead, and only the outer call, reaching 0, erases the slot. Erasing earlier would free
// the object under its own running handler.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto& objects = Objects();
  auto it = objects.find(hwnd);
  if (it == objects.end()) {
    // Messages can arrive before WM_NCCREATE; there is no object for them yet.
    if (msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
    auto cls = Classes().find(ClassNameOf(hwnd));
    // FALSE from WM_NCCREATE makes the window creation fail.
    if (cls == Classes().end()) return FALSE;
    Slot slot;
    slot.object = cls->second.make();
    // Set before the first Proc call, because the helpers of Control all work through hwnd.
    slot.object->hwnd = hwnd;
    it = objects.emplace(hwnd, std::move(slot)).first;
  }
  if (it->second.dead) return DefWindowProc(hwnd, msg, wParam, lParam);
  Control* c = it->second.object.get();
  ++it->second.depth;
  LRESULT r = c->Proc(msg, wParam, lParam);
  it = objects.find(hwnd);  // std::map iterators stay valid, but look again for clarity
  if (it == objects.end()) return r;
  --it->second.depth;
  if (msg == WM_NCDESTROY) it->second.dead = true;
  if (it->second.dead && it->second.depth == 0) objects.erase(it);
  return r;
}

bool IsHollow(HBRUSH brush) {
  if (!brush) return true;
  LOGBRUSH lb{};
  // A handle that cannot be queried counts as a real brush, so the background is still filled.
  if (!GetObject(brush, sizeof lb, &lb)) return false;
  return lb.lbStyle == BS_NULL;
}

}  // namespace

namespace detail {

ATOM RegisterControlClass(const char* name, UINT classStyle, LPCSTR cursor, Factory make) {
  WNDCLASS wc;
  // A name that is already registered keeps its first factory; the nonzero result reads as
  // success.
  if (GetClassInfo(nullptr, name, &wc)) return 1;
  std::string key(name);
  // Window class names ignore case, so the key is folded just as ClassNameOf folds the name it
  // looks up.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Classes()[key] = ClassInfo{make};
  wc = WNDCLASS{};
  wc.style = classStyle;
  wc.lpfnWndProc = ControlProc;
  wc.hCursor = LoadCursor(nullptr, cursor);
  wc.lpszClassName = name;
  return RegisterClass(&wc);
}

Control* ControlOf(HWND hwnd) {
  auto it = Objects().find(hwnd);
  if (it == Objects().end() || it->second.dead || !IsWindow(hwnd)) return nullptr;
  return it->second.object.get();
}

}  // namespace detail

LRESULT Control::Proc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFONT:
      // The font is borrowed: it is never deleted here, so it must outlive its use by the control.
      m_font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_font);
    case WM_SETTEXT: {
      // DefWindowProc stores the new text first; the repaint then reads it.
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN: {
      // DialogCode gets the key itself, so an override can keep some keys and give up others.
      MSG m{hwnd, msg, wParam, lParam, 0, POINT{}};
      LRESULT code = DialogCode(&m);
      if (code & DLGC_WANTALLKEYS) return 0;
      UINT vk = static_cast<UINT>(wParam);
      if (vk == VK_TAB && (code & DLGC_WANTTAB)) return 0;
      bool arrow = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN;
      if (arrow && (code & DLGC_WANTARROWS)) return 0;
      // The result is not needed: a key that is no dialog key is simply dropped. The handler may
      // destroy this window, so nothing touches members afterwards.
      if (HWND dlg = DialogOf(hwnd)) HandleDialogKey(dlg, hwnd, vk);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // each control paints its whole face in WM_PAINT
    case WM_NCCALCSIZE: {
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      // Valid for both forms of the message, since NCCALCSIZE_PARAMS begins with the same
      // rectangle. The static edge takes one more pixel on each side, 100 x 20 becoming 98 x 18; a
      // side of 2 or less is left alone, as nothing would remain of it.
      auto* rc = reinterpret_cast<RECT*>(lParam);
      if (rc && (ExStyle() & WS_EX_STATICEDGE) && rc->right - rc->left > 2 && rc->bottom - rc->top > 2)
        InflateRect(rc, -1, -1);
      return r;
    }
    case WM_NCPAINT:
      PaintEdges();
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Draws the frames from the outside in, shrinking r after each so that they nest. With WS_BORDER
// and WS_EX_CLIENTEDGE the border takes pixel 0, the sunken edge pixel 1 and the dark line pixel
// 2.
void Control::PaintEdges() const {
  DWORD style = Style(), ex = ExStyle();
  if (!(style & WS_BORDER) && !(ex & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) return;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  // A window DC has its origin at the window's corner, so the screen rectangle is moved to 0, 0.
  RECT r{0, 0, wr.right - wr.left, wr.bottom - wr.top};
  HDC dc = GetWindowDC(hwnd);
  if (style & WS_BORDER) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  if (ex & WS_EX_CLIENTEDGE) {
    DrawEdge3D(dc, r, true);
    InflateRect(&r, -1, -1);
    RECT in = r;
    FrameRect(dc, &in, GetSysColorBrush(COLOR_3DDKSHADOW));
    InflateRect(&r, -1, -1);
  }
  if (ex & WS_EX_STATICEDGE) DrawEdge3D(dc, r, true);
  ReleaseDC(hwnd, dc);
}

RECT Control::Client() const {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return rc;
}

HFONT Control::Font() const { return m_font ? m_font : DefaultGuiFont(); }

int Control::FontHeight() const {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, Font());
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return static_cast<int>(tm.tmHeight);
}

int Control::TextLineHeight() const {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, Font());
  const int h = TextExtent(dc, "Ag").cy;
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return h;
}

void Control::Notify(UINT code) const {
  HWND parent = GetParent(hwnd);
  // For a window without WS_CHILD, GetParent may give the owner, which must not get control
  // notifications.
  if (!parent || (Style() & WS_CHILD) == 0) return;
  // Sent, not posted: the parent's handler finishes before this returns and may have destroyed the
  // control.
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), static_cast<WORD>(code)),
              reinterpret_cast<LPARAM>(hwnd));
}

// The returned brush belongs to whoever answered and must not be deleted by the caller.
HBRUSH Control::AskColors(HDC dc, UINT ctlColorMsg) const {
  HWND parent = (Style() & WS_CHILD) ? GetParent(hwnd) : nullptr;
  HBRUSH brush = nullptr;
  if (parent)
    brush = reinterpret_cast<HBRUSH>(
        SendMessage(parent, ctlColorMsg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
  else
    brush = reinterpret_cast<HBRUSH>(DefWindowProc(hwnd, ctlColorMsg, reinterpret_cast<WPARAM>(dc), 0));
  return IsHollow(brush) ? nullptr : brush;
}

void Control::FillBackground(HDC dc, UINT ctlColorMsg, const RECT* rc) const {
  HBRUSH brush = AskColors(dc, ctlColorMsg);
  // The text colour and background mode are already set on dc at this point, even if nothing is
  // filled.
  if (!brush) return;
  RECT all = rc ? *rc : Client();
  FillRect(dc, &all, brush);
}

PaintScope::PaintScope(HWND hwnd, HFONT font) : m_hwnd(hwnd) {
  dc = BeginPaint(hwnd, &ps);
  // The saved state undoes whatever the caller selects or sets during the pass; it must be
  // restored before EndPaint gives up the DC.
  m_saved = SaveDC(dc);
  SelectObject(dc, font);
}

PaintScope::~PaintScope() {
  RestoreDC(dc, m_saved);
  EndPaint(m_hwnd, &ps);
}

HFONT DefaultGuiFont() {
  // Created once and shared by every caller, so it must not be deleted.
  static HFONT font = CreateFont(12, 6, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  return font;
}

SIZE TextExtent(HDC dc, const std::string& text) {
  SIZE s{0, 0};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &s);
  // Empty text has no width but keeps the height of a line, so carets and layout still have one.
  if (text.empty()) {
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    s.cy = tm.tmHeight;
  }
  return s;
}

// The bottom and right lines are drawn last and so own the corners they share with the top and
// left. A raised edge has a second line inside: for 0, 0, 10, 10 the dark line lies at y = 9 and
// the shadow at y = 8.
void DrawEdge3D(HDC dc, const RECT& rc, bool sunken) {
  HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
  HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
  HBRUSH dark = GetSysColorBrush(COLOR_3DDKSHADOW);
  HBRUSH topLeft = sunken ? shadow : light, bottomRight = sunken ? light : dark;
  RECT t{rc.left, rc.top, rc.right, rc.top + 1}, l{rc.left, rc.top, rc.left + 1, rc.bottom};
  RECT b{rc.left, rc.bottom - 1, rc.right, rc.bottom}, r{rc.right - 1, rc.top, rc.right, rc.bottom};
  FillRect(dc, &t, topLeft);
  FillRect(dc, &l, topLeft);
  FillRect(dc, &b, bottomRight);
  FillRect(dc, &r, bottomRight);
  if (!sunken) {
    RECT b2{rc.left + 1, rc.bottom - 2, rc.right - 1, rc.bottom - 1};
    RECT r2{rc.right - 2, rc.top + 1, rc.right - 1, rc.bottom - 1};
    FillRect(dc, &b2, shadow);
    FillRect(dc, &r2, shadow);
  }
}

void DrawFocusFrame(HDC dc, const RECT& rc) {
  COLORREF c = GetSysColor(COLOR_WINDOWTEXT);
  // Every second pixel is set, so a width of 5 gives dots at 0, 2 and 4; right and bottom are
  // exclusive, hence the - 1.
  for (int x = rc.left; x < rc.right; x += 2) {
    SetPixel(dc, x, rc.top, c);
    SetPixel(dc, x, rc.bottom - 1, c);
  }
  for (int y = rc.top; y < rc.bottom; y += 2) {
    SetPixel(dc, rc.left, y, c);
    SetPixel(dc, rc.right - 1, y, c);
  }
}

}  // namespace controls
