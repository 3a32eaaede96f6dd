/*
 * Serves as a placeholder pane that joins the main frame's listeners on creation and paints a
 * blank framed page. Messages sent to it are consumed.
 */
#include "social/PaneFrame.h"

#include "net/MainFrame.h"
#include "net/MessageRev.h"

int CEmptyPane::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (CMainFrame* frame = GetGameFrame(GetSafeHwnd())) frame->AddListener(GetSafeHwnd());
  return 0;
}

void CEmptyPane::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
  RECT client;
  ::GetClientRect(GetSafeHwnd(), &client);
  PaintEmptyPane(dc, client);
  ::EndPaint(GetSafeHwnd(), &ps);
}

LRESULT CEmptyPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GAMEMESSAGE) {
    // As a listener the pane must release the envelope itself, even though it reads nothing from
    // it.
    if (auto* envelope = reinterpret_cast<CMessageRev*>(wParam)) envelope->Release();
    return 0;
  }
  if (message == WM_ERASEBKGND) return 0;  // the paint covers the whole page
  return CWnd::WindowProc(message, wParam, lParam);
}
