// The main view: its children at their skin rectangles, the skinned title buttons, dragging the
// window by its background, the title actions, the panels and the clock tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "looks/ImageHolder.h"
#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "net/MainFrame.h"
#include "platform/base/FixedString.h"
#include "platform/sys/ShellExecute.h"
#include "shows/ActionManager.h"
#include "social/BaseChatView.h"
#include "social/BaseGameinfoView.h"
#include "table/PlayerManager.h"
#include "tests/window/MainViewTestFixture.h"
#include "window/BoardImp.h"
#include "window/ButtonBoardImp.h"
#include "window/PlayerTimeControl.h"
#include "wire/GameBodies.h"
#include "wire/MessageTypes.h"
#include "wire/TableBodies.h"

namespace mainviewtest {
namespace {

// A COLORREF keeps red in its lowest byte, so the outer two bytes are exchanged: RGB(255, 0, 0) is
// 0x0000FF and becomes 0xFF0000. This is the form in which screen pixels are compared below.
std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A pixel of a bitmap as 0xRRGGBB.
std::uint32_t BitmapPixel(HBITMAP bitmap, int x, int y) {
  HDC dc = ::CreateCompatibleDC(nullptr);
  // The bitmap belongs to the skin and can be selected into one device context at a time, so the
  // old object is put back before the context is deleted. Left selected, the bitmap could not be
  // used for the view's own drawing.
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  const COLORREF c = ::GetPixel(dc, x, y);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return Rgb(c);
}

// The parameter is the skin width, handed to the fixture's constructor, so each test of this class
// runs once per skin.
class MainViewLayoutTest : public MainViewFixture, public ::testing::WithParamInterface<int> {
 protected:
  MainViewLayoutTest() : MainViewFixture(GetParam()) {}
};

// The second size, 640 x 480, differs from the skin's own. The expected rectangles stay the same,
// so the layout follows the skin and not the window's size.
TEST_P(MainViewLayoutTest, EveryChildSitsAtItsSkinRectangleAfterAResize) {
  Create();
  for (SIZE size : {SIZE{Skin().m_szSize.cx, Skin().m_szSize.cy}, SIZE{640, 480}}) {
    SCOPED_TRACE(size.cx);
    view->MoveWindow(0, 0, size.cx, size.cy);
    ui.PumpUntilIdle();
    const CSkinManager& skin = Skin();
    // The board keeps the size its grid gives it: 2 x (origin + 9 cells) each way.
    const RECT board = ChildRect(view->GetBoardImp()->GetWindowHandle());
    EXPECT_EQ(board.left, skin.m_rcChessBoardRect.left);
    EXPECT_EQ(board.top, skin.m_rcChessBoardRect.top);
    // The board is 18 cells wide plus the offset on both sides. With an offset of 28 and cells of
    // 27, that is 2 x (28 + 243) = 542.
    EXPECT_EQ(board.right - board.left, 2 * (skin.m_ptChessOffset.x + 9 * skin.m_szPieceIntervalSize.cx));
    EXPECT_EQ(board.bottom - board.top, 2 * (skin.m_ptChessOffset.y + 9 * skin.m_szPieceIntervalSize.cy));
    struct Child {
      const char* name;
      HWND hwnd;
      RECT expected;
    } children[] = {
        {"button board", view->GetButtonBoardImp()->GetWindowHandle(), skin.m_rcButtonBoardRect},
        {"chat pane", view->GetChatView()->m_hWnd, skin.m_rcChatRect},
        {"person list", view->GetInfoView()->m_hWnd, skin.m_rcUserListRect},
        {"web pane", view->GetWebView().m_hWnd, skin.m_rcAdv},
    };
    // These four take the whole skin rectangle, so all four edges are compared, unlike the board,
    // which takes just its corner from the skin.
    for (const Child& c : children) {
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(::IsWindow(c.hwnd));
      EXPECT_TRUE(::IsWindowVisible(c.hwnd));
      const RECT r = ChildRect(c.hwnd);
      EXPECT_EQ(r.left, c.expected.left);
      EXPECT_EQ(r.top, c.expected.top);
      EXPECT_EQ(r.right, c.expected.right);
      EXPECT_EQ(r.bottom, c.expected.bottom);
    }
  }
  // Every child of the view is a listener of the game messages, besides the web pane.
  EXPECT_EQ(frame->GetLink().GetListeners().size(), 6u);  // view, board, buttons, chat, list, recorder
  // The skin width is part of the name, so the runs write mainview1024.png and mainview800.png and
  // do not overwrite each other.
  ui.Screenshot(std::string(TAVELO_SKIN_ROOT) + "/skin/mainview" + std::to_string(GetParam()) + ".png");
}

INSTANTIATE_TEST_SUITE_P(BothSkins, MainViewLayoutTest, ::testing::Values(1024, 800));

class MainViewTest : public MainViewFixture {};

// Seats 0, 1 and 2 are taken by 501, 502 and 503. With 502 as the local user both others could go
// on top; the later one, 503, wins.
TEST_F(MainViewTest, TopPanelIsTheLastOtherPlayerInSeatOrderAndTheLocalUserIsAtTheBottom) {
  // The third person and the changed id have to be in place before Create(), since the view's
  // seats are read right after it.
  AddPerson(503, 2, "第三");
  GetPlayerManager()->SetMyId(502);
  Create();
  EXPECT_EQ(view->m_nBottomSeat, 1);
  EXPECT_EQ(view->m_nBottomId, 502u);
  EXPECT_EQ(view->m_nTopSeat, 2);
  EXPECT_EQ(view->m_nTopId, 503u);
}

// A strip holds its three frames side by side, each as wide as the button: normal from 0, hover
// from w, pressed from 2w. The same point in each frame is compared with what the screen shows in
// that state.
TEST_F(MainViewTest, TitleButtonsShowHoverAndPressedFramesOfTheirStrips) {
  Create();
  const RECT hall = view->m_rcHallButton;
  const int w = hall.right - hall.left;
  HBITMAP strip = Skin().m_hbmHallButton;
  ASSERT_NE(strip, nullptr);
  // A pixel that differs between the three frames of the strip.
  POINT probe{-1, -1};
  // The break below leaves just the row, so this condition also tests probe.x to end the search at
  // the first hit.
  for (int y = 0; y < hall.bottom - hall.top && probe.x < 0; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto f0 = BitmapPixel(strip, x, y), f1 = BitmapPixel(strip, w + x, y),
                 f2 = BitmapPixel(strip, 2 * w + x, y);
      // All three pairs must differ. If two frames had the same colour at this point, showing the
      // wrong one of them would go unnoticed.
      if (f0 != f1 && f1 != f2 && f0 != f2) {
        probe = POINT{x, y};
        break;
      }
    }
  }
  ASSERT_GE(probe.x, 0) << "the hall strip has three distinct frames";
  const POINT at = ViewToScreen(POINT{hall.left + probe.x, hall.top + probe.y});
  // Reads the screen anew at each call, so the same point can be checked after every mouse step.
  auto shown = [&] { return ui.ScreenPixel(at.x, at.y); };
  EXPECT_EQ(shown(), BitmapPixel(strip, probe.x, probe.y));
  ui.MoveTo(at);
  EXPECT_EQ(shown(), BitmapPixel(strip, w + probe.x, probe.y));
  ui.MouseDown(at);
  EXPECT_EQ(shown(), BitmapPixel(strip, 2 * w + probe.x, probe.y));
  ui.MouseUp(at);
  // The release alone leaves the pointer over the button. Moving to the empty left margin ends the
  // hover, which is what brings the normal frame back.
  ui.MoveTo(ViewToScreen(POINT{5, 300}));
  EXPECT_EQ(shown(), BitmapPixel(strip, probe.x, probe.y)) << "back to normal outside the button";
}

TEST_F(MainViewTest, DraggingTheBackgroundMovesTheWindowAndADoubleClickMaximises) {
  Create();
  RECT before, after;
  frame->GetWindowRect(&before);
  const POINT from = ViewToScreen(POINT{5, 300});  // left margin: no child, no button
  // The window has to follow the pointer one to one, so the two offsets are the expected shift of
  // its left and top edges.
  ui.Drag(from, POINT{from.x + 40, from.y + 25});
  frame->GetWindowRect(&after);
  EXPECT_EQ(after.left - before.left, 40);
  EXPECT_EQ(after.top - before.top, 25);
  // Converted again, because the drag has moved the view and the earlier screen point no longer
  // lies at (5, 300) in it.
  ui.DoubleClick(ViewToScreen(POINT{5, 300}));
  EXPECT_TRUE(frame->IsZoomed());
}

TEST_F(MainViewTest, CloseAndMinimiseButtonsActOnTheFrame) {
  Create();
  ui.Click(ViewToScreen(Centre(view->m_rcMinButton)));
  EXPECT_TRUE(frame->IsIconic());
  // A minimised window shows no buttons to click, so it is restored before the close button is
  // tried.
  frame->ShowWindow(SW_RESTORE);
  ui.PumpUntilIdle();
  ui.Click(ViewToScreen(Centre(view->m_rcCloseButton)));
  ui.PumpUntilIdle();
  EXPECT_FALSE(FrameAlive()) << "local mode closes at once";
}

TEST_F(MainViewTest, ActionButtonOpensTheBoardForEverybodyAboveTheButton) {
  Create();
  const RECT button = view->m_rcActionButton;
  ui.Click(ViewToScreen(Centre(button)));
  // Held by reference, so the checks after the later ShowActionBoard() calls read the newest
  // request without fetching it again.
  const auto& request = view->GetActionManager()->LastBoardRequest();
  ASSERT_EQ(request.count, 1);
  // The button's top right corner is the bottom right corner of the board, which therefore extends
  // up and to the left from there.
  const POINT topRight = ViewToScreen(POINT{button.right, button.top});
  // Target 0 stands for everybody, the same value an action to all has as its receiver.
  EXPECT_EQ(request.target, 0);
  EXPECT_EQ(request.rect.right, topRight.x);
  EXPECT_EQ(request.rect.bottom, topRight.y);
  EXPECT_EQ(request.rect.right - request.rect.left, view->GetActionManager()->GetBoardSize().cx);
  EXPECT_EQ(request.rect.bottom - request.rect.top, view->GetActionManager()->GetBoardSize().cy);
  // The panel's board opens below and right of the point for the opponent, above it for others.
  view->ShowActionBoard(100, 400, view->m_nTopId);
  EXPECT_EQ(request.rect.top, 400);
  // The same point is now the lower edge instead of the upper one, so the local user's board goes
  // up from 400 where the opponent's goes down.
  view->ShowActionBoard(100, 400, view->m_nBottomId);
  EXPECT_EQ(request.rect.bottom, 400);
}

TEST_F(MainViewTest, HallButtonBringsTheLobbyForward) {
  // Stands in for the lobby. The view finds it by its window title, so the text passed to
  // CreateEx() has to match.
  CWnd lobby;
  lobby.CreateEx(0, nullptr, "翠岫游戏世界", WS_OVERLAPPEDWINDOW | WS_MAXIMIZEBOX, CRect(0, 0, 200, 100),
                 nullptr, 0);
  Create();
  ui.Click(ViewToScreen(Centre(view->m_rcHallButton)));
  // The lobby is maximised as well as activated; it was created in its normal state.
  EXPECT_TRUE(lobby.IsZoomed());
  EXPECT_EQ(::GetForegroundWindow(), lobby.m_hWnd);
  lobby.DestroyWindow();
}

TEST_F(MainViewTest, HelpOpensOnlyWebAddressesAsOneArgument) {
  std::vector<std::string> opened;
  // Records the address instead of starting a browser. Returning true reports success; false would
  // lead to the message box tested below.
  SetWebLauncherForTesting([&](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  Create();
  // Just the first address is passed on. The others are refused because they look like a command
  // option, use another scheme, or contain a space that could split the argument.
  struct Case {
    const char* help;
    bool opens;
  } cases[] = {{"http://help.example.com/go.html", true},
               {"-remote openurl(x)", false},
               {"file:///etc/passwd", false},
               {"https://x.example.com/a b", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help);
    opened.clear();
    CopyToFixed(g_szHelpUrl, c.help);
    view->OnTitleAction(TITLE_HELP);
    ASSERT_EQ(opened.size(), c.opens ? 1u : 0u);
    if (c.opens) {
      EXPECT_EQ(opened[0], c.help);
    }
  }
  // A help address that fills its field without a terminator is read only to the field's end.
  std::memset(g_szHelpUrl, 'a', sizeof g_szHelpUrl);
  // The first seven bytes become the scheme, so the address is accepted; the rest of the field
  // stays filled with 'a' and holds no zero byte.
  std::memcpy(g_szHelpUrl, "http://", 7);
  opened.clear();
  view->OnTitleAction(TITLE_HELP);
  ASSERT_EQ(opened.size(), 1u);
  // The length equals the field's size: nothing is cut off and nothing beyond the field is read.
  EXPECT_EQ(opened[0].size(), sizeof g_szHelpUrl);
}

TEST_F(MainViewTest, HelpSaysSoWhenNoBrowserStarts) {
  SetWebLauncherForTesting([](const std::string&) { return false; });
  Create();
  CopyToFixed(g_szHelpUrl, "http://help.example.com/go.html");
  // Queued before the action, because the box opens inside OnTitleAction() and waits for its
  // answer there.
  ui.AnswerMessageBox("无法启动浏览器", IDOK);
  view->OnTitleAction(TITLE_HELP);
  // No answer left over means that the box with this title did open.
  EXPECT_EQ(ui.PendingAnswers(), 0u);
  ASSERT_FALSE(ui.MessageBoxes().empty());
  // The box has to name the address, so the user can still open it by other means.
  EXPECT_NE(ui.MessageBoxes().back().text.find("http://help.example.com/go.html"), std::string::npos);
}

TEST_F(MainViewTest, WebPaneAddressIsBuiltWithinItsBounds) {
  // Filled before Create(), as the view builds the pane's address while it is being created. The
  // expected result is the whole field followed by the query, so the missing terminator must not
  // let other memory in.
  std::memset(g_szGameAdvUrl, 'x', sizeof g_szGameAdvUrl);  // no terminator
  Create();
  const std::string url = static_cast<const char*>(view->GetWebView().GetLocationURL());
  EXPECT_EQ(url, std::string(sizeof g_szGameAdvUrl, 'x') + "?type=103&subtype=1&roomid=0");
}

// A player's exit sends a quit and a watcher's a leave. If the opponent is offline, the box
// decides first, and cancelling it keeps the table open with nothing sent. An id the table does
// not know closes the window without a message, since there is no seat to report.
TEST_F(MainViewTest, QuitFromTheTitle) {
  struct Case {
    const char* name;
    SHORT localMode, status, gameState;
    BYTE opponentOffline;
    int answer;  // message-box answer, 0 for none
    bool meKnown;
    int quits, leaves;
    bool closes;
  } cases[] = {
      {"local game: quit and close", 1, 4, 2, 0, 0, true, 1, 0, true},
      {"opponent offline, cancelled: nothing", 1, 4, 2, 1, IDCANCEL, true, 0, 0, false},
      {"opponent offline, confirmed: quit", 1, 4, 2, 1, IDOK, true, 1, 0, true},
      {"watcher leaves the table", 1, 5, 2, 0, 0, true, 0, 1, true},
      {"watcher unknown to the table sends nothing", 1, 5, 2, 0, 0, false, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_nLocalMode = c.localMode;
    g_nMyStatus = c.status;
    // No person with the id 999 was added, so the view cannot find the local user.
    if (!c.meKnown) GetPlayerManager()->SetMyId(999);
    Create();
    g_nGameState = c.gameState;
    g_bOpponentOffline = c.opponentOffline;
    // Queued just for the cases that expect a box, so that no unused answer is left for the next
    // case.
    if (c.answer) ui.AnswerMessageBox("对方断线了", c.answer);
    view->OnTitleAction(TITLE_EXIT);
    ui.PumpUntilIdle();
    EXPECT_EQ(recorder.Count(TYPE_QUIT), c.quits);
    EXPECT_EQ(recorder.Count(TYPE_USERLEAVE), c.leaves);
    EXPECT_EQ(!FrameAlive(), c.closes);
    // Closing the frame ends the fixture's state, so each case gets a fresh one by hand. The
    // recorder lives on across this and is cleared, or its counts would add up. The last SetUp()
    // is matched by the framework's own TearDown().
    TearDown();
    recorder.messages.clear();
    SetUp();
  }
}

TEST_F(MainViewTest, WatcherLeavesWithItsIdSeatAndWatchNumber) {
  g_nMyStatus = 5;
  // The last argument is the status, 5 for a watcher, in line with g_nMyStatus above.
  AddPerson(777, 1, "旁观", 5);
  GetPlayerManager()->SetMyId(777);
  Create();
  view->OnTitleAction(TITLE_EXIT);
  ui.PumpUntilIdle();
  ASSERT_EQ(recorder.Count(TYPE_USERLEAVE), 1);
  // Filled from the recorded bytes. ReadFrom() reports whether the body could be read, so a
  // message of the wrong length fails here and not in the field checks.
  UserLeaveBody leave;
  for (const auto& m : recorder.messages) {
    if (m.type == TYPE_USERLEAVE) {
      ASSERT_TRUE(leave.ReadFrom(m.body.data(), m.body.size()));
    }
  }
  EXPECT_EQ(leave.m_nUserId, 777u);
  EXPECT_EQ(leave.m_nSeat, 1);
  EXPECT_EQ(leave.m_nWatchNo, 1);
}

// With a game running online, the exit may neither close the window nor send the quit at once;
// both wait for the dialog.
TEST_F(MainViewTest, OnlineQuitDuringAGameLeavesItToTheQuitDialog) {
  g_nLocalMode = 0;
  Create();
  g_nGameState = 2;
  view->OnTitleAction(TITLE_EXIT);
  ui.PumpUntilIdle();
  EXPECT_TRUE(FrameAlive());
  EXPECT_EQ(recorder.Count(TYPE_QUIT), 0);
}

TEST_F(MainViewTest, TurnIndicatorPulsesWhileTheGameRunsAndTheClockTicks) {
  Create();
  // Basic time and period are far longer than the few seconds played here, so no time-out ends the
  // game during the test.
  GetPlayerTimeControl()->m_nBasicTime = 600;
  GetPlayerTimeControl()->m_nPeriodLength = 30;
  GameBeginBody begin;
  begin.m_nTurnSeat = 0;
  GetPlayerManager()->SetTurnSeat(0);
  Deliver(TYPE_GAMEBEGIN, begin);
  g_nGameState = 2;
  // The mover's colour image (the local user's, at the bottom) grows to four thirds of its size
  // half-way through each second: a point just outside its natural half width is covered then.
  const RECT colour = Skin().m_rcBottomColorRect;
  const POINT centre = Centre(colour);
  ImageHolder image;
  ASSERT_TRUE(image.LoadFromFile(Skin().m_strColor1File));
  const int natural = image.GetSize().cx;
  // Two pixels beyond the natural half width. For an image of 24 pixels that is 14 from the
  // centre: outside the resting half of 12, but inside the half of 16 that the grown image of 32
  // has.
  const POINT probe{centre.x + natural / 2 + 2, centre.y};
  const POINT onScreen = ViewToScreen(probe);
  // The frame picture at the same view point, which is what shows through when the image does not
  // cover it.
  const std::uint32_t background = BitmapPixel(Skin().m_hbmFrameBack, probe.x, probe.y);
  // Half a second makes five steps, so a step lasts 100 ms. The clock counts full seconds and is
  // still at 0.
  ui.Advance(500);
  EXPECT_EQ(view->m_nIndicatorStep, 5);
  EXPECT_NE(ui.ScreenPixel(onScreen.x, onScreen.y), background) << "grown at step 5";
  EXPECT_EQ(GetPlayerTimeControl()->GetMoveSeconds(), 0);
  ui.Advance(500);
  EXPECT_EQ(ui.ScreenPixel(onScreen.x, onScreen.y), background) << "back to its size at step 10";
  ui.Advance(2000);
  // 500 + 500 + 2000 ms are 30 steps and 3 seconds. The step counter runs on past 10; the size
  // repeats every ten steps.
  EXPECT_EQ(view->m_nIndicatorStep, 30);
  EXPECT_EQ(GetPlayerTimeControl()->GetMoveSeconds(), 3);
  // Once the game no longer runs the indicator rests and the clock stops.
  g_nGameState = 3;
  ui.Advance(2000);
  EXPECT_EQ(view->m_nIndicatorStep, 0);
  EXPECT_EQ(GetPlayerTimeControl()->GetMoveSeconds(), 3);
  g_nGameState = 2;
  // Returning to state 2 does not revive the clock, whose timer ended at its first tick outside
  // the game; it takes a message that restarts it. The indicator's timer went on and merely held
  // its step at 0.
  ui.Advance(2000);
  EXPECT_EQ(GetPlayerTimeControl()->GetMoveSeconds(), 3) << "the clock tick stopped for good";
  EXPECT_GT(view->m_nIndicatorStep, 0) << "the indicator timer keeps running";
}

TEST_F(MainViewTest, PanelsShowNamesOnlyOnceBothPlayersAreSeated) {
  // Drops the players the fixture seated, so that 501 is the only one at the table.
  DestroyPlayerManager();
  AddPerson(501, 0, "黑方");
  GetPlayerManager()->SetMyId(501);
  g_nLocalMode = 0;  // online: the opponent's seat is not known yet
  Create();
  const RECT name = Skin().m_rcBottomNicknameRect;
  // Counts the pixels of the name area that differ from the bare frame picture. Any text would
  // change some of them, so 0 means that nothing was drawn there.
  auto drawnPixels = [&] {
    int n = 0;
    for (int y = name.top; y < name.bottom; ++y) {
      for (int x = name.left; x < name.right; ++x) {
        const POINT s = ViewToScreen(POINT{x, y});
        n += ui.ScreenPixel(s.x, s.y) != BitmapPixel(Skin().m_hbmFrameBack, x, y);
      }
    }
    return n;
  };
  EXPECT_EQ(drawnPixels(), 0) << "no names before the opponent is seated";
  // -1 marks the top seat as not known; seat 0 would be a real one.
  EXPECT_EQ(view->m_nTopSeat, -1);
}

}  // namespace
}  // namespace mainviewtest
