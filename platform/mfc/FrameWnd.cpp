/*
 * Gives frames and views their window behaviour, from creation to destruction. Create sends the
 * creation context along as the window's creation parameter; OnCreate takes it back through
 * ContextOf and builds the view, which adds itself to the context's document. InitialUpdateFrame
 * then chooses the active view, has the views do their first update and shows the frame. The
 * active view is the frame's link to its document, used for the title, the focus and closing. On
 * destruction a view detaches itself from frame and document.
 */
#include <cstring>

#include "platform/gdi/GdiResources.h"
#include "platform/mfc/Document.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/Resources.h"

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {
CCreateContext* ContextOf(LPCREATESTRUCT cs) {
  return cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
}
}  // namespace

BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                       LPCTSTR, DWORD exStyle, CCreateContext* context) {
  m_strTitle = windowName ? windowName : "";
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT, w = CW_USEDEFAULT, h = CW_USEDEFAULT;
  // CW_USEDEFAULT in left alone makes position and size default. The rest of rectDefault is not a
  // real extent, so no width may be computed from it. Otherwise 10, 20, 210, 120 gives a width of
  // 200 and a height of 100.
  if (rect.left != CW_USEDEFAULT) {
    x = rect.left;
    y = rect.top;
    w = rect.right - rect.left;
    h = rect.bottom - rect.top;
  }
  return CreateEx(exStyle, className, windowName, style, x, y, w, h, parent ? parent->m_hWnd : nullptr,
                  nullptr, context);
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD defaultStyle, CWnd* parent, CCreateContext* context) {
  m_nIDHelp = resourceId;
  CString title = LoadResourceString(resourceId);
  int nl = title.Find('\n');
  if (nl >= 0) title = title.Left(nl);
  if (!Create(nullptr, title, defaultStyle, rectDefault, parent, nullptr, 0, context)) return FALSE;
  // The frame shows the program's icon (the taskbar's, the window list's) under the same id.
  if (!::SendMessage(m_hWnd, WM_GETICON, ICON_BIG, 0))
    if (HICON icon = LoadIconResource(nullptr, MAKEINTRESOURCE(resourceId), 0, 0))
      ::SendMessage(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxFrameOrViewClassName;
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (!OnCreateClient(cs, ContextOf(cs))) return -1;
  // The view was created with an empty rectangle, so it has no size until this call; it has to
  // follow OnCreateClient.
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  // A frame without a context or view class is valid and simply stays empty; only a view that
  // could not be made fails the creation.
  if (context && context->m_pNewViewClass) return CreateView(context) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  CObject* obj = context->m_pNewViewClass->CreateObject();
  auto* view = dynamic_cast<CWnd*>(obj);
  // The class may have produced an object that is not a window; it is deleted here because nothing
  // else owns it.
  if (!view) {
    delete obj;
    return nullptr;
  }
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id, context))
    return nullptr;
  return view;
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  if (nCmdShow == -1) nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOWNORMAL;
  ShowWindow(nCmdShow);
  BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible) {
  // The active view is set before the initial update is sent, so views can already find it through
  // the frame. A view chosen earlier is kept.
  if (!m_pViewActive) {
    if (auto* v = dynamic_cast<CView*>(GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST))))
      SetActiveView(v, FALSE);
  }
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
  if (makeVisible) {
    int show = -1;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) show = app->m_nCmdShow;
    // SW_SHOWNORMAL is passed on as -1, which lets ActivateFrame restore a minimized frame. Only
    // the main frame follows the application's start-up show command.
    ActivateFrame(show == SW_SHOWNORMAL ? -1 : show);
  }
  OnUpdateFrameTitle(TRUE);
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

void CFrameWnd::SetActiveView(CView* view, BOOL) { m_pViewActive = view; }

void CFrameWnd::RecalcLayout(BOOL) {
  if (!m_hWnd) return;
  HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST));
  if (!pane) return;
  CRect rc;
  GetClientRect(&rc);
  ::MoveWindow(pane, 0, 0, rc.Width(), rc.Height(), TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  if (!(GetStyle() & FWS_ADDTOTITLE) || !addToTitle) return;
  CString title = m_strTitle;
  // Document "map.txt" in a frame titled "Editor" gives "map.txt - Editor". m_strTitle itself is
  // not changed, so repeated updates do not pile up names.
  if (CDocument* doc = GetActiveDocument(); doc && !doc->GetTitle().IsEmpty())
    title = doc->GetTitle() + " - " + title;
  SetWindowText(title);
}

void CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  // The document can refuse, and then the frame stays open.
  if (doc && !doc->CanCloseFrame(this)) return;
  // The last frame of a document closes the document, which destroys the frame.
  if (doc && doc->m_bAutoDelete) {
    bool onlyFrame = true;
    // One view in another frame is enough to keep the document open, and then just this frame is
    // destroyed.
    for (CView* v : doc->GetViews())
      if (v->GetParentFrame() != this) onlyFrame = false;
    if (onlyFrame) {
      doc->OnCloseDocument();
      // The frame may be deleted by now, since PostNcDestroy deletes it, so no member may be
      // touched after OnCloseDocument.
      return;
    }
  }
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  CDocument* doc = GetActiveDocument();
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
  (void)doc;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized frame has no useful client area, so the pane keeps its last size.
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd) {
  if (m_pViewActive && m_pViewActive->m_hWnd)
    m_pViewActive->SetFocus();
  else
    CWnd::OnSetFocus(oldWnd);
}

// ---- CView ----

CFrameWnd* CView::GetParentFrame() const {
  // Climbs through the parents, so a view is also found to belong to a frame when other windows
  // lie between them.
  for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
    if (auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h))) return f;
  return nullptr;
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxFrameOrViewClassName;
  cs.style |= WS_CLIPSIBLINGS;
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // Joining the document during creation means the view is attached before WM_INITIALUPDATE
  // reaches it.
  if (CCreateContext* ctx = ContextOf(cs); ctx && ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  // The view is deleted once its window is gone, so the frame and the document must drop their
  // pointers to it first.
  if (CFrameWnd* f = GetParentFrame(); f && f->GetActiveView() == this) f->SetActiveView(nullptr, FALSE);
  if (m_pDocument) m_pDocument->RemoveView(this);
  CWnd::OnDestroy();
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

BOOL CView::OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) {
  // Returning FALSE leaves other messages to the normal handling; this one is sent by
  // InitialUpdateFrame.
  if (message != WM_INITIALUPDATE) return FALSE;
  OnInitialUpdate();
  if (result) *result = 0;
  return TRUE;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

// The hint is ignored and the whole view is redrawn; a view that can redraw less overrides this.
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }
