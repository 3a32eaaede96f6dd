#include "social/BaseChatView.h"

#include "net/MainFrame.h"
#include "net/MessageRev.h"
#include "social/PaneFrame.h"
#include "window/MainViewSupport.h"

int CBaseChatView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_ChatImp.Create(this, this);
  m_ChatImp.Initialize();
  if (CMainFrame* frame = main_view_detail::MainFrame(GetSafeHwnd())) frame->AddListener(GetSafeHwnd());
  return 0;
}

void CBaseChatView::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  m_ChatImp.MoveTo(0, 0, cx, cy);
}

void CBaseChatView::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
  RECT client;
  ::GetClientRect(GetSafeHwnd(), &client);
  PaintEmptyPane(dc, client);
  ::EndPaint(GetSafeHwnd(), &ps);
}

LRESULT CBaseChatView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GAMEMESSAGE) {
    if (auto* envelope = reinterpret_cast<CMessageRev*>(wParam)) envelope->Release();
    return 0;
  }
  if (message == WM_ERASEBKGND) return 0;
  return CWnd::WindowProc(message, wParam, lParam);
}
