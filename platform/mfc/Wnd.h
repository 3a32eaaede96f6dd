// CWnd: a C++ object bound to a window. Messages reach the virtual handlers through one dispatch,
// WindowProc -> OnWndMsg; a class handles a message by overriding the handler of that name. The
// base handlers run the default handling (Default(), the platform's DefWindowProc or the procedure
// of the window's own class). Messages without a handler (WM_USER and up, the system's own such as
// WM_GAMEMESSAGE) reach OnMessage, or a class overrides WindowProc itself.
//
//   class CMyWnd : public CWnd {
//    protected:
//     void OnPaint() override { CPaintDC dc(this); dc.TextOut(0, 0, "hello"); }
//     void OnTimer(UINT_PTR id) override { ... }
//     LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
//       if (msg == WM_GAMEMESSAGE) { ...; return 0; }
//       return CWnd::WindowProc(msg, wp, lp);
//     }
//   };
//   CMyWnd w; w.CreateEx(0, nullptr, "title", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
#pragma once

#include <memory>

#include "platform/base/CString.h"
#include "platform/base/Geometry.h"
#include "platform/base/LifeToken.h"
#include "platform/mfc/Object.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

class CDC;
class CEventSinkMap;
class CFont;
class COleControlSite;
class IUnknown;
struct GUID;
class CRgn;
struct CCreateContext;

constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

// The framework's private messages.
constexpr UINT WM_INITIALUPDATE = 0x0364;

class CWnd : public CCmdTarget {
 public:
  CWnd();
  explicit CWnd(HWND hwnd);  // a temporary wrapper (FromHandle)
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The object bound to a window; for a window without one, a temporary wrapper that lives until
  // the window is destroyed. Null for a null or stale handle.
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);
  BOOL Attach(HWND hwnd);
  HWND Detach();
  // Binds this object to an existing window and routes its messages through the object first; the
  // window's own procedure becomes the default handling (DDX_Control binds dialog items this way).
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);

  // Creation. A null class name uses the framework's "AfxWnd" class.
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                      UINT id, CCreateContext* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                        int width, int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();
  // ActiveX containment (OleControlSite.h): makes this window a site under `parent` holding a new
  // control of the class (or of the program id's class). FALSE when the control cannot be made.
  BOOL CreateControl(const GUID& clsid, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                     UINT id);
  BOOL CreateControl(LPCTSTR progId, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The hosted control (no reference added), or null.
  IUnknown* GetControlUnknown() const;
  // The events this window handles from the controls it holds; null handles none.
  virtual CEventSinkMap* GetEventSinkMap() { return nullptr; }
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  // After WM_NCDESTROY, with m_hWnd already null; windows that own themselves delete this here.
  virtual void PostNcDestroy() {}

  // Messages.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Messages that have no handler of their own; return TRUE when handled.
  virtual BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG* msg);
  // The default handling of the message being handled.
  LRESULT Default();
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE) const;

  // Modal loops over this window (the base of modal dialogs).
  int RunModalLoop(DWORD flags = 0);
  void EndModalLoop(int result);
  BOOL ContinueModal() const;

  // Windows calls.
  BOOL ShowWindow(int cmd) const { return ::ShowWindow(m_hWnd, cmd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) const {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
  }
  void MoveWindow(LPCRECT rc, BOOL repaint = TRUE) const {
    ::MoveWindow(m_hWnd, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, repaint);
  }
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) const;
  void BringWindowToTop() const { ::BringWindowToTop(m_hWnd); }
  void GetWindowRect(LPRECT rc) const { ::GetWindowRect(m_hWnd, rc); }
  void GetClientRect(LPRECT rc) const { ::GetClientRect(m_hWnd, rc); }
  void ClientToScreen(LPPOINT pt) const { ::ClientToScreen(m_hWnd, pt); }
  void ClientToScreen(LPRECT rc) const;
  void ScreenToClient(LPPOINT pt) const { ::ScreenToClient(m_hWnd, pt); }
  void ScreenToClient(LPRECT rc) const;
  void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
  }
  void MapWindowPoints(CWnd* to, LPRECT rc) const;
  void CenterWindow(CWnd* alternateOwner = nullptr);
  void SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }
  int GetWindowText(LPTSTR buffer, int size) const { return ::GetWindowText(m_hWnd, buffer, size); }
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  int SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWL_ID, id)); }
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* GetOwner() const;
  CWnd* GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
  CWnd* GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
  static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
  static CWnd* GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
  static CWnd* FindWindow(LPCTSTR className, LPCTSTR windowName) {
    return FromHandle(::FindWindow(className, windowName));
  }
  static CWnd* WindowFromPoint(POINT pt) { return FromHandle(::WindowFromPoint(pt)); }
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(LPCRECT rc, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rc, erase); }
  void InvalidateRgn(CRgn* rgn, BOOL erase = TRUE);
  void ValidateRect(LPCRECT rc) { ::ValidateRect(m_hWnd, rc); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  BOOL RedrawWindow(LPCRECT rc = nullptr, CRgn* rgn = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  int SetWindowRgn(HRGN rgn, BOOL redraw) { return ::SetWindowRgn(m_hWnd, rgn, redraw); }
  BOOL SetLayeredWindowAttributes(COLORREF key, BYTE alpha, DWORD flags) {
    return ::SetLayeredWindowAttributes(m_hWnd, key, alpha, flags);
  }
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr) {
    return ::SetTimer(m_hWnd, id, elapseMs, proc);
  }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* dc);
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);
  BOOL IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }
  static BOOL IsWindow(HWND hwnd) { return ::IsWindow(hwnd); }

 protected:
  // Handlers. The base versions run the default handling.
  virtual int OnCreate(LPCREATESTRUCT cs);
  virtual BOOL OnNcCreate(LPCREATESTRUCT cs);
  virtual void OnDestroy();
  virtual void OnNcDestroy();
  virtual void OnClose();
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnMove(int x, int y);
  virtual void OnShowWindow(BOOL show, UINT status);
  virtual void OnPaint();
  virtual BOOL OnEraseBkgnd(CDC* dc);
  virtual void OnNcPaint();
  virtual void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
  virtual LRESULT OnNcHitTest(CPoint point);
  virtual void OnGetMinMaxInfo(MINMAXINFO* info);
  virtual void OnTimer(UINT_PTR id);
  virtual void OnMouseMove(UINT flags, CPoint point);
  virtual void OnLButtonDown(UINT flags, CPoint point);
  virtual void OnLButtonUp(UINT flags, CPoint point);
  virtual void OnLButtonDblClk(UINT flags, CPoint point);
  virtual void OnRButtonDown(UINT flags, CPoint point);
  virtual void OnRButtonUp(UINT flags, CPoint point);
  virtual void OnRButtonDblClk(UINT flags, CPoint point);
  virtual void OnMouseLeave();
  virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  virtual void OnNcMouseMove(UINT hitTest, CPoint point);
  virtual void OnNcLButtonDown(UINT hitTest, CPoint point);
  virtual void OnNcLButtonUp(UINT hitTest, CPoint point);
  virtual void OnNcLButtonDblClk(UINT hitTest, CPoint point);
  virtual void OnSysCommand(UINT id, LPARAM lParam);
  virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  virtual void OnCaptureChanged(CWnd* wnd);
  virtual void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  virtual void OnKeyUp(UINT ch, UINT repeat, UINT flags);
  virtual void OnChar(UINT ch, UINT repeat, UINT flags);
  virtual void OnSetFocus(CWnd* oldWnd);
  virtual void OnKillFocus(CWnd* newWnd);
  virtual void OnActivate(UINT state, CWnd* other, BOOL minimized);
  virtual void OnEnable(BOOL enable);
  virtual HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnCopyData(CWnd* wnd, COPYDATASTRUCT* data);
  virtual void OnContextMenu(CWnd* wnd, CPoint point);

  WNDPROC m_pfnSuper = nullptr;  // the procedure the window had before it was bound
  int m_nModalResult = -1;
  bool m_bModalLoop = false;
  bool m_bTemporary = false;

  friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  friend void AfxBindCreatingWindow(HWND, LPCREATESTRUCT);
  friend class CWndGuard;

 private:
  CLifeToken m_life;  // guards hold it weakly
  std::shared_ptr<COleControlSite> m_pCtrlSite;  // set while this window hosts a control
};

// Tells a handler whether its window outlived a modal loop. Every modal loop (MessageBox, DoModal,
// TrackPopupMenu) keeps dispatching messages, timers and socket events, so by the time it returns
// the window may have been destroyed and its object deleted. Take a guard at the top of any handler
// that opens one, and return at once when the guard says the window is gone:
//
//   void CMainView::HandleActionFail(...) {
//     CWndGuard alive(this);
//     MessageBox("...");
//     if (!alive) return;  // the view went while the box was up: touch nothing of it
//     ...
//   }
//
// The guard is alive while the object exists and is still bound to the window it had when the guard
// was taken (a guard taken before the window was created follows only the object). It never touches
// a dead object, so it may be asked at any time and any number of times.
class CWndGuard {
 public:
  explicit CWndGuard(const CWnd* wnd);
  bool Alive() const;
  explicit operator bool() const { return Alive(); }
  // The window's object while alive, else null.
  CWnd* Get() const { return Alive() ? m_wnd : nullptr; }

 private:
  std::weak_ptr<const void> m_life;
  CWnd* m_wnd;
  HWND m_hwnd;
};

// The next window created on this thread is bound to `wnd` (before WM_NCCREATE), as CreateEx does;
// for windows made by someone else's call (a dialog made from its template).
void AfxHookWindowCreate(CWnd* wnd);
// The window procedure of every window bound to a CWnd.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Registers a window class with these attributes (once) and returns its name.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
// Registers a window class of this name (once) with the default window procedure; FALSE when the
// registration fails.
BOOL AfxRegisterNamedClass(LPCTSTR name, UINT classStyle, HCURSOR cursor, HBRUSH background);
// The framework's own classes.
extern const char* const AfxWndClassName;          // "AfxWnd": CS_DBLCLKS, arrow cursor, no background
extern const char* const AfxFrameOrViewClassName;  // "AfxFrameOrView": window colour background
void AfxRegisterFrameworkClasses();
// The application's name, the default caption of message boxes.
LPCTSTR AfxGetAppName();
// Called by a CWnd as its window goes (the application forgets a main window that is gone).
void AfxNotifyWindowGone(CWnd* wnd);
