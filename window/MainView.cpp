/*
 * Builds the game window's contents, places them from the skin's rectangles and drives the clock
 * display. The main frame's factory creates the view, and OnCreate then reads the seats, makes the
 * managers and creates the child panes, which get their size later in OnSize. The managers call
 * back through a listener that forwards to the view. Seats, turn and clock values live in
 * process-wide objects shared with the message handling, so the view reads them afresh on each
 * timer tick. Teardown runs in the destructor, in an order that follows the pointers the parts
 * hold to each other.
 */
#include "window/MainView.h"

#include "dialogs/DialogHooks.h"
#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "net/LinkDialogs.h"
#include "net/MainFrame.h"
#include "platform/base/Debug.h"
#include "platform/base/FixedString.h"
#include "records/ResumeManager.h"
#include "shows/ActionManager.h"
#include "shows/ActionMessage.h"
#include "shows/AvactManager.h"
#include "shows/BaseTool.h"
#include "social/BaseChatView.h"
#include "social/BaseGameinfoView.h"
#include "table/PlayerManager.h"
#include "table/Settings.h"
#include "window/BoardImp.h"
#include "window/ButtonBoardImp.h"
#include "window/MainViewSupport.h"
#include "window/PlayerPanelClock.h"
#include "window/PlayerTimeControl.h"

using main_view_detail::Shifted;

// The listener does not own m_pView and does not test it, so the view must outlive it; the view's
// destructor drops both managers before the listener they call.
RECT CTaveloActionListion::GetAvatarRect(std::uint32_t userId) { return m_pView->GetAvatarRect(userId); }
RECT CTaveloActionListion::GetUserRect(std::uint32_t userId) { return m_pView->GetUserRect(userId); }
void CTaveloActionListion::ShowActionBoard(int screenX, int screenY, std::uint32_t userId) {
  m_pView->ShowActionBoard(screenX, screenY, userId);
}
void CTaveloActionListion::SendAction(ActionMessage* action) { m_pView->SendAction(action); }

// Registration only stores callbacks. The clock values and the room id are fetched when a callback
// runs, so later changes to them are picked up.
void CMainView::RegisterWithMainFrame(std::function<SHORT()> roomId) {
  // The link saves the game through the record manager when it gives up or the game ends.
  GetLinkDialogs().saveGame = [](int mode) { CResumeManager().SaveGame(static_cast<SHORT>(mode)); };
  // Records take the time limits from the clock control.
  GetRecordHooks().clock = [](SHORT& basic, SHORT& spare, SHORT& periodLength, SHORT& periodCount) {
    const CPlayerTimeControl* clock = GetPlayerTimeControl();
    basic = static_cast<SHORT>(clock->GetBasicTime());
    spare = clock->GetSpareSetting();
    periodLength = static_cast<SHORT>(clock->GetPeriodLength());
    periodCount = clock->GetPeriodCount();
  };
  InstallLinkDialogs();
  CMainFrame::SetMainViewFactory([roomId = std::move(roomId)](CMainFrame* frame, UINT id) -> CWnd* {
    auto* view = new CMainView;
    // Set before Create, because OnCreate already builds the web address from it; an empty roomId
    // function gives 0.
    view->m_nRoomId = roomId ? roomId() : 0;
    RECT client{};
    frame->GetClientRect(&client);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, client,
                      frame, id)) {
      // m_bAutoDelete is still false here, so PostNcDestroy leaves the object alone and this is
      // its only delete.
      delete view;
      return nullptr;
    }
    // From here on the window owns the view; setting this before Create could delete the view
    // twice when creation fails.
    view->m_bAutoDelete = true;
    return view;
  });
}

// Nothing may touch the object after this delete. A view made without the factory keeps the flag
// false and stays with its creator.
void CMainView::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

CMainView::CMainView() {
  // Outside local mode both seats stay -1 until OnCreate reads the player table, which can also
  // replace these two values.
  if (g_nLocalMode == 1) {
    m_nBottomSeat = 0;
    m_nTopSeat = 1;
  }
}

CMainView::~CMainView() {
  if (m_WebView.GetSafeHwnd()) m_WebView.DestroyWindow();
  m_imgColor0.Release();
  m_imgColor1.Release();
  if (m_Font) ::DeleteObject(m_Font);
  // The view owns what it made. The managers go before the panes and adapters whose windows they
  // may still name; the board adapter last, since its destructor ends the game's process-wide
  // objects.
  m_pActionManager.reset();
  // Goes after the action manager, which was given a pointer to it; the listener and the base tool
  // follow because both managers were given those.
  m_pAvactManager.reset();
  m_pListener.reset();
  // The global is cleared only while it still names this view's tool, so a pointer set by another
  // owner survives.
  if (g_pBaseTool == m_pBaseTool.get()) g_pBaseTool = nullptr;
  m_pBaseTool.reset();
  m_pInfoView.reset();
  m_pChatView.reset();
  m_pButtonBoardImp.reset();
  m_pBoardImp.reset();
}

// The steps depend on each other: the listener must exist before CreateShows hands it to the
// managers, and the web pane before NavigateWebView. Returning -1 makes the window creation fail.
int CMainView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  LoadSettings();
  TakeSeatsFromPlayerTable();
  m_pListener = std::make_unique<CTaveloActionListion>(this);
  CreateShows();
  m_Font = ::CreateFont(12, 6, 0, 0, 500, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "宋体");
  CopyButtonRects();
  CSkinManager* skin = GetSkinManager();
  m_imgColor0.LoadFromFile(skin->m_strColor0File);
  m_imgColor1.LoadFromFile(skin->m_strColor1File);
  // The view joins the frame's listeners before the board and button windows do; work that needs
  // their handling finished is posted back as WM_REFRESHPANELS.
  if (CMainFrame* frame = GetGameFrame(GetSafeHwnd())) frame->AddListener(GetSafeHwnd());
  CreateRoomElements();
  NavigateWebView();
  return 0;
}

// Every record not in the local user's seat goes to the top panel, so with several such records
// the last one visited wins. Entries without a record are skipped and leave the panel values as
// they were.
void CMainView::TakeSeatsFromPlayerTable() {
  CPlayerManager* players = GetPlayerManager();
  const SHORT mySeat = players->GetMySeat();
  for (const auto& [seat, record] : players->Players()) {
    if (!record) continue;
    if (seat == mySeat) {
      m_nBottomSeat = seat;
      m_nBottomId = record->id;
    } else {
      m_nTopSeat = seat;
      m_nTopId = record->id;
    }
  }
}

void CMainView::CreateShows() {
  CPlayerManager* players = GetPlayerManager();
  m_pBaseTool = std::make_unique<CBaseTool>();
  // Published before the managers are made; the destructor withdraws it again.
  g_pBaseTool = m_pBaseTool.get();
  // The seated players only: a watcher of an empty seat is no seat's player, and the person list may
  // free a watcher's record.
  for (SHORT seat : {SHORT(0), SHORT(1)}) {
    auto it = players->Players().find(seat);
    if (it != players->Players().end()) m_pBaseTool->AddPerson(it->second);
  }
  m_pBaseTool->setMySelf(players->GetMe());
  // The avatar manager comes first because the action manager takes a pointer to it.
  m_pAvactManager = std::make_unique<CAvactManager>(this, m_pListener.get(), m_pBaseTool.get());
  m_pAvactManager->LoadConfig();
  m_pActionManager =
      std::make_unique<CActionManager>(this, m_pListener.get(), m_pBaseTool.get(), m_pAvactManager.get());
  m_pActionManager->LoadConfig();
}

// Drawing and hit testing both use these copies, so they agree with each other. They are taken
// once at creation and do not follow a later change of the skin's rectangles.
void CMainView::CopyButtonRects() {
  CSkinManager* skin = GetSkinManager();
  m_rcHallButton = Shifted(skin->m_rcHallButton);
  m_rcSetButton = Shifted(skin->m_rcSetButton);
  m_rcHelpButton = Shifted(skin->m_rcHelpButton);
  m_rcExitButton = Shifted(skin->m_rcExitButton);
  m_rcActionButton = Shifted(skin->m_rcActionButtonRect);
  // The close and minimise buttons move by the view's left offset only, unlike the others, which
  // Shifted also moves by the top offset.
  m_rcCloseButton = ShiftByView(skin->m_rcSysBtnExit, skin->m_nViewLeft, 0);
  m_rcMinButton = ShiftByView(skin->m_rcSysBtnMin, skin->m_nViewLeft, 0);
}

// Every pane starts with an empty rectangle and gets its place in OnSize. A missing frame only
// skips the listener registration; the panes are still made.
void CMainView::CreateRoomElements() {
  CMainFrame* frame = GetGameFrame(GetSafeHwnd());
  const CRect empty(0, 0, 0, 0);

  m_pBoardImp = std::make_unique<CGoBoardImp>();
  // The host window is made first through the base class's Create, named explicitly because the
  // adapter has a Create of its own. That second Create then sets up the board inside it, after
  // which the handle can be registered.
  m_pBoardImp->CWnd::Create(nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, empty, this,
                            IDC_BOARDHOST);
  m_pBoardImp->Create(this, this);
  if (HWND board = m_pBoardImp->GetWindowHandle(); board && frame) frame->AddListener(board);

  m_pButtonBoardImp = std::make_unique<CButtonBoardImp>();
  m_pButtonBoardImp->CWnd::Create(nullptr, nullptr, WS_CHILD, empty, this, IDC_BUTTONBOARDHOST);
  m_pButtonBoardImp->Create(this, this);
  if (HWND buttons = m_pButtonBoardImp->GetWindowHandle(); buttons && frame) frame->AddListener(buttons);

  m_pChatView = std::make_unique<CBaseChatView>();
  m_pChatView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, empty, this, IDC_CHATPANE);
  m_pInfoView = std::make_unique<CBaseGameinfoView>();
  m_pInfoView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, empty, this, IDC_INFOPANE);

  m_WebView.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, empty, this,
                   IDC_WEBVIEW);
}

void CMainView::NavigateWebView() {
  // The base address is a fixed field that the lobby fills: read it with its bound.
  CString url;
  // The cast is needed because Format takes variable arguments. The temporary string lives until
  // the call ends, so its pointer must not be kept. Type 1, subtype 2 and room 3 append
  // "?type=1&subtype=2&roomid=3".
  url.Format("%s?type=%d&subtype=%d&roomid=%d", static_cast<const char*>(FixedToString(g_szGameAdvUrl)),
             g_nGameType, g_nGameSubType, m_nRoomId);
  if (m_WebView.GetSafeHwnd()) m_WebView.Navigate(url);
}

// Positions come from the skin alone, so cx and cy do not scale the layout. Each pane is tested
// first, since a size message may arrive before it exists or after its window is gone.
void CMainView::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  CSkinManager* skin = GetSkinManager();
  // Turns edges into position and size, each cut to 16 bits: left 10 and right 110 give x 10 and
  // width 100.
  auto place16 = [](const RECT& r, auto&& move) {
    move(static_cast<SHORT>(r.left), static_cast<SHORT>(r.top), static_cast<SHORT>(r.right - r.left),
         static_cast<SHORT>(r.bottom - r.top));
  };
  if (m_pBoardImp && ::IsWindow(m_pBoardImp->GetSafeHwnd())) {
    place16(Shifted(skin->m_rcChessBoardRect),
            [&](int x, int y, int w, int h) { m_pBoardImp->MoveTo(x, y, w, h); });
  }
  if (m_pButtonBoardImp && ::IsWindow(m_pButtonBoardImp->GetSafeHwnd())) {
    place16(Shifted(skin->m_rcButtonBoardRect),
            [&](int x, int y, int w, int h) { m_pButtonBoardImp->MoveTo(x, y, w, h); });
  }
  if (m_pChatView && ::IsWindow(m_pChatView->GetSafeHwnd())) {
    place16(Shifted(skin->m_rcChatRect),
            [&](int x, int y, int w, int h) { ::MoveWindow(m_pChatView->GetSafeHwnd(), x, y, w, h, TRUE); });
  }
  if (m_pInfoView && ::IsWindow(m_pInfoView->GetSafeHwnd())) {
    place16(Shifted(skin->m_rcUserListRect), [&](int x, int y, int w, int h) {
      ::SetWindowPos(m_pInfoView->GetSafeHwnd(), nullptr, x, y, w, h, SWP_NOZORDER);
    });
  }
  if (m_pAvactManager) {
    OutputDebugString("m_pAvactManager->PlaceWnd()");
    m_pAvactManager->PlaceWnd();
  }
  if (::IsWindow(m_WebView.GetSafeHwnd())) {
    ::ShowWindow(m_WebView.GetSafeHwnd(), SW_SHOWNORMAL);
    place16(Shifted(skin->m_rcAdv), [&](int x, int y, int w, int h) {
      ::SetWindowPos(m_WebView.GetSafeHwnd(), nullptr, x, y, w, h, SWP_NOZORDER);
    });
  }
}

RECT CMainView::GetUserRect(std::uint32_t userId) {
  CSkinManager* skin = GetSkinManager();
  return Shifted(userId == m_nBottomId ? skin->m_rcBottomShowRect : skin->m_rcTopShowRect);
}

// Without an avatar manager the size is zero, which asks for no growth. This also covers a
// callback arriving while that manager is still being constructed.
RECT CMainView::GetAvatarRect(std::uint32_t userId) {
  const SIZE avatar = m_pAvactManager ? m_pAvactManager->GetOriginSize() : SIZE{0, 0};
  return GrowAvatarRect(GetUserRect(userId), avatar.cx, avatar.cy);
}

// With a board of 200 by 150 and the point (100, 500), the top user's board spans (100, 500) to
// (300, 650) and anyone else's (100, 350) to (300, 500). Without a manager nothing opens.
void CMainView::ShowActionBoard(int screenX, int screenY, std::uint32_t userId) {
  if (!m_pActionManager) return;
  const SIZE size = m_pActionManager->GetBoardSize();
  if (userId == m_nTopId) {
    m_pActionManager->ShowActionBoard(screenX, screenY, screenX + size.cx, screenY + size.cy, userId);
  } else {
    m_pActionManager->ShowActionBoard(screenX, screenY - size.cy, screenX + size.cx, screenY, userId);
  }
}

// A null action is dropped. Outside local mode so is one sent before TYPE_SEQUENCE has set
// m_bActionsAllowed.
void CMainView::SendAction(ActionMessage* action) {
  if (!action || (g_nLocalMode != 1 && !m_bActionsAllowed)) return;
  MessageHeader header;
  header.m_nType = TYPE_ACTION;
  header.m_nLength = ActionMessage::Size();
  GetCommunicationLayer()->SendMsg(&header, action, 1);
}

void CMainView::CheckTimeout() { GetPlayerTimeControl()->CheckTimeout(); }

// Clears the view's own counters only; the shared time control keeps its values and has to be
// reset separately.
void CMainView::ResetClock() {
  m_nMoveCount = 0;
  m_nRecoverMoveCount = 0;
  m_nRecoverUsedTime = 0;
  m_nTopLastRound = m_nBottomLastRound = 0;
  m_nTopUsedSeconds = m_nBottomUsedSeconds = 0;
}

// Left, top and right come from the total-time rectangle. A total of (10, 20, 90, 40) with a round
// bottom of 60 gives (10, 20, 90, 60) before the shift, so a wider round rectangle would not be
// fully covered.
RECT CMainView::ClockArea(bool top) const {
  CSkinManager* skin = GetSkinManager();
  const RECT& total = top ? skin->m_rcTopTotalTimeRect : skin->m_rcBottomTotalTimeRect;
  const RECT& round = top ? skin->m_rcTopPaceNumRect : skin->m_rcBottomPaceNumRect;
  return Shifted(RECT{total.left, total.top, total.right, round.bottom});
}

// Both timers act only in game state 2. The side to move is read once at the start, so one tick
// treats a single side throughout.
void CMainView::OnTimer(UINT_PTR id) {
  CSkinManager* skin = GetSkinManager();
  CPlayerManager* players = GetPlayerManager();
  const bool bottomToMove = players->GetTurnSeat() == players->GetMySeat();
  if (id == IDT_TURNINDICATOR) {
    if (g_nGameState == 2) {
      ++m_nIndicatorStep;
      const RECT& colour = bottomToMove ? skin->m_rcBottomColorRect : skin->m_rcTopColorRect;
      ::InvalidateRect(GetSafeHwnd(), &colour, TRUE);
    } else {
      // The indicator timer keeps running outside play, so the animation starts again from step 0
      // when the state returns to 2.
      m_nIndicatorStep = 0;
    }
    return;
  }
  // IDT_CLOCK, and any other id alike.
  if (g_nGameState != 2) {
    ::KillTimer(GetSafeHwnd(), IDT_CLOCK);
    // The clock timer is gone after this, and a later message has to set it again.
    return;
  }
  // The check runs before the second is added: the first tick after a reset tests 0 and leaves 1.
  CheckTimeout();
  const RECT area = ClockArea(!bottomToMove);
  ::InvalidateRect(GetSafeHwnd(), &area, TRUE);
  const RECT& colour = bottomToMove ? skin->m_rcBottomColorRect : skin->m_rcTopColorRect;
  ::InvalidateRect(GetSafeHwnd(), &colour, TRUE);
  CPlayerTimeControl* clock = GetPlayerTimeControl();
  clock->SetMoveSeconds(static_cast<SHORT>(clock->GetMoveSeconds() + 1));
}

LRESULT CMainView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GAMEMESSAGE:
      // wParam carries the message envelope, which OnGameMessage releases when it is done, so it
      // must not be used afterwards.
      OnGameMessage(reinterpret_cast<CMessageRev*>(wParam));
      return 0;
    case WM_ACTIONCHOSEN:
      // Unlike the envelope above, the action is not freed by this view.
      OnActionChosen(reinterpret_cast<ActionMessage*>(wParam));
      return 0;
    case WM_REFRESHPANELS:
      RefreshPanels();
      return 0;
    case WM_ERASEBKGND:  // the paint covers everything from its off-screen picture
      return 0;
    case WM_COPYDATA:
      return 0;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}
