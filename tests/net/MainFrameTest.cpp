// The game window against the fake game server over loopback TCP, on the user-interface loop with
// the virtual clock of the test driver.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "net/LinkDialogs.h"
#include "net/MainFrame.h"
#include "net/TableNotice.h"
#include "table/PlayerManager.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/UiDriver.h"
#include "wire/ProtocolValues.h"

namespace {

// A listener window: notes each message type and releases the envelope once, as every listener does.
class CListenerWnd : public CWnd {
 public:
  std::vector<WORD> types;
  std::vector<testsupport::Bytes> bodies;

 protected:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != WM_GAMEMESSAGE) return CWnd::OnMessage(message, wParam, lParam, result);
    auto* envelope = reinterpret_cast<CMessageRev*>(wParam);
    types.push_back(envelope->GetType());
    const BYTE* body = envelope->GetBody();
    bodies.emplace_back(body, body + (body ? envelope->GetLength() : 0));
    envelope->Release();
    *result = 0;
    return TRUE;
  }
};

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProtocolValues(DefaultProtocolValues());
    ResetGlobalValues();
    g_nLocalMode = 0;
    g_nSeatCount = 2;
    g_nDeskNo = 3;
    g_strGameServerIp = "127.0.0.1";
    g_nGameServerPort = server.Port();
    for (auto [id, seat] : {std::pair{501u, SHORT(0)}, std::pair{502u, SHORT(1)}}) {
      UserInfoBody u;
      u.id = id, u.status = 4, u.seatno = seat;
      std::strcpy(u.username, id == 501 ? "me" : "you");
      GetPlayerManager()->AddPerson(&u);
      server.AddUser(u);
    }
    GetPlayerManager()->SetMyId(501);
    listener.CreateEx(0, nullptr, "listener", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    frame = new CMainFrame();  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "tavelo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
    frame->AddListener(listener.m_hWnd);
    m_frameHwnd = frame->m_hWnd;
  }
  void TearDown() override {
    if (::IsWindow(frameHwnd())) ::DestroyWindow(frameHwnd());
    listener.DestroyWindow();
    ui.PumpUntilIdle();
    DestroyCommunicationLayer();
    DestroyPlayerManager();
    ResetGlobalValues();
    EXPECT_EQ(CMessageRev::LiveCount(), 0);
  }
  // The frame's window; the object is gone once the window is.
  HWND frameHwnd() const { return m_frameHwnd; }
  HWND m_frameHwnd = nullptr;
  int Seen(WORD type) const {
    return static_cast<int>(std::count(listener.types.begin(), listener.types.end(), type));
  }

  UiDriver ui;
  sock::UiSockLoop serverLoop;
  testsupport::FakeGameServer server{serverLoop};
  CListenerWnd listener;
  CMainFrame* frame = nullptr;
};

TEST_F(MainFrameTest, LogsInKeepsTheLinkAliveAndPlaysMovesBothWays) {
  EXPECT_NE(ui.FindByText("GamePexSock"), nullptr);
  frame->ConnectServer();
  ASSERT_TRUE(ui.PumpUntil([&] { return Seen(TYPE_JOINRESULT) == 1; }));
  EXPECT_EQ(Seen(TYPE_SEQUENCE), 1);
  EXPECT_EQ(Seen(TYPE_USERLIST), 1);
  EXPECT_EQ(g_bSequenced, 1);
  testsupport::FakeGameServer::Session* session = server.SessionOf(501);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->login.m_nDeskNo, 3);
  EXPECT_EQ(server.FramesOfType(TYPE_HEARTBEAT), 1);  // the one sent on the sequence

  // 30 s later the heartbeat falls due; the server's moves keep the link watchdog quiet.
  ui.Advance(29000);
  EXPECT_EQ(server.FramesOfType(TYPE_HEARTBEAT), 1);
  ui.Advance(1000);
  ASSERT_TRUE(ui.PumpUntil([&] { return server.FramesOfType(TYPE_HEARTBEAT) == 2; }));

  server.SetRelay(true);
  MoveRecord mine;
  mine.m_nKind = 2, mine.m_nFrom = mine.m_nTo = 1010, mine.m_nRound = 1;
  MessageHeader h(TYPE_MOVE, MoveRecord::Size());
  GetCommunicationLayer()->SendMsg(&h, &mine);
  MoveRecord theirs;
  theirs.m_nKind = 2, theirs.m_nColor = 1, theirs.m_nFrom = theirs.m_nTo = 909, theirs.m_nRound = 1;
  server.Send(*session, TYPE_MOVE, theirs);
  ASSERT_TRUE(ui.PumpUntil([&] { return Seen(TYPE_MOVE) == 2; }));
  EXPECT_TRUE(server.Errors().empty()) << server.Errors()[0];
  EXPECT_EQ(session->reader.Frames().back().type, TYPE_MOVE);
  EXPECT_TRUE(ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/mainframe.png"));
}

TEST_F(MainFrameTest, LocalModeLoopsMessagesBackToEveryListenerWindow) {
  g_nLocalMode = 1;
  CListenerWnd second;
  second.CreateEx(0, nullptr, "second", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
  frame->AddListener(second.m_hWnd);
  frame->ConnectServer();  // nothing: no server in local mode
  MoveRecord move;
  move.m_nKind = 2, move.m_nFrom = move.m_nTo = 0x01020304, move.m_nRound = 7;
  MessageHeader h(TYPE_MOVE, MoveRecord::Size());
  GetCommunicationLayer()->SendMsg(&h, &move);
  ui.PumpUntilIdle();
  ASSERT_EQ(listener.types, std::vector<WORD>{TYPE_MOVE});
  ASSERT_EQ(second.types, std::vector<WORD>{TYPE_MOVE});
  // The body arrives in network order, as from a server; both releases freed the one envelope.
  ASSERT_EQ(second.bodies[0].size(), 20u);
  EXPECT_EQ(second.bodies[0][8], 0x01);
  EXPECT_EQ(second.bodies[0][11], 0x04);
  EXPECT_EQ(CMessageRev::LiveCount(), 0);
  EXPECT_EQ(server.Sessions().size(), 0u);
  second.DestroyWindow();
}

TEST_F(MainFrameTest, ALostServerIsReconnectedAfter45SecondsAndGivenUpAfterTheSecondExpiry) {
  std::vector<std::string> notices;
  SetTableNoticeSink([&](const char* text) { notices.push_back(text); });
  frame->ConnectServer();
  ASSERT_TRUE(ui.PumpUntil([&] { return Seen(TYPE_JOINRESULT) == 1; }));
  // The server goes away: nothing arrives any more and a new connection is refused.
  int deadPort;
  {
    testsupport::LoopListener gone(serverLoop, [](int) {});
    deadPort = gone.Port();
  }
  g_nGameServerPort = deadPort;
  ui.Advance(44999);
  EXPECT_TRUE(notices.empty());
  ui.Advance(1);
  ASSERT_TRUE(ui.PumpUntil([&] { return notices.size() == 2; }));
  EXPECT_EQ(notices[0], "正在断线重连，请稍后……");
  EXPECT_EQ(notices[1], "没能成功连上游戏服务器！！");
  // The retry 5 s later is the second expiry: the save question, then the window closes.
  ui.AnswerMessageBox("您要保存棋局么", IDNO);
  ui.Advance(5000);
  ASSERT_TRUE(ui.PumpUntil([&] { return !::IsWindow(frameHwnd()); }));
  frame = nullptr;
  EXPECT_EQ(g_nGameState, 3);
  EXPECT_EQ(ui.PendingAnswers(), 0u);
  SetTableNoticeSink(nullptr);
}

}  // namespace

namespace {

TEST(MainFrameGeometryTest, SkinSizeMaximisedCaptionAboveTheScreenAndTheFrameEdges) {
  UiDriver ui;
  CMainFrame::SetMetricsSource([] { return CMainFrame::Metrics{0, SIZE{12, 12}, SIZE{1000, 700}}; });
  CWnd* view = nullptr;
  CMainFrame::SetMainViewFactory([&view](CMainFrame* frame, UINT id) {
    view = new CWnd();
    view->CreateEx(0, nullptr, "view", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                   CRect(0, 0, 0, 0), frame, id);
    return view;
  });
  auto* frame = new CMainFrame();
  ASSERT_TRUE(frame->Create(nullptr, "tavelo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
  const HWND hwnd = frame->m_hWnd;
  const int h = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION);
  MINMAXINFO mmi{};
  ::SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMaxSize.x, 999);
  EXPECT_EQ(mmi.ptMaxSize.y, 700 + h);
  EXPECT_EQ(mmi.ptMaxPosition.x, 0);
  EXPECT_EQ(mmi.ptMaxPosition.y, -h);
  EXPECT_EQ(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);

  // The client area widens over the side and bottom edges; the top edge stays below the caption,
  // which an overlapped window keeps even without WS_BORDER.
  const int frameX = GetSystemMetrics(SM_CXFRAME), frameY = GetSystemMetrics(SM_CYFRAME);
  NCCALCSIZE_PARAMS p{};
  p.rgrc[0] = RECT{100, 100, 500, 400};
  ::SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
  EXPECT_EQ(p.rgrc[0].left, 100 + frameX - frameY);
  EXPECT_EQ(p.rgrc[0].right, 500 - frameX + frameY);
  EXPECT_EQ(p.rgrc[0].top, 100 + frameY + GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(p.rgrc[0].bottom, 400);
  p.rgrc[0] = RECT{-frameX, -h, GetSystemMetrics(SM_CXSCREEN) + frameX, 700};
  ::SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
  EXPECT_EQ(p.rgrc[0].left, 0);
  EXPECT_EQ(p.rgrc[0].right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(p.rgrc[0].bottom, 700 - frameX);

  frame->ActivateFrame();
  ui.PumpUntilIdle();
  EXPECT_TRUE(::IsZoomed(hwnd));
  CRect client, viewRect;
  frame->GetClientRect(&client);
  ASSERT_NE(view, nullptr);
  view->GetClientRect(&viewRect);
  EXPECT_EQ(viewRect.Width(), client.Width());
  EXPECT_EQ(viewRect.Height(), client.Height());
  EXPECT_TRUE(ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/mainframe-maximised.png"));
  ::DestroyWindow(hwnd);
  ui.PumpUntilIdle();
  delete view;
  CMainFrame::SetMainViewFactory(nullptr);
  CMainFrame::SetMetricsSource(nullptr);
  DestroyCommunicationLayer();
}

}  // namespace

// Every way of closing the window decides how to leave: the decision by opponent state, role, game
// state and link, with what reaches the server. The frame that leaving sends is written before the
// socket closes.
struct LeaveCase {
  const char* name;
  BYTE opponentOffline;
  SHORT myStatus;
  SHORT gameState;
  BYTE reconnecting;
  int boxAnswer;    // the answer to "对方断线了…", 0 when no box comes
  WORD sent;        // the one leaving message, 0 for none
  bool closes;
  int quitDialogs;  // the modal quit dialog opened
};

class LeavingTest : public MainFrameTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTest, ClosingNegotiatesLeavingAndTheLeavingFrameReachesTheServer) {
  const LeaveCase& c = GetParam();
  int modalDialogs = 0;
  GetLinkDialogs().quitRequest = [&](bool modal) { modalDialogs += modal ? 1 : 0; };
  frame->ConnectServer();
  ASSERT_TRUE(ui.PumpUntil([&] { return Seen(TYPE_JOINRESULT) == 1; }));
  g_bOpponentOffline = c.opponentOffline;
  g_nMyStatus = c.myStatus;
  g_nGameState = c.gameState;
  g_bReconnecting = c.reconnecting;
  if (c.boxAnswer) ui.AnswerMessageBox("对方断线了", c.boxAnswer);
  // The close button's SC_CLOSE; WM_CLOSE from the screen takes the same way.
  ::SendMessage(frameHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  ui.PumpUntilIdle();
  EXPECT_EQ(::IsWindow(frameHwnd()) == FALSE, c.closes);
  EXPECT_EQ(modalDialogs, c.quitDialogs);
  if (c.sent)
    EXPECT_TRUE(ui.PumpUntil([&] { return server.FramesOfType(c.sent) == 1; }));
  else
    ui.PumpUntil([] { return false; }, 100);
  EXPECT_EQ(server.FramesOfType(TYPE_QUIT) + server.FramesOfType(TYPE_USERLEAVE), c.sent ? 1 : 0);
  GetLinkDialogs().quitRequest = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Decisions, LeavingTest,
    testing::Values(LeaveCase{"OpponentOfflineCancel", 1, 4, 2, 0, IDCANCEL, 0, false, 0},
                    LeaveCase{"OpponentOfflineOk", 1, 4, 2, 0, IDOK, TYPE_QUIT, true, 0},
                    LeaveCase{"Watcher", 0, 5, 2, 0, 0, TYPE_USERLEAVE, true, 0},
                    LeaveCase{"RunningOnlineGame", 0, 4, 2, 0, 0, 0, false, 1},
                    LeaveCase{"RunningGameLinkBeingRebuilt", 0, 4, 2, 1, 0, TYPE_QUIT, true, 0},
                    LeaveCase{"NoGameRunning", 0, 4, 0, 0, 0, TYPE_QUIT, true, 0}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(MainFrameTest, OnceCloseGameHasRunTheCloseAsksNothingAndSendsNothingMore) {
  frame->ConnectServer();
  ASSERT_TRUE(ui.PumpUntil([&] { return Seen(TYPE_JOINRESULT) == 1; }));
  g_bOpponentOffline = 1;
  frame->CloseGame();
  ui.PumpUntilIdle();
  EXPECT_FALSE(::IsWindow(frameHwnd()));
  ui.PumpUntil([] { return false; }, 100);
  EXPECT_EQ(server.FramesOfType(TYPE_QUIT), 0);
}
