// The main view's skin buttons (hover, press and their actions), dragging the window by the
// background, and the title actions.
#include "dialogs/DialogSet.h"
#include "looks/DrawRoutines.h"
#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "net/MainFrame.h"
#include "platform/base/FixedString.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/ShellExecute.h"
#include "platform/ui/MessageBox.h"
#include "shows/ActionManager.h"
#include "table/PlayerManager.h"
#include "window/MainView.h"
#include "window/MainViewSupport.h"
#include "window/BoardImp.h"
#include "window/PlayerPanelClock.h"
#include "window/PlayerTimeControl.h"
#include "wire/TableBodies.h"

namespace main_view_detail {

RECT Shifted(const RECT& r) {
  const CSkinManager* skin = GetSkinManager();
  return ShiftByView(r, skin->m_nViewLeft, skin->m_nViewTop);
}

}  // namespace main_view_detail

namespace {

bool HasArea(const RECT& r) { return r.right - r.left > 0 && r.bottom - r.top > 0; }

bool Inside(const RECT& r, CPoint p) { return ::PtInRect(&r, POINT{p.x, p.y}) != FALSE; }

}  // namespace

void CMainView::DrawButtonFrame(HDC dc, HBITMAP strip, const RECT& rc, int frame) const {
  if (!strip) return;
  const int w = rc.right - rc.left;
  const int h = rc.bottom - rc.top;
  MemoryDC mem(dc, strip);
  ::BitBlt(dc, rc.left, rc.top, w, h, mem.Get(), frame * w, 0, SRCCOPY);
}

// Draws every skin button: frame `activeFrame` for the one under the point, frame 0 for the others.
// Only one of the close and minimise buttons can hold the point; on a press the close button is
// drawn alone when it does.
void CMainView::DrawTitleButtons(HDC dc, CPoint point, int activeFrame) const {
  const CSkinManager* skin = GetSkinManager();
  auto frameFor = [&](const RECT& r) { return Inside(r, point) ? activeFrame : 0; };
  if (activeFrame == 2 && Inside(m_rcCloseButton, point)) {
    DrawButtonFrame(dc, skin->m_hbmCloseButton, m_rcCloseButton, 2);
  } else if (activeFrame == 2) {
    DrawButtonFrame(dc, skin->m_hbmMinButton, m_rcMinButton, frameFor(m_rcMinButton));
  } else {
    DrawButtonFrame(dc, skin->m_hbmCloseButton, m_rcCloseButton, frameFor(m_rcCloseButton));
    DrawButtonFrame(dc, skin->m_hbmMinButton, m_rcMinButton, frameFor(m_rcMinButton));
  }
  const std::pair<HBITMAP, const RECT*> titleButtons[] = {{skin->m_hbmHallButton, &m_rcHallButton},
                                                          {skin->m_hbmSetButton, &m_rcSetButton},
                                                          {skin->m_hbmHelpButton, &m_rcHelpButton},
                                                          {skin->m_hbmExitButton, &m_rcExitButton}};
  for (const auto& [bitmap, rect] : titleButtons) {
    if (bitmap && HasArea(*rect)) DrawButtonFrame(dc, bitmap, *rect, frameFor(*rect));
  }
  if (skin->m_hbmActionButton)
    DrawButtonFrame(dc, skin->m_hbmActionButton, m_rcActionButton, frameFor(m_rcActionButton));
}

void CMainView::OnMouseMove(UINT flags, CPoint point) {
  HDC dc = ::GetDC(GetSafeHwnd());
  DrawTitleButtons(dc, point, 1);
  ::ReleaseDC(GetSafeHwnd(), dc);
  CWnd::OnMouseMove(flags, point);
}

void CMainView::OnLButtonDown(UINT flags, CPoint point) {
  HDC dc = ::GetDC(GetSafeHwnd());
  DrawTitleButtons(dc, point, 2);
  ::ReleaseDC(GetSafeHwnd(), dc);
  const RECT* buttons[] = {&m_rcCloseButton, &m_rcMinButton,  &m_rcHallButton,  &m_rcSetButton,
                           &m_rcHelpButton,  &m_rcExitButton, &m_rcActionButton};
  bool onButton = false;
  for (const RECT* r : buttons) onButton = onButton || Inside(*r, point);
  if (!onButton) {
    // A press on the background drags the whole window.
    if (CMainFrame* frame = GetGameFrame(GetSafeHwnd())) {
      ::SendMessage(frame->GetSafeHwnd(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    }
  }
  CWnd::OnLButtonDown(flags, point);
}

void CMainView::OnLButtonUp(UINT flags, CPoint point) {
  CMainFrame* frame = GetGameFrame(GetSafeHwnd());
  if (frame && Inside(m_rcCloseButton, point)) {
    ::SendMessage(frame->GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    return;
  }
  if (frame && Inside(m_rcMinButton, point)) {
    ::SendMessage(frame->GetSafeHwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return;
  }
  if (Inside(m_rcActionButton, point) && m_pActionManager) {
    RECT screen = m_rcActionButton;
    ::MapWindowPoints(GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&screen), 2);
    const SIZE size = m_pActionManager->GetBoardSize();
    // Above the button, flush with its right edge, for everybody.
    m_pActionManager->ShowActionBoard(screen.right - size.cx, screen.top - size.cy, screen.right, screen.top,
                                      0);
  }
  if (Inside(m_rcHallButton, point)) {
    OnTitleAction(TITLE_HALL);
  } else if (Inside(m_rcSetButton, point)) {
    OnTitleAction(TITLE_SET);
  } else if (Inside(m_rcHelpButton, point)) {
    OnTitleAction(TITLE_HELP);
  } else if (Inside(m_rcExitButton, point)) {
    OnTitleAction(TITLE_EXIT);
  }
  if (CMainFrame* f = GetGameFrame(GetSafeHwnd()))
    ::PostMessage(f->GetSafeHwnd(), WM_NCLBUTTONUP, HTCAPTION, MAKELPARAM(point.x, point.y));
  CWnd::OnLButtonUp(flags, point);
}

void CMainView::OnLButtonDblClk(UINT flags, CPoint point) {
  if (CMainFrame* frame = GetGameFrame(GetSafeHwnd())) {
    ::PostMessage(frame->GetSafeHwnd(), WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(point.x, point.y));
  }
  CWnd::OnLButtonDblClk(flags, point);
}

void CMainView::OnTitleAction(int action) {
  switch (action) {
    case TITLE_HALL:
      if (HWND lobby = ::FindWindow(nullptr, "翠岫游戏世界")) {
        ::ShowWindow(lobby, SW_SHOWMAXIMIZED);
        ::SetForegroundWindow(lobby);
      }
      break;
    case TITLE_SET: {
      CDialogSet dialog(this);
      const CPlayerTimeControl* clock = GetPlayerTimeControl();
      dialog.SetTimeLimits({clock->GetBasicTime(), clock->GetPeriodLength(), clock->GetPeriodCount()});
      if (m_pBoardImp) dialog.SetBoardWindow(m_pBoardImp->GetWindowHandle());
      dialog.DoModal();  // nothing of the view is touched after it: the view may be gone
      break;
    }
    case TITLE_EXIT:
      QuitFromTitle();
      break;
    case TITLE_HELP:
      OpenHelpPage();
      break;
    default:
      break;
  }
}

// The window's own close decisions, without the closing-flag test: the quit dialog comes modeless,
// and a leave that was sent ends in CloseGame.
void CMainView::QuitFromTitle() {
  CMainFrame* frame = GetGameFrame(GetSafeHwnd());
  if (!frame) return;
  if (frame->NegotiateLeaving(false)) frame->CloseGame();
}

void CMainView::OpenHelpPage() {
  // The help address is a fixed field filled by the lobby: it is opened only as an http or https
  // address, handed to the browser as one argument.
  const CString url = FixedToString(g_szHelpUrl);
  const auto started = reinterpret_cast<std::intptr_t>(
      ::ShellExecute(GetSafeHwnd(), "open", "IExplore.exe", url, nullptr, SW_SHOWNORMAL));
  // A browser that cannot be started is said, not passed over.
  if (started <= 32 && IsWebAddress(url.GetString())) {
    CString text;
    text.Format("无法启动浏览器打开帮助页面：\n%s\n(需要 xdg-open 和一个浏览器)", url.GetString());
    MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
  }
}
