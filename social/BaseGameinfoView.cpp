#include "social/BaseGameinfoView.h"

#include "net/MainFrame.h"
#include "net/MessageRev.h"
#include "social/PaneFrame.h"
#include "window/MainViewSupport.h"

int CBaseGameinfoView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (CMainFrame* frame = main_view_detail::MainFrame(GetSafeHwnd())) frame->AddListener(GetSafeHwnd());
  return 0;
}

void CBaseGameinfoView::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
  RECT client;
  ::GetClientRect(GetSafeHwnd(), &client);
  PaintEmptyPane(dc, client);
  ::EndPaint(GetSafeHwnd(), &ps);
}

LRESULT CBaseGameinfoView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GAMEMESSAGE) {
    if (auto* envelope = reinterpret_cast<CMessageRev*>(wParam)) envelope->Release();
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
