/*
 * Runs the game window from creation to destruction and cuts it to the skin's shape. The
 * constructor makes a link without a socket; OnCreateClient replaces it with one that owns the
 * conversation over the new socket, and OnCreate carries the listeners across. Leaving takes two
 * passes through OnClose: the first negotiates and lets CloseGame set the closing flag and post
 * WM_CLOSE, the second sees the flag and really closes. OnDestroy then flushes the socket before
 * the window goes.
 */
#include "net/MainFrame.h"

#include <algorithm>
#include <utility>

#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "net/LinkDialogs.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Document.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/MessageBox.h"
#include "table/PlayerManager.h"
#include "table/ProtocolSettings.h"
#include "wire/ProtocolValues.h"

namespace {

// These function-local statics outlive the frames. OnCreateClient reads the transport and OnCreate
// the view factory, so both must be installed before the window is made; the metrics source is
// asked anew at each use.
CMainFrame::MainViewFactory& ViewFactory() {
  static CMainFrame::MainViewFactory factory;
  return factory;
}

std::shared_ptr<sock::Transport>& Transport() {
  static std::shared_ptr<sock::Transport> transport;
  return transport;
}

std::function<CMainFrame::Metrics()>& MetricsSource() {
  static std::function<CMainFrame::Metrics()> source;
  return source;
}

// The skin manager's figures, unless a test installed its own.
CMainFrame::Metrics CurrentMetrics() {
  if (MetricsSource()) return MetricsSource()();
  const CSkinManager* skin = GetSkinManager();
  return CMainFrame::Metrics{skin->m_nViewTop, skin->m_szRectangle, skin->m_szSize};
}

}  // namespace

void CMainFrame::SetMetricsSource(std::function<Metrics()> source) { MetricsSource() = std::move(source); }

void CMainFrame::SetMainViewFactory(MainViewFactory factory) { ViewFactory() = std::move(factory); }
void CMainFrame::SetTransportForTesting(std::shared_ptr<sock::Transport> transport) {
  Transport() = std::move(transport);
}

CMainFrame::CMainFrame() {
  // The link exists from the start, so that listeners may register before the window is made.
  m_pLink = std::make_unique<CServerLink>(*this, nullptr);
}

CMainFrame::~CMainFrame() {
  // The link holds a raw pointer to the socket, and the socket was built on the loop, so users go
  // before what they use.
  m_pLink.reset();
  m_pGameSock.reset();
  m_pSockLoop.reset();
}

CMainFrame* GetMainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

CMainFrame* GetGameFrame(HWND hwnd) {
  if (CMainFrame* frame = GetMainFrame()) return frame;
  if (!hwnd) return nullptr;
  return dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(::GetAncestor(hwnd, GA_ROOT)));
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~FWS_ADDTOTITLE;
  if (g_bShowOnTop) cs.dwExStyle |= WS_EX_TOPMOST;
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // Cleared after the base call, since the base class may set such bits itself.
  cs.style &= ~WS_BORDER;
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  // The socket control instead of a view.
  if (context) m_pFrameDocument = context->m_pCurrentDoc;
  // Must come before the new CServerLink below, whose constructor copies the start values into the
  // link counters.
  LoadProtocolValues();
  m_SockSite.CreateEx(0, nullptr, "GamePexSock", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                      IDC_GAMESOCK);
  m_pSockLoop = std::make_unique<sock::UiSockLoop>();
  auto transport = Transport() ? Transport() : std::make_shared<sock::TcpTransport>();
  m_pGameSock = std::make_unique<CGameSock>(*m_pSockLoop, transport, this);
  // The new link is built and registered as link host before the assignment deletes the old one.
  // The old link's listener list goes with it.
  m_pLink = std::make_unique<CServerLink>(*this, m_pGameSock.get());
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  // Listeners added before the window was made move to the link that owns the socket.
  const std::vector<HWND> early = m_pLink ? m_pLink->GetListeners() : std::vector<HWND>{};
  // The base call leads to OnCreateClient, which replaces m_pLink; that is why the list was copied
  // beforehand.
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  for (HWND listener : early) {
    const auto& now = m_pLink->GetListeners();
    // A window that registered with the new link during creation is not added twice, or it would
    // receive each message twice.
    if (std::find(now.begin(), now.end(), listener) == now.end()) m_pLink->AddListener(listener);
  }
  // Made last, when the link already has its socket. Without a factory m_pMainView stays null and
  // OnSize does no layout.
  if (ViewFactory()) m_pMainView = ViewFactory()(this, IDC_MAINVIEW);
  return 0;
}

void CMainFrame::OnClose() {
  if (IsClosing()) {
    CFrameWnd::OnClose();
    return;
  }
  // Negotiating can open modal boxes, and their message loop may destroy this frame. The guard is
  // tested before CloseGame touches a member.
  CWndGuard alive(this);
  if (!NegotiateLeaving(true) || !alive) return;
  // The close comes back through the queue, behind what leaving sent (in local mode the own
  // windows receive it before they go).
  CloseGame();
}

bool CMainFrame::NegotiateLeaving(bool modalDialog) {
  CPlayerManager* players = GetPlayerManager();
  auto sendQuit = [players] {
    QuitBody quit;
    quit.m_nUserId = 0;
    quit.m_nSeat = players->GetMySeat();
    quit.m_nReason = 0;
    SendBody(TYPE_QUIT, quit);
  };
  // Tested before the watcher and running-game cases, so with the opponent offline a running game
  // is left through this box and not through the quit dialog.
  if (g_bOpponentOffline) {
    CWndGuard alive(this);
    const int answer = ::MessageBox(m_hWnd, "对方断线了，您确定不再等待一会了么？", "中国象棋-翠岫游戏",
                                    MB_OKCANCEL | MB_ICONQUESTION);
    if (answer != IDOK || !alive) return false;
    sendQuit();
    return true;
  }
  if (g_nMyStatus == 5) {
    // A watcher only leaves the table; without a record of the local user there is nobody to name.
    if (const PersonRecord* me = players->GetMe()) {
      UserLeaveBody leave;
      leave.m_nUserId = me->id;
      leave.m_nSeat = me->seatno;
      leave.m_nWatchNo = me->watchno;
      SendBody(TYPE_USERLEAVE, leave);
    }
    return true;
  }
  // A game in local mode or in the middle of a reconnect falls through to the plain quit below.
  if (g_nGameState == 2 && g_bReconnecting == 0 && g_nLocalMode != 1) {
    // A running online game is left only through the quit dialog, whose choices send and close.
    if (GetLinkDialogs().quitRequest) GetLinkDialogs().quitRequest(modalDialog);
    return false;
  }
  sendQuit();
  return true;
}

void CMainFrame::OnDestroy() {
  // What leaving sent reaches the server before the socket goes with the window.
  if (m_pGameSock) m_pGameSock->FlushPending(kLeaveFlushMs);
  CFrameWnd::OnDestroy();
  // The pointer is cleared before the document closes, so it cannot be used again. A document that
  // still has views, or does not delete itself, is left alone.
  CDocument* doc = std::exchange(m_pFrameDocument, nullptr);
  if (doc && doc->m_bAutoDelete && doc->GetViews().empty()) doc->OnCloseDocument();
}

// The requested show command is ignored. Maximised means the skin's size here, not the screen's,
// because OnGetMinMaxInfo supplies that size when the skin has one.
void CMainFrame::ActivateFrame(int) { CFrameWnd::ActivateFrame(SW_SHOWMAXIMIZED); }

void CMainFrame::OnTimer(UINT_PTR id) {
  if (!m_pLink->OnTimer(static_cast<UINT>(id))) CFrameWnd::OnTimer(id);
}

void CMainFrame::CloseGame() {
  // Set before the post: OnClose takes the flag as leave to close, and the link drops data that
  // arrives in the meantime.
  m_pLink->SetClosing(true);
  CWnd* main = AfxGetMainWnd();
  (main ? main : this)->PostMessage(WM_CLOSE);
}

bool CMainFrame::PostGameMessage(HWND listener, CMessageRev* envelope) {
  // On success one share of the envelope passes to the listener, which must release it. On false
  // the caller still holds that share.
  return ::PostMessage(listener, WM_GAMEMESSAGE, reinterpret_cast<WPARAM>(envelope), 0) != FALSE;
}

void CMainFrame::ShowMessageBox(const char* text, const char* caption) {
  MessageBox(text, caption, caption ? MB_OK | MB_ICONINFORMATION : MB_OK);
}

bool CMainFrame::AskYesNo(const char* text) { return MessageBox(text, nullptr, MB_YESNO) == IDYES; }

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  CFrameWnd::OnSize(type, cx, cy);
  // Sizes also arrive during creation, before the view exists.
  if (!m_pMainView || !m_pMainView->m_hWnd) return;
  const Metrics m = CurrentMetrics();
  m_pMainView->MoveWindow(0, m.viewTop, cx, cy - m.viewTop);
  CRect frameRect, viewRect;
  GetWindowRect(&frameRect);
  m_pMainView->GetWindowRect(&viewRect);
  // The view's top measured from the top of the whole window, since a window region uses window
  // coordinates and not client ones.
  const int d = viewRect.top - frameRect.top;
  // Keeps the client area and cuts off the caption. With viewTop 30, d 55 and cy 600 the region
  // runs from y 25 to y 625, which is 600 high. The system owns the region after this call, so it
  // is not deleted here.
  SetWindowRgn(::CreateRoundRectRgn(0, d - m.viewTop, cx, cy - m.viewTop + d, m.corner.cx, m.corner.cy),
               TRUE);
}

void CMainFrame::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
  CFrameWnd::OnNcCalcSize(calcValidRects, params);
  // Without calcValidRects the parameter is a single rectangle, not this structure, so the base
  // result stands.
  if (!calcValidRects || !params) return;
  RECT& r = params->rgrc[0];
  const RECT before = r;
  // Gives the side and bottom frame back to the client area, so no border shows there.
  r.left -= ::GetSystemMetrics(SM_CYFRAME);
  r.right += ::GetSystemMetrics(SM_CYFRAME);
  r.bottom += ::GetSystemMetrics(SM_CXFRAME);
  // A window as wide as the screen would now stick out on both sides: with a frame of 4 on a 1920
  // screen, 0 to 1920 became -4 to 1924. It goes back to 0 and 1920, and the bottom is restored
  // too.
  if (r.right > ::GetSystemMetrics(SM_CXSCREEN) && r.left < 0) {
    r.left = 0;
    r.right = before.right;
    r.bottom = before.bottom;
  }
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
  const Metrics m = CurrentMetrics();
  if (info && m.window.cx > 0 && m.window.cy > 0) {
    const int h =
        ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYBORDER) + ::GetSystemMetrics(SM_CYCAPTION);
    // Minimum and maximum are equal, so the user cannot resize the window. With a skin of 1024 by
    // 768 and h 24 the size is 1023 by 792, placed at y -24, which leaves 768 rows on the screen
    // below the hidden caption.
    const POINT size{m.window.cx - 1, m.window.cy + h};
    info->ptMaxSize = size;
    info->ptMaxPosition = POINT{0, -h};
    info->ptMinTrackSize = size;
    info->ptMaxTrackSize = size;
  }
  CFrameWnd::OnGetMinMaxInfo(info);
}
