/*
 * Builds the main view with its frame, skin and seated players for a test, and takes it all down
 * again. SetUp fills the globals, skin and player manager that the windows read, so it comes
 * before Create, which makes the frame, finds its view and registers the recorder as a listener.
 * CreateOnline sets the server address first, then connects and waits for the login. Messages
 * carry reference-counted envelopes, and TearDown ends by checking that none is still alive.
 */
#include "tests/window/MainViewTestFixture.h"

#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "net/MainFrame.h"
#include "platform/base/FixedString.h"
#include "platform/sys/ShellExecute.h"
#include "res/ProgramResources.h"
#include "table/PlayerManager.h"
#include "tests/support/FakeGameServer.h"
#include "window/PlayerTimeControl.h"

namespace mainviewtest {

int RecorderWnd::Count(WORD type) const {
  int n = 0;
  for (const Message& m : messages) n += m.type == type;
  return n;
}

LRESULT RecorderWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_GAMEMESSAGE) return CWnd::WindowProc(message, wParam, lParam);
  auto* envelope = reinterpret_cast<CMessageRev*>(wParam);
  Message m;
  m.type = envelope->GetType();
  // The body is copied before Release, since the envelope may be gone afterwards. A null body
  // leaves the recorded one empty.
  if (envelope->GetBody()) m.body.assign(envelope->GetBody(), envelope->GetBody() + envelope->GetLength());
  messages.push_back(std::move(m));
  envelope->Release();
  return 0;
}

// The simulated screen is 768 high from a width of 1024 upwards and 600 below that, so 800 gives
// 800 x 600.
MainViewFixture::MainViewFixture(int screenWidth)
    : m_nScreenWidth(screenWidth), ui(SIZE{screenWidth, screenWidth >= 1024 ? 768 : 600}) {}

void MainViewFixture::SetUp() {
  // An application object that already exists is kept; otherwise the fixture owns the new one.
  if (!AfxGetApp()) m_app = std::make_unique<CWinApp>("tavelo");
  RegisterProgramResources();
  ResetGlobalValues();
  g_nGameType = GAMETYPE_GO;
  g_nGameSubType = 1;
  g_nSeatCount = 2;
  g_bSound = 0;
  CopyToFixed(g_szGameAdvUrl, "http://adv.example.com/game");
  CopyToFixed(g_szHelpUrl, "http://help.example.com/go.html");
  // The default skin that the build drew, for this screen width.
  delete g_pSkinManager;
  // TearDown leaves this manager in the global, and the next SetUp deletes it before making its
  // own.
  g_pSkinManager = new CSkinManager;
  g_pSkinManager->LoadFrom(CString(TAVELO_SKIN_ROOT "/"), m_nScreenWidth);
  ASSERT_NE(Skin().m_hbmFrameBack, nullptr) << "the default skin is missing";
  AddPerson(501, 0, "黑方");
  AddPerson(502, 1, "白方");
  GetPlayerManager()->SetMyId(501);
  // Web addresses are recorded, never opened, in tests.
  SetWebLauncherForTesting([](const std::string&) { return true; });
}

void MainViewFixture::TearDown() {
  // The test may already have closed the frame, so the handle is checked before it is destroyed.
  if (FrameAlive()) ::DestroyWindow(frameWnd);
  frame = nullptr;
  frameWnd = nullptr;
  view = nullptr;
  if (recorder.m_hWnd) recorder.DestroyWindow();
  ui.PumpUntilIdle();
  if (AfxGetApp()) AfxGetApp()->m_pMainWnd = nullptr;
  DestroyCommunicationLayer();
  DestroyPlayerManager();
  DestroyPlayerTimeControl();
  SetWebLauncherForTesting(nullptr);
  EXPECT_EQ(CMessageRev::LiveCount(), 0) << "an envelope was not released";
}

PersonRecord* MainViewFixture::AddPerson(std::uint32_t id, SHORT seat, const char* nickname, SHORT status) {
  auto* p = new PersonRecord;
  p->id = id;
  CopyToFixed(p->username, (std::string("user") + std::to_string(id)).c_str());
  CopyToFixed(p->nickname, nickname);
  p->status = status;
  p->seatno = seat;
  p->deskno = 1;
  // A watcher (status 5) gets watch number 1, and other statuses get -1.
  p->watchno = status == 5 ? 1 : -1;
  GetPlayerManager()->AddLobbyPerson(p, status == 4);
  return p;
}

void MainViewFixture::Create() {
  CMainView::RegisterWithMainFrame();
  frame = new CMainFrame();  // deletes itself with its window
  AfxGetApp()->m_pMainWnd = frame;
  const SIZE size = Skin().m_szSize;
  ASSERT_TRUE(frame->Create(nullptr, "tavelo", WS_POPUP | WS_VISIBLE | WS_MAXIMIZEBOX,
                            CRect(0, 0, size.cx, size.cy)));
  frameWnd = frame->m_hWnd;
  view = dynamic_cast<CMainView*>(frame->GetMainView());
  ASSERT_NE(view, nullptr);
  // The frame places its view over its whole client area.
  RECT client;
  frame->GetClientRect(&client);
  view->MoveWindow(0, 0, client.right, client.bottom);
  recorder.CreateEx(0, nullptr, "recorder", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
  frame->AddListener(recorder.m_hWnd);
  ui.PumpUntilIdle();
}

void MainViewFixture::CreateOnline(testsupport::FakeGameServer& server) {
  g_nLocalMode = 0;
  g_strGameServerIp = "127.0.0.1";
  g_nGameServerPort = server.Port();
  Create();
  frame->ConnectServer();
  const std::uint32_t me = GetPlayerManager()->GetMyId();
  // Login finishes asynchronously, so messages are pumped until the server has a logged-in session
  // for the local id.
  ASSERT_TRUE(ui.PumpUntil([&] { return server.SessionOf(me) && server.SessionOf(me)->loggedIn; }));
}

void MainViewFixture::Deliver(WORD type, const void* body, DWORD length) {
  auto* envelope = new CMessageRev(type, length, static_cast<const BYTE*>(body));
  // One receiver is counted because only the view gets this envelope. SendMessage returns after
  // the view has handled it, so a test can check the result at once.
  envelope->SetReceiverCount(1);
  view->SendMessage(WM_GAMEMESSAGE, reinterpret_cast<WPARAM>(envelope), 0);
}

CSkinManager& MainViewFixture::Skin() { return *g_pSkinManager; }

RECT MainViewFixture::ChildRect(HWND child) const {
  // The rectangle is read in screen coordinates, then mapped as two points, its top-left and
  // bottom-right corners.
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, view->m_hWnd, reinterpret_cast<LPPOINT>(&r), 2);
  return r;
}

}  // namespace mainviewtest
