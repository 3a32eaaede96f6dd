/*
 * Binds C++ objects to windows and turns each window's messages into virtual calls. A window under
 * creation is bound by a creation hook that takes the object from a per-thread slot, while an
 * existing window is bound by subclassing; both put AfxWndProc in front of the procedure the
 * window had. From there a message goes through WindowProc and OnWndMsg to a handler, and the base
 * handlers pass it on through Default to the saved procedure. The binding ends at WM_NCDESTROY,
 * after which the object may delete itself. Windows with no object get temporary wrappers from a
 * shared map.
 */
#include "platform/mfc/Wnd.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/ui/MessageBox.h"

const char* const AfxWndClassName = "AfxWnd";
const char* const AfxFrameOrViewClassName = "AfxFrameOrView";

namespace {

// The message AfxWndProc is dispatching on this thread. Default() replays it from here, because
// handlers receive only decoded arguments and not the raw wParam and lParam.
struct CurrentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
thread_local CurrentMessage t_current;
// The object waiting for its window on this thread. It is set just before a creation call and
// taken by the first window the creation hook reports.
thread_local CWnd* t_creating = nullptr;

// Wrappers made by FromHandle for windows without a bound object, one per handle. The map owns
// them, so callers must not delete the pointers they get.
std::map<HWND, std::unique_ptr<CWnd>>& Temporaries() {
  static std::map<HWND, std::unique_ptr<CWnd>> temps;
  return temps;
}

// Drops the wrappers whose windows are gone. FromHandle runs this only when it is about to add a
// wrapper, so a dead entry can stay until then. Taking the iterator returned by erase keeps the
// walk valid after a removal.
void PurgeTemporaries() {
  auto& t = Temporaries();
  for (auto it = t.begin(); it != t.end();) {
    if (!::IsWindow(it->first))
      it = t.erase(it);
    else
      ++it;
  }
}

void RegisterIfMissing(const char* name, UINT style, HCURSOR cursor, HBRUSH background) {
  WNDCLASS wc;
  // A class already registered under this name is kept as it is, whatever its style, cursor or
  // background, which makes repeated calls harmless.
  if (GetClassInfo(nullptr, name, &wc)) return;
  wc = WNDCLASS{};
  wc.style = style;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace

// The creation hook. It reports every new window, but acts only when an object is waiting in
// t_creating; other windows keep their own procedure and stay unbound.
void AfxBindCreatingWindow(HWND hwnd, LPCREATESTRUCT) {
  CWnd* w = t_creating;
  if (!w) return;
  // Emptied before anything else happens, so that a child window created while this one is still
  // being created is not bound to the same object.
  t_creating = nullptr;
  w->m_hWnd = hwnd;
  ui::SetWindowObject(hwnd, w);
  // The procedure of the window's class is saved before it is replaced. DefWindowProc calls it
  // later, which is how an object bound to a built-in control keeps the control's own behaviour.
  w->m_pfnSuper = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWL_WNDPROC));
  ::SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
}

// Must run before any window is created for a CWnd, since without the hook the new window would
// never be bound. CreateEx, AfxHookWindowCreate and AfxRegisterWndClass call it themselves, and
// repeating it costs only lookups.
void AfxRegisterFrameworkClasses() {
  static bool hooked = false;
  if (!hooked) {
    ui::SetCreateHook(&AfxBindCreatingWindow);
    hooked = true;
  }
  controls::RegisterControlClasses();
  RegisterIfMissing(AfxWndClassName, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW),
                    nullptr);
  // The platform accepts a system colour index plus one in place of a brush handle; the added one
  // keeps colour index 0 distinct from a null brush.
  RegisterIfMissing(AfxFrameOrViewClassName, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                    LoadCursor(nullptr, IDC_ARROW),
                    reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1)));
}

// Builds the class name from the attributes, so equal attributes give the same class. CS_DBLCLKS
// (8) with no cursor, background or icon gives "Afx:8:0:0:0".
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  AfxRegisterFrameworkClasses();
  // Callers keep the returned pointer, so each name has its own heap string that is never removed.
  // Strings held directly in the vector could move when it grows, leaving earlier pointers
  // dangling.
  static std::vector<std::unique_ptr<std::string>> names;
  char buf[96];
  std::snprintf(buf, sizeof buf, "Afx:%x:%lx:%lx:%lx", classStyle,
                static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(cursor)),
                static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(background)),
                static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(icon)));
  const char* name = nullptr;
  for (auto& n : names)
    if (*n == buf) name = n->c_str();
  if (!name) {
    names.push_back(std::make_unique<std::string>(buf));
    name = names.back()->c_str();
  }
  WNDCLASS wc{};
  if (GetClassInfo(nullptr, name, &wc)) return name;
  wc = WNDCLASS{};
  wc.style = classStyle;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.lpszClassName = name;
  RegisterClass(&wc);
  return name;
}

// A window whose object has been unbound but which still has this procedure falls through to the
// platform's default handling.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* w = static_cast<CWnd*>(ui::GetWindowObject(hwnd));
  if (!w) return ::DefWindowProc(hwnd, message, wParam, lParam);
  // Handlers can send further messages, which enter here again before the outer one ends. Keeping
  // the outer message on the stack and restoring it afterwards lets a handler call Default() after
  // such a nested send and still replay its own message.
  CurrentMessage saved = t_current;
  t_current = CurrentMessage{hwnd, message, wParam, lParam};
  LRESULT r = w->WindowProc(message, wParam, lParam);
  t_current = saved;
  if (message == WM_NCDESTROY) {
    // The object may be gone: PostNcDestroy ran inside OnNcDestroy.
  }
  return r;
}

// ---- CWndGuard ----

CWndGuard::CWndGuard(const CWnd* wnd)
    : m_life(wnd ? wnd->m_life.Watch() : std::weak_ptr<const void>()),
      m_wnd(const_cast<CWnd*>(wnd)),
      m_hwnd(wnd ? wnd->m_hWnd : nullptr) {}

// The life token is tested first because m_wnd may be read only while the object exists. The
// handle comparison then catches an object that was detached, lost its window or was bound to
// another one.
bool CWndGuard::Alive() const {
  if (m_life.expired()) return false;
  return !m_hwnd || (m_wnd->m_hWnd == m_hwnd && ::IsWindow(m_hwnd));
}

// ---- CWnd ----

CWnd::CWnd() = default;

// Marks the object as a wrapper that does not own the window, so the destructor leaves the window
// alone.
CWnd::CWnd(HWND hwnd) : m_hWnd(hwnd), m_bTemporary(true) {}

// Acts only if the window still exists and is still bound to this object. After a normal
// WM_NCDESTROY m_hWnd is already null and nothing is left to do.
CWnd::~CWnd() {
  if (m_bTemporary) return;
  if (m_hWnd && ::IsWindow(m_hWnd) && ui::GetWindowObject(m_hWnd) == this) {
    // An object that dies before its window: destroy the window, which can no longer reach it.
    HWND h = m_hWnd;
    // The object is unbound and the old procedure put back before the window is destroyed, so
    // WM_DESTROY and WM_NCDESTROY go to that procedure and not to a half-destroyed object whose
    // overrides no longer exist.
    ui::SetWindowObject(h, nullptr);
    if (m_pfnSuper) ::SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_hWnd = nullptr;
    ::DestroyWindow(h);
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return static_cast<CWnd*>(ui::GetWindowObject(hwnd)); }

// Prefers the bound object, then an existing wrapper, and makes a new wrapper last. Repeated calls
// for the same unbound window therefore return the same pointer.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd || !::IsWindow(hwnd)) return nullptr;
  if (CWnd* p = FromHandlePermanent(hwnd)) return p;
  auto& t = Temporaries();
  auto it = t.find(hwnd);
  if (it != t.end()) return it->second.get();
  PurgeTemporaries();
  auto* w = new CWnd(hwnd);
  t[hwnd].reset(w);
  return w;
}

// Makes this the object FromHandle returns for the window but leaves the window procedure alone,
// so messages do not reach the handlers; SubclassWindow is the call that routes them. It fails if
// either side is already bound. A temporary wrapper for the handle is deleted, which ends any
// pointer to it.
BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
  m_hWnd = hwnd;
  ui::SetWindowObject(hwnd, this);
  Temporaries().erase(hwnd);
  return TRUE;
}

// Unbinds without destroying the window and returns its handle, or null if there was none.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h && FromHandlePermanent(h) == this) {
    ui::SetWindowObject(h, nullptr);
    // The old procedure is put back only while AfxWndProc is still the current one. If other code
    // has subclassed the window since, its procedure stays in place.
    if (m_pfnSuper && reinterpret_cast<WNDPROC>(::GetWindowLongPtr(h, GWL_WNDPROC)) == &AfxWndProc)
      ::SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  m_hWnd = nullptr;
  return h;
}

// Refuses a null or stale handle, an object that already has a window, and a window that already
// has an object.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!hwnd || !::IsWindow(hwnd) || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
  Temporaries().erase(hwnd);
  m_hWnd = hwnd;
  ui::SetWindowObject(hwnd, this);
  m_pfnSuper = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWL_WNDPROC));
  // The window may still carry AfxWndProc from an earlier binding. Saved as the default procedure
  // it would call WindowProc again for every unhandled message, without end; null makes
  // DefWindowProc use the platform's default instead.
  if (m_pfnSuper == &AfxWndProc) m_pfnSuper = nullptr;
  ::SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

// The binding stays pending until the next window is created on this thread, so call it directly
// before the creating call. Passing null cancels it.
void AfxHookWindowCreate(CWnd* wnd) {
  AfxRegisterFrameworkClasses();
  t_creating = wnd;
}

// Called by CreateEx with the full set of creation arguments, which an override may change; the
// window is created from the changed values. Returning FALSE cancels the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxWndClassName;
  return TRUE;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context) {
  // WS_CHILD is added whatever the caller passes; a top-level window has to be made through
  // CreateEx.
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  // Turns the rectangle's edges into a position and a size: (10, 20, 110, 70) becomes x 10, y 20,
  // width 100, height 50. The id travels in the menu argument, which the platform reads as the
  // control id for a child window.
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  if (m_hWnd) return FALSE;
  AfxRegisterFrameworkClasses();
  CREATESTRUCT cs;
  cs.dwExStyle = exStyle;
  cs.lpszClass = className;
  cs.lpszName = windowName;
  cs.style = static_cast<LONG>(style);
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.hwndParent = parent;
  cs.hMenu = idOrMenu;
  cs.lpCreateParams = param;
  // A cancelled creation still calls PostNcDestroy, so an object that deletes itself there is
  // freed. No member may be touched after that call, and the caller must not use such an object
  // after FALSE.
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  t_creating = this;
  HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                            cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // If creation failed before the hook ran, the slot still holds this object, and the next
  // unrelated window on the thread would be bound to it.
  t_creating = nullptr;
  // The result comes from the local handle, not from m_hWnd, because the object may have been
  // deleted if its window was destroyed during creation.
  return h ? TRUE : FALSE;
}

// WM_NCDESTROY arrives during this call, so for a class that deletes itself in PostNcDestroy the
// object is gone when it returns.
BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

// The result is kept in a local and no member is read after a handled message, since handling
// WM_NCDESTROY may have deleted this object.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// Uses the procedure saved at binding if there is one. Calling the platform's default directly
// would strip a subclassed control of its own painting and input.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Replays the message as it arrived. Changing the arguments in an override and then calling the
// base handler has no effect on what the default handling sees.
LRESULT CWnd::Default() { return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnMessage(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

namespace {
// The coordinates are taken as signed values, because a point can lie left of or above the origin,
// as on a second monitor or during mouse capture.
CPoint PointOf(LPARAM lp) { return CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); }
CDC* DcOf(WPARAM wp) { return CDC::FromHandle(reinterpret_cast<HDC>(wp)); }
CWnd* WndOf(std::uintptr_t v) { return CWnd::FromHandle(reinterpret_cast<HWND>(v)); }
}  // namespace

// Decodes the raw parameters and calls the matching handler. TRUE means the message is finished,
// including its default handling, because the base handlers run Default() themselves. FALSE makes
// WindowProc run the default handling, so returning it after such a handler would run that twice.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT r = 0;
  switch (message) {
    case WM_CREATE:
      r = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case WM_NCCREATE:
      r = OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case WM_DESTROY:
      OnDestroy();
      break;
    case WM_NCDESTROY:
      OnNcDestroy();
      break;
    case WM_CLOSE:
      OnClose();
      break;
    case WM_SIZE:
      // The casts keep the sign of each 16-bit half; without them 0xFFFF would arrive as 65535
      // instead of -1.
      OnSize(static_cast<UINT>(wParam), static_cast<SHORT>(LOWORD(lParam)),
             static_cast<SHORT>(HIWORD(lParam)));
      break;
    case WM_MOVE:
      OnMove(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
      break;
    case WM_SHOWWINDOW:
      OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
      break;
    case WM_PAINT:
      OnPaint();
      break;
    case WM_ERASEBKGND:
      r = OnEraseBkgnd(DcOf(wParam));
      break;
    case WM_NCPAINT:
      OnNcPaint();
      break;
    case WM_NCCALCSIZE:
      OnNcCalcSize(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
      break;
    case WM_NCHITTEST:
      r = OnNcHitTest(PointOf(lParam));
      break;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
      break;
    case WM_TIMER:
      OnTimer(wParam);
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_LBUTTONUP:
      OnLButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_RBUTTONDOWN:
      OnRButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_RBUTTONUP:
      OnRButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_RBUTTONDBLCLK:
      OnRButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      break;
    case WM_MOUSEWHEEL:
      // The wheel delta is the signed high word: 0xFF88 becomes -120, one notch towards the user.
      // The low word holds the key and button flags.
      r = OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), PointOf(lParam));
      break;
    case WM_NCMOUSEMOVE:
      OnNcMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_NCLBUTTONDOWN:
      OnNcLButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_NCLBUTTONUP:
      OnNcLButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_NCLBUTTONDBLCLK:
      OnNcLButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_SYSCOMMAND:
      OnSysCommand(static_cast<UINT>(wParam), lParam);
      break;
    case WM_SETCURSOR:
      r = OnSetCursor(WndOf(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_CAPTURECHANGED:
      OnCaptureChanged(WndOf(static_cast<std::uintptr_t>(lParam)));
      break;
    case WM_KEYDOWN:
      // The low word of lParam is the repeat count and the high word holds the scan code and key
      // state flags; WM_KEYUP and WM_CHAR are split the same way.
      OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_KEYUP:
      OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_CHAR:
      OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_SETFOCUS:
      OnSetFocus(WndOf(wParam));
      break;
    case WM_KILLFOCUS:
      OnKillFocus(WndOf(wParam));
      break;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam), WndOf(static_cast<std::uintptr_t>(lParam)), HIWORD(wParam));
      break;
    case WM_ENABLE:
      OnEnable(static_cast<BOOL>(wParam));
      break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // The seven messages have consecutive numbers in the order of the CTLCOLOR_ constants, so
      // the subtraction gives the constant: WM_CTLCOLORMSGBOX gives 0, WM_CTLCOLOREDIT 1 and
      // WM_CTLCOLORSTATIC 6. The brush returned by the handler becomes the message result.
      r = reinterpret_cast<LRESULT>(
          OnCtlColor(DcOf(wParam), WndOf(static_cast<std::uintptr_t>(lParam)), message - WM_CTLCOLORMSGBOX));
      break;
    case WM_COMMAND:
      // Unlike most handlers, the base OnCommand and OnNotify do not call Default(); they return
      // FALSE, and WindowProc then runs the default handling.
      if (!OnCommand(wParam, lParam)) return FALSE;
      break;
    case WM_NOTIFY: {
      LRESULT nr = 0;
      if (!OnNotify(wParam, lParam, &nr)) return FALSE;
      r = nr;
      break;
    }
    case WM_COPYDATA:
      r = OnCopyData(WndOf(wParam), reinterpret_cast<COPYDATASTRUCT*>(lParam));
      break;
    case WM_CONTEXTMENU:
      OnContextMenu(WndOf(wParam), PointOf(lParam));
      break;
    default:
      // OnMessage writes through the result pointer itself, so the assignment after the switch is
      // bypassed.
      return OnMessage(message, wParam, lParam, result);
  }
  if (result) *result = r;
  return TRUE;
}

// The return values of OnCreate and OnNcCreate go back to the platform, where -1 from the first or
// FALSE from the second stops the creation. An override normally calls the base version first and
// passes a failure on.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return static_cast<BOOL>(Default()); }
void CWnd::OnDestroy() { Default(); }
// The order matters: the default handling and AfxNotifyWindowGone still need the handle, then the
// binding is cleared in both directions, and PostNcDestroy comes last because it may delete this
// object. An override should touch no member after calling this base version.
void CWnd::OnNcDestroy() {
  Default();
  HWND h = m_hWnd;
  AfxNotifyWindowGone(this);
  if (h) ui::SetWindowObject(h, nullptr);
  m_hWnd = nullptr;
  PostNcDestroy();
}
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcPaint() { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
// FALSE means not handled. An override returns TRUE for the commands it deals with and passes the
// others to its base class.
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  // The platform treats a post to a null handle as a message to the thread, so an object without a
  // window reports failure instead.
  if (!m_hWnd) return FALSE;
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// Each child gets the message before its own descendants do. With deep FALSE only the direct
// children get it.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) const {
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    ::SendMessage(c, message, wParam, lParam);
    // The handler may have destroyed the child, so it is checked again before its children are
    // visited.
    if (deep && ::IsWindow(c)) {
      // A temporary wrapper on the stack is enough for the recursion. Its destructor leaves the
      // window alone and nothing is added to the wrapper map.
      CWnd tmp(c);
      tmp.SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
  }
}

int CWnd::RunModalLoop(DWORD) {
  // The object itself may go while its loop runs (its owner deleted it); then there is nothing left to
  // read or reset.
  const std::weak_ptr<const void> life = m_life.Watch();
  m_bModalLoop = true;
  // -1 stands for no result yet. Resetting it here also drops a result left by an earlier loop or
  // by an EndModalLoop call made before this loop began.
  m_nModalResult = -1;
  int r = ui::RunModalLoop(m_hWnd);
  if (life.expired()) return -1;
  m_bModalLoop = false;
  // The value given to EndModalLoop wins. The loop's own return value is used when none was
  // recorded, for example when the loop ended some other way.
  return m_nModalResult != -1 ? m_nModalResult : r;
}

// Records the result first, then asks the running loop to end. With no loop running it only stores
// the value, which the next RunModalLoop overwrites.
void CWnd::EndModalLoop(int result) {
  m_nModalResult = result;
  if (m_bModalLoop) ui::EndModalLoop(m_hWnd, result);
}

BOOL CWnd::ContinueModal() const { return m_bModalLoop && ui::IsInModalLoop(m_hWnd); }

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) const {
  // A null window means the top of the z-order, not an unchanged position; pass SWP_NOZORDER to
  // keep the order.
  HWND after = insertAfter ? insertAfter->m_hWnd : HWND_TOP;
  return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}

void CWnd::ClientToScreen(LPRECT rc) const {
  // The two corners are converted as separate points, since the platform call takes one point at a
  // time.
  POINT a{rc->left, rc->top}, b{rc->right, rc->bottom};
  ::ClientToScreen(m_hWnd, &a);
  ::ClientToScreen(m_hWnd, &b);
  *rc = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(LPRECT rc) const {
  POINT a{rc->left, rc->top}, b{rc->right, rc->bottom};
  ::ScreenToClient(m_hWnd, &a);
  ::ScreenToClient(m_hWnd, &b);
  *rc = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::MapWindowPoints(CWnd* to, LPRECT rc) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rc), 2);
}

// Centres on the given window, or else on the parent or owner. The whole screen is used when there
// is none, or when it is hidden or minimised and its rectangle would be of no use.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  RECT me;
  ::GetWindowRect(m_hWnd, &me);
  RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
  if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
    // A child is positioned in its parent's client coordinates, so the client rectangle, which
    // starts at 0, 0, is the right frame. Other windows are positioned in screen coordinates.
    if (GetStyle() & WS_CHILD)
      ::GetClientRect(owner, &around);
    else
      ::GetWindowRect(owner, &around);
  }
  int w = me.right - me.left, h = me.bottom - me.top;
  // Half of the spare width goes on the left: a 300 wide window in an area from 100 to 1100 gets
  // 100 + (1000 - 300) / 2 = 450. A window wider than the area gets a negative offset and sticks
  // out on both sides.
  int x = around.left + ((around.right - around.left) - w) / 2;
  int y = around.top + ((around.bottom - around.top) - h) / 2;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowText(CString& text) const { text = CString(::GetWindowTextString(m_hWnd)); }

// Returns null for a window that has no owner; a child window has a parent, not an owner.
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }

void CWnd::InvalidateRgn(CRgn* rgn, BOOL erase) {
  ::InvalidateRgn(m_hWnd, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr, erase);
}

BOOL CWnd::RedrawWindow(LPCRECT rc, CRgn* rgn, UINT flags) {
  return ::RedrawWindow(m_hWnd, rc, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr, flags);
}

namespace {
// Changes the style word at `index`; FALSE when nothing changes.
BOOL ModifyStyleWord(HWND hwnd, int index, DWORD style, DWORD remove, DWORD add, UINT swpFlags) {
  // Bits are removed before others are added, so a bit in both masks ends up set. Style 5 with
  // remove 1 and add 2 gives 6.
  const DWORD next = (style & ~remove) | add;
  if (style == next) return FALSE;
  ::SetWindowLongPtr(hwnd, index, static_cast<LONG_PTR>(next));
  // Runs only when the caller passes flags, such as SWP_FRAMECHANGED to have the frame
  // recalculated after a border change. The zero position and size are ignored because of
  // SWP_NOMOVE and SWP_NOSIZE.
  if (swpFlags) ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | swpFlags);
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
  return ModifyStyleWord(m_hWnd, GWL_STYLE, GetStyle(), remove, add, swpFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
  return ModifyStyleWord(m_hWnd, GWL_EXSTYLE, GetExStyle(), remove, add, swpFlags);
}

// A context from GetDC or GetWindowDC must be given back through ReleaseDC on the same window.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) {
  if (!dc) return 0;
  // The handle is copied out first because DeleteTempMap drops the temporary wrapper for it, which
  // may be dc itself. The caller must not use dc afterwards.
  HDC h = dc->m_hDC;
  CDC::DeleteTempMap(h);
  return ::ReleaseDC(m_hWnd, h);
}

// A null font sends a null handle, which asks the window to go back to the system font.
void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
  HGDIOBJ h = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT, 0, 0));
  return CFont::FromHandle(static_cast<HFONT>(h));
}

// Messages are dispatched while the box is open, so this object may be gone when the call returns;
// callers that go on using it need a CWndGuard.
int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  return ::MessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

BOOL AfxRegisterNamedClass(LPCTSTR name, UINT classStyle, HCURSOR cursor, HBRUSH background) {
  WNDCLASS wc;
  // An existing class of this name counts as success even if its attributes differ from the
  // arguments, which are then ignored.
  if (GetClassInfo(nullptr, name, &wc)) return TRUE;
  wc = WNDCLASS{};
  wc.style = classStyle;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}
