// The main view's handling of the game messages: the panel state, the clocks, magic actions and
// avatar data; every envelope released once, whatever its type or body.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "model/MoveRecord.h"
#include "model/Registries.h"
#include "net/CommunicationLayer.h"
#include "net/MainFrame.h"
#include "platform/base/Cp936.h"
#include "platform/base/FixedString.h"
#include "platform/sock/UiSockLoop.h"
#include "shows/ActionManager.h"
#include "shows/ActionMessage.h"
#include "shows/AvactManager.h"
#include "shows/AvatarInfo.h"
#include "social/BaseChatView.h"
#include "table/PlayerManager.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/LobbyDoubles.h"
#include "tests/window/BoardMarksProbe.h"
#include "tests/window/MainViewTestFixture.h"
#include "window/BaseBoard.h"
#include "window/BoardImp.h"
#include "window/PlayerTimeControl.h"
#include "wire/GameBodies.h"
#include "wire/MessageTypes.h"
#include "wire/TableBodies.h"

namespace mainviewtest {
namespace {

// The type index and id together pick the catalogue entry an action refers to. Action() below uses
// type 2 and item 9, so CatalogueItem(2, 9, ...) is the entry that supplies the name shown in the
// chat line.
ActionItem CatalogueItem(std::int32_t typeIndex, std::int32_t id, const char* name) {
  ActionItem item;
  item.m_nTypeIndex = typeIndex;
  item.m_nId = id;
  item.m_strName = name;
  return item;
}

// Adds builders for move and action messages to the main view fixture, and readers that filter the
// calls recorded by the chat double. Most tests follow one pattern: Create(), seed the state,
// Deliver() a message, then compare the view's fields or the recorded lines.
class MainViewMessagesTest : public MainViewFixture {
 protected:
  // The points stay at their defaults. The tests that use this look at rounds, seconds and
  // repainting, so colour, seconds and round are what varies.
  MoveRecord Move(SHORT colour, SHORT seconds, SHORT round) {
    MoveRecord m;
    m.m_nKind = 2;
    m.m_nColor = colour;
    m.m_nPieceKind = 1;
    m.m_nSeconds = seconds;
    m.m_nRound = round;
    return m;
  }
  // Serial, type and item are fixed, so two of these messages differ in sender and receiver alone.
  // The serial 77 is read back later through the pointer in a chat line to show which data that
  // line carries.
  ActionMessage Action(std::uint32_t sender, std::uint32_t receiver) {
    ActionMessage a;
    a.m_nSerial = 77;
    a.m_nTypeIndex = 2;
    a.m_nItemId = 9;
    a.m_nSenderId = sender;
    a.m_nReceiverId = receiver;
    return a;
  }
  // Returns copies of the recorded lines in call order, so back() is the newest. The list can be
  // empty, so callers assert on that before they use back().
  std::vector<ChatActionLine> ActionLines() const {
    std::vector<ChatActionLine> out;
    for (const ChatCall& c : doubles.Chat()->calls)
      if (c.method == "AddActionLine") out.push_back(c.action);
    return out;
  }
  std::vector<ChatCall> Lines() const {
    std::vector<ChatCall> out;
    for (const ChatCall& c : doubles.Chat()->calls)
      if (c.method == "AddLine") out.push_back(c);
    return out;
  }
  // Lines the real control shows.
  size_t Shown() const { return doubles.Chat()->Wnd()->LineCount(); }
  // As a member it exists before SetUp() runs and outlives TearDown(), so the view can reach the
  // doubles for its whole life.
  LobbyDoubles doubles;
  std::string Utf8(const char* cp936) { return Cp936ToUtf8(cp936); }
};

// The values 7, 99 and 12 are seeded so that a missing reset shows up as a leftover at the end.
TEST_F(MainViewMessagesTest, GameInfoSetsTheColoursByTheFirstSeatAndResetsTheClocks) {
  Create();
  view->m_nTopLastRound = 7;
  view->m_nBottomUsedSeconds = 99;
  GetPlayerTimeControl()->SetMoveSeconds(12);
  // Seat 1 comes first and seat 0 second, so the second pass has to flip every order the first one
  // set. A handler that sets the colours just once would fail here.
  for (SHORT first : {SHORT(1), SHORT(0)}) {
    SCOPED_TRACE(first);
    GameInfoBody info;
    info.m_nFirstSeat = first;
    Deliver(TYPE_GAMEINFO, info);
    const bool iAmBlack = first == 0;  // the local user sits at seat 0
    EXPECT_EQ(view->m_nBottomOrder, iAmBlack ? 0 : 1);
    EXPECT_EQ(view->m_nTopOrder, iAmBlack ? 1 : 0);
    EXPECT_EQ(GetPlayerManager()->GetTurnSeat(), first);
    EXPECT_EQ(GetPlayerManager()->GetFirstSeat(), first);
    EXPECT_EQ(GetPlayerManager()->GetMyOrder(), iAmBlack ? 0 : 1);
  }
  EXPECT_EQ(view->m_nTopLastRound, 0);
  EXPECT_EQ(view->m_nBottomUsedSeconds, 0);
  EXPECT_EQ(GetPlayerTimeControl()->GetMoveSeconds(), 0);
}

// The bottom panel adds up 12 + 5 = 17 seconds and ends at round 2; the top one has a single move
// of 20 seconds in round 1. Rounds are kept per panel, while m_nMoveCount counts the moves of
// both, here 3.
TEST_F(MainViewMessagesTest, MovesKeepRoundsAndUsedSecondsOfTheMoversPanel) {
  Create();
  GameInfoBody info;  // the local user (seat 0) plays black
  Deliver(TYPE_GAMEINFO, info);
  Deliver(TYPE_MOVE, Move(0, 12, 1));
  Deliver(TYPE_MOVE, Move(1, 20, 1));
  Deliver(TYPE_MOVE, Move(0, 5, 2));
  EXPECT_EQ(view->m_nBottomLastRound, 2);
  EXPECT_EQ(view->m_nBottomUsedSeconds, 17);
  EXPECT_EQ(view->m_nTopLastRound, 1);
  EXPECT_EQ(view->m_nTopUsedSeconds, 20);
  EXPECT_EQ(view->m_nMoveCount, 3);
  EXPECT_EQ(GetPlayerTimeControl()->GetMoveSeconds(), 0);
  // A move restarts both timers.
  g_nGameState = 2;
  // One virtual second makes one tick of the clock, so the count goes from 0 to 1.
  ui.Advance(1000);
  EXPECT_EQ(GetPlayerTimeControl()->GetMoveSeconds(), 1);
}

TEST_F(MainViewMessagesTest, AMoveRepaintsTheClocksAndTheCaptureCounts) {
  Create();
  // Drains the painting left over from Create(), so that the update region read below comes from
  // the move.
  ui.PumpUntilIdle();
  Deliver(TYPE_MOVE, Move(0, 3, 1));
  RECT update{};
  // The region has to be read before the loop runs again, because painting empties it. FALSE asks
  // for the rectangle without erasing the background.
  ASSERT_TRUE(::GetUpdateRect(view->m_hWnd, &update, FALSE));
  for (const RECT& r : {Skin().m_rcTopTotalTimeRect, Skin().m_rcBottomPaceNumRect, Skin().m_rcTopColorRect,
                        Skin().m_rcTopCutPieceRect, Skin().m_rcBottomCutPieceRect}) {
    // A rectangle lies inside the update area when joining the two adds nothing. If r stuck out on
    // one side, the union would be larger than update and the comparison would fail.
    RECT both{};
    ::UnionRect(&both, &update, &r);
    EXPECT_TRUE(::EqualRect(&both, &update)) << r.left << "," << r.top;
  }
}

// The elapsed time is raised to a floor of 30: 10 becomes 30, while 45 stays 45. With no moves to
// follow it shows at once; with moves to follow it has to wait until the last of them, since each
// move sets the running seconds back.
TEST_F(MainViewMessagesTest, RecoveryTakesTheElapsedSecondsAtLeast30) {
  Create();
  struct Case {
    const char* name;
    SHORT used, moves;
    int seconds;
  } cases[] = {{"10 s elapsed, no moves follow", 10, 0, 30}, {"45 s elapsed, no moves follow", 45, 0, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left, so that the zero expected for the top panel's used
    // seconds belongs to this message.
    view->ResetClock();
    RecoverPlayBody play;
    play.m_nFirstSeat = 1;  // the opponent (top) moves
    play.m_nUsedTime = c.used;
    play.m_nMoveCount = c.moves;
    Deliver(TYPE_RECOVERPLAY, play);
    EXPECT_EQ(GetPlayerTimeControl()->GetMoveSeconds(), c.seconds);
    EXPECT_EQ(view->m_nTopUsedSeconds, 0) << "the elapsed time counts once, in the move's seconds";
    EXPECT_EQ(view->m_nTopOrder, 0);
    EXPECT_EQ(view->m_nBottomOrder, 1);
  }
  // With moves to replay, the last of them takes the elapsed time over, in the move's seconds.
  view->ResetClock();
  // Two moves are announced. After the first the running seconds are 0; after the second they are
  // 30, the 10 elapsed seconds raised to the floor. The panels hold just the moves' own 4 and 6
  // seconds, so the elapsed time is not counted twice.
  RecoverPlayBody play;
  play.m_nFirstSeat = 0;
  play.m_nUsedTime = 10;
  play.m_nMoveCount = 2;
  Deliver(TYPE_RECOVERPLAY, play);
  // Order 0 for user 501 agrees with first seat 0 in the message above, so colour 0 is the bottom
  // panel's.
  GetPlayerManager()->SetOrderById(501, 0);
  Deliver(TYPE_MOVE, Move(0, 4, 1));
  EXPECT_EQ(GetPlayerTimeControl()->GetMoveSeconds(), 0);
  Deliver(TYPE_MOVE, Move(1, 6, 1));
  EXPECT_EQ(GetPlayerTimeControl()->GetMoveSeconds(), 30);
  EXPECT_EQ(view->m_nBottomUsedSeconds, 4);
  EXPECT_EQ(view->m_nTopUsedSeconds, 6);
}

// One step takes one round from both panels, so 5 and 5 less 2 give 3 and 3. In local mode the
// request itself takes effect; online it has to wait for an answer with m_nAgree set. The counts 0
// and 1 less 1 both end at 0. Negative steps are ignored: subtracting -2 would raise 5 to 7.
TEST_F(MainViewMessagesTest, UndoTakesRoundsBackLocallyOnRequestAndOnlineOnAgreement) {
  struct Case {
    const char* name;
    SHORT localMode;
    WORD type;
    SHORT agree;
    std::int16_t steps;
    std::int16_t top, bottom;  // before
    std::int16_t topAfter, bottomAfter;
  } cases[] = {{"local request", 1, TYPE_UNDOREQUEST, 0, 2, 5, 5, 3, 3},
               {"online request changes nothing", 0, TYPE_UNDOREQUEST, 0, 2, 5, 5, 5, 5},
               {"agreed answer", 0, TYPE_UNDOANSWER, 1, 2, 5, 5, 3, 3},
               {"refused answer", 0, TYPE_UNDOANSWER, 0, 2, 5, 5, 5, 5},
               {"no count goes below zero", 0, TYPE_UNDOANSWER, 1, 1, 0, 1, 0, 0},
               {"an agreed undo of no steps", 0, TYPE_UNDOANSWER, 1, 0, 5, 5, 5, 5},
               {"an agreed undo of -2 steps", 0, TYPE_UNDOANSWER, 1, -2, 5, 5, 5, 5},
               {"a local request of -2 steps", 1, TYPE_UNDOREQUEST, 0, -2, 5, 5, 5, 5}};
  Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Mode and counts are set anew in each pass, because a case that takes effect leaves lowered
    // counts behind.
    g_nLocalMode = c.localMode;
    view->m_nTopLastRound = c.top;
    view->m_nBottomLastRound = c.bottom;
    if (c.type == TYPE_UNDOREQUEST) {
      UndoRequestBody request;
      request.m_nSteps = c.steps;
      Deliver(c.type, request);
    } else {
      UndoAnswerBody answer;
      answer.m_nSteps = c.steps;
      answer.m_nAgree = c.agree;
      Deliver(c.type, answer);
    }
    EXPECT_EQ(view->m_nTopLastRound, c.topAfter);
    EXPECT_EQ(view->m_nBottomLastRound, c.bottomAfter);
  }
}

TEST_F(MainViewMessagesTest, AnAgreedUndoShowsTheMarkAndTheMoveNumbersOfTheMovesLeft) {
  Create();
  // Posts through the frame, so the board receives the message as well as the view; this test
  // needs both to agree on the moves left. The body is taken by value, so the swap to network
  // order does not touch the caller's struct.
  auto post = [&](WORD type, auto body) {
    body.Read();  // to network order
    frame->PostToListeners(MessageHeader(type, decltype(body)::Size()), reinterpret_cast<const BYTE*>(&body));
    ui.PumpUntilIdle();
  };
  post(TYPE_GAMEINFO, GameInfoBody{});  // seat 0, the local user, plays black
  GameBeginBody begin;
  begin.m_nTurnSeat = 0;
  post(TYPE_GAMEBEGIN, begin);
  CBaseBoard* board = view->GetBoardImp()->GetHostedBoard();
  ASSERT_NE(board, nullptr);
  // Board pixel of a grid point: the first line lies at 28 and the lines are 27 apart, so (3, 3)
  // is at (109, 109) and (15, 15) at (433, 433).
  auto pixelOf = [](int x, int y) { return POINT{28 + 27 * x, 28 + 27 * y}; };
  // Local table: the user plays both colours, each move comes straight back.
  for (auto [x, y] : {std::pair{3, 3}, {15, 15}, {3, 15}, {15, 3}}) {
    ui.MoveTo(board->m_hWnd, pixelOf(x, y));
    ui.Click(board->m_hWnd, pixelOf(x, y));
  }
  // Four moves, taken in turn, make two rounds for each side. These are asserted, since the undo
  // below says nothing if a click was lost.
  ASSERT_EQ(GetDiagram()->GetBoardMap().size(), 4u);
  ASSERT_EQ(view->m_nBottomLastRound, 2);
  ASSERT_EQ(view->m_nTopLastRound, 2);

  // One step is one round, a move of each colour, so it removes the two newest stones, (3, 15) and
  // (15, 3). The stones at (3, 3) and (15, 15) remain.
  UndoAnswerBody answer;
  answer.m_nSeat = 0;
  answer.m_nSteps = 1;
  answer.m_nAgree = 1;
  post(TYPE_UNDOANSWER, answer);
  EXPECT_EQ(GetDiagram()->GetBoardMap().size(), 2u);
  EXPECT_EQ(view->m_nBottomLastRound, 1);
  EXPECT_EQ(view->m_nTopLastRound, 1);

  // The frame of the last move is drawn on white's first stone, the newest one left, and nowhere
  // near the points the undo emptied.
  auto marked = [&](int x, int y) {
    return boardtest::CountMarkPixels(*board, pixelOf(x, y).x, pixelOf(x, y).y, 13);
  };
  EXPECT_GT(marked(15, 15), 0);
  EXPECT_EQ(marked(15, 3), 0);
  EXPECT_EQ(marked(3, 15), 0);

  // Both windows are repainted in full, so the picture shows the state after the undo and no
  // remains of earlier partial painting.
  view->Invalidate(TRUE);
  board->Invalidate(TRUE);
  ui.PumpUntilIdle();
  // The environment variable, when set, redirects the picture; otherwise it goes to the test
  // output folder.
  const char* dir = std::getenv("TAVELO_SCREENSHOTS");
  EXPECT_TRUE(ui.Screenshot(std::string(dir ? dir : TAVELO_TEST_OUTPUT_DIR) + "/undo-agreed.png"));
}

TEST_F(MainViewMessagesTest, ColourExchangeAndLocalGameBegin) {
  Create();
  ExchangeAnswerBody exchange;
  exchange.m_nAgree = 1;
  exchange.m_nNextSeat = 1;  // the opponent moves first now
  Deliver(TYPE_EXCHANGEANSWER, exchange);
  EXPECT_EQ(view->m_nBottomOrder, 1);
  EXPECT_EQ(view->m_nTopOrder, 0);
  // The refusal names seat 0, the opposite of the agreed exchange. A handler that ignored m_nAgree
  // would therefore flip the bottom order back to 0.
  exchange.m_nAgree = 0;
  exchange.m_nNextSeat = 0;
  Deliver(TYPE_EXCHANGEANSWER, exchange);
  EXPECT_EQ(view->m_nBottomOrder, 1) << "a refusal changes nothing";
  // In local mode the seat to move plays black when its order is its seat number.
  GetPlayerManager()->SetOrderById(501, 0);
  GameBeginBody begin;
  begin.m_nTurnSeat = 0;
  Deliver(TYPE_GAMEBEGIN, begin);
  EXPECT_EQ(view->m_nBottomOrder, 0);
  EXPECT_EQ(view->m_nTopOrder, 1);
}

TEST_F(MainViewMessagesTest, CountingStopsTheClockAndARefusalRestartsIt) {
  Create();
  // Keeps the time-out check quiet. With basic time and period both at 0, a move is over time
  // after one second, which would end the game in the middle of this test.
  GetPlayerTimeControl()->m_nBasicTime = 600;
  g_nGameState = 2;
  GameBeginBody begin;
  Deliver(TYPE_GAMEBEGIN, begin);
  CountAgreeBody agree;
  agree.m_nAgree = 1;
  Deliver(TYPE_COUNTAGREE, agree);
  // Two ticks' worth of time passes and nothing is counted, since the agreement stopped the clock.
  ui.Advance(2000);
  EXPECT_EQ(GetPlayerTimeControl()->GetMoveSeconds(), 0);
  for (WORD type : {TYPE_COUNTCONFIRM, TYPE_COUNTANSWER}) {
    SCOPED_TRACE(type);
    // The previous pass left 2 seconds here. The clock is also stopped again first, so the 2
    // seconds counted below are due to the refusal of this pass.
    GetPlayerTimeControl()->SetMoveSeconds(0);
    Deliver(TYPE_COUNTAGREE, agree);
    if (type == TYPE_COUNTCONFIRM) {
      Deliver(type, CountConfirmBody{});  // agreement 0
    } else {
      // A default-built answer carries no agreement either, so it counts as a refusal too.
      Deliver(type, CountAnswerBody{});
    }
    ui.Advance(2000);
    EXPECT_EQ(GetPlayerTimeControl()->GetMoveSeconds(), 2);
  }
}

TEST_F(MainViewMessagesTest, ActionsAreStoredAndAnnouncedInTheChat) {
  Create();
  // Without this entry the actions would be stored but get no chat line, as the next test shows.
  view->GetActionManager()->m_Catalogue.push_back(CatalogueItem(2, 9, "鲜花"));
  struct Case {
    const char* name;
    std::uint32_t sender, receiver;
    const char* text;
    int firstLength;
  } cases[] = {
      {"to somebody", 501, 502, "黑方向白方发送了一个魔法动作 (鲜花) ！", 14},
      {"to oneself", 501, 501, "黑方发送了一个魔法动作 (鲜花) ！", 11},
      {"to everybody", 502, 0, "白方向大家发送了一个魔法动作 (鲜花) ！", 14},
      {"from an unknown sender", 4242, 502, " (鲜花) ！", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Deliver(TYPE_ACTION, Action(c.sender, c.receiver));
    ASSERT_FALSE(ActionLines().empty());
    const ChatActionLine line = ActionLines().back();
    EXPECT_EQ(Utf8(line.m_szText), Utf8(c.text));
    EXPECT_EQ(line.m_nFirstLength, c.firstLength);
    // The lengths count characters, not bytes. "黑方向白方" is 5 and "发送了一个魔法动作" is 9, which gives the
    // 14 of the first case. The 6 more cover the space, the bracketed two-character name and the
    // space after it, so the total stops before the closing "！".
    EXPECT_EQ(line.m_nTotalLength, c.firstLength + 2 + 4);
    EXPECT_EQ(line.m_hNotify, view->m_hWnd);
    ASSERT_NE(line.m_pAction, nullptr);
    // The line points at an action that still holds its serial after the message has been handled.
    EXPECT_EQ(static_cast<ActionMessage*>(line.m_pAction)->m_nSerial, 77);
  }
  // One stored copy per distinct action; replaying a clicked line plays that copy again.
  EXPECT_EQ(view->GetActionManager()->StoredActions().size(), 1u);
  // The pointer from the chat line travels back to the view as the WPARAM. The four deliveries
  // differed in sender and receiver and still share one stored copy; the replay must not add
  // another.
  view->SendMessage(WM_ACTIONCHOSEN, reinterpret_cast<WPARAM>(ActionLines().back().m_pAction), 0);
  EXPECT_EQ(view->GetActionManager()->StoredActions().size(), 1u);
}

// The catalogue stays empty here, so there is no name to announce. The action is kept all the
// same, which separates storing from the chat line.
TEST_F(MainViewMessagesTest, AnActionOutsideTheCatalogueIsStoredButNotAnnounced) {
  Create();
  Deliver(TYPE_ACTION, Action(501, 502));
  EXPECT_EQ(view->GetActionManager()->StoredActions().size(), 1u);
  EXPECT_TRUE(ActionLines().empty());
}

TEST_F(MainViewMessagesTest, AFailingChatControlLosesOnlyItsLine) {
  Create();
  view->GetActionManager()->m_Catalogue.push_back(CatalogueItem(2, 9, "鲜花"));
  const size_t before = Shown();
  // This is E_FAIL, which the chat double now returns from its calls.
  doubles.Chat()->result = static_cast<HRESULT>(0x80004005u);
  Deliver(TYPE_ACTION, Action(501, 502));  // the control's error must not leave the handler
  EXPECT_EQ(Shown(), before);
  doubles.Chat()->result = S_OK;
  Deliver(TYPE_ACTION, Action(502, 501));
  // The failure is not remembered: the next action gets its line as usual, so the count rises by
  // exactly one.
  EXPECT_EQ(Shown(), before + 1);
  // TearDown checks that both envelopes were released.
}

// Reasons 1, 3, 4 and 7 have texts of their own; reason 2 stands for the rest and gets the general
// text.
TEST_F(MainViewMessagesTest, ActionFailuresNameTheirReasonInRed) {
  Create();
  struct Case {
    int reason;
    const char* text;
  } cases[] = {{1, "魔法动作发送失败，可能您不是会员或者泡点不够！"},
               {3, "发送频率太高,魔法动作发送失败！"},
               {4, "发送频率太高,超出本局上限！"},
               {7, "本游戏不支持魔法动作！"},
               {2, "魔法动作发送失败！"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // The answer has to be queued before the delivery, because the handler does not return until
    // its message box is closed.
    ui.AnswerMessageBox("动作发送失败", IDOK);
    ActionFailBody fail;
    fail.m_nReason = c.reason;
    Deliver(TYPE_ACTIONFAIL, fail);
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Utf8(Lines().back().text.c_str()), Utf8(c.text));
    EXPECT_EQ(Lines().back().info.m_crColor, RGB(255, 0, 0));
  }
}

// The message box keeps the loop running: the table can be left under it, and the view is gone
// by the time the box returns.
TEST_F(MainViewMessagesTest, AnActionFailureWhoseTableIsLeftUnderItsBoxTouchesNothing) {
  Create();
  // Registered before the delivery, as it runs inside the box's own loop. It closes the game while
  // the handler is still waiting, so on return the handler must not use the view or its members.
  ui.OnModal("动作发送失败", [&](HWND) { frame->CloseGame(); });
  ActionFailBody fail;
  fail.m_nReason = 1;
  Deliver(TYPE_ACTIONFAIL, fail);
  EXPECT_FALSE(FrameAlive());
}

// Failures that keep coming while the first one's box is up open no second box; their lines still
// reach the chat.
TEST_F(MainViewMessagesTest, ActionFailuresUnderTheFirstBoxOpenNoSecondOne) {
  Create();
  const size_t before = Lines().size();
  ActionFailBody fail;
  fail.m_nReason = 3;
  // The three nested failures arrive while the first handler is still inside its box; the Return
  // key then closes that box and lets the first handler finish.
  ui.OnModal("动作发送失败", [&](HWND) {
    for (int i = 0; i < 3; ++i) Deliver(TYPE_ACTIONFAIL, fail);
    ui.Key(VK_RETURN);
  });
  Deliver(TYPE_ACTIONFAIL, fail);
  EXPECT_EQ(ui.MessageBoxes().size(), 1u);
  // One line from the first failure and three from the nested ones.
  EXPECT_EQ(Lines().size(), before + 4);
}

TEST_F(MainViewMessagesTest, AvatarDataIsHandedOnAsACopyAndTheEnvelopeKeepsNetworkOrder) {
  Create();
  AvatarInfo info;
  info.m_nUserId = 502;
  info.m_nKind = 1;
  CopyToFixed(info.m_szFileName, "cat.swf");
  MessageBuffer out;
  info.Write(out);
  const std::vector<BYTE> wire(out.GetData(), out.GetData() + AvatarInfo::Size());
  // The person list is another listener of the same envelope: it must find network order.
  auto* envelope = new CMessageRev(TYPE_AVATARLIST, AvatarInfo::Size(), wire.data());
  // With two receivers the view's release leaves one open, so the body can still be inspected
  // after the call. The Release() below is the second one.
  envelope->SetReceiverCount(2);
  view->SendMessage(WM_GAMEMESSAGE, reinterpret_cast<WPARAM>(envelope), 0);
  // The bytes must be exactly those sent. If the view converted the body in place, the next
  // listener would swap it a second time and read wrong numbers.
  EXPECT_EQ(std::vector<BYTE>(envelope->GetBody(), envelope->GetBody() + AvatarInfo::Size()), wire);
  envelope->Release();
  const AvatarRecord* record = view->GetAvactManager()->FindRecord(502);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_nKind, 1);
}

// Each type, including the unknown 4711, is tried with no body, with one byte and with 300 zero
// bytes. Short bodies must end in a release just as complete ones do.
TEST_F(MainViewMessagesTest, EveryEnvelopeIsReleasedOnceWhateverItsTypeOrBody) {
  Create();
  const WORD types[] = {TYPE_NEWGAME,
                        TYPE_GAMEINFO,
                        TYPE_EXCHANGEANSWER,
                        TYPE_GAMEBEGIN,
                        TYPE_MOVE,
                        TYPE_UNDOREQUEST,
                        TYPE_UNDOANSWER,
                        TYPE_RECOVERREADY,
                        TYPE_RECOVERPLAY,
                        TYPE_COUNTAGREE,
                        TYPE_COUNTCONFIRM,
                        TYPE_COUNTANSWER,
                        TYPE_SEQUENCE,
                        TYPE_ACTION,
                        TYPE_AVATARLIST,
                        TYPE_AVATARUPDATE,
                        TYPE_CHAT,
                        TYPE_RECOVERMOVES,
                        4711};
  const std::vector<BYTE> zeros(300, 0);
  for (WORD type : types) {
    SCOPED_TRACE(type);
    for (DWORD length : {DWORD(0), DWORD(1), DWORD(300)}) {
      Deliver(type, length ? zeros.data() : nullptr, length);
      // Checked after each delivery, so a leaked envelope is reported under the type that caused
      // it and cannot be hidden by a later one.
      EXPECT_EQ(CMessageRev::LiveCount(), 0);
    }
  }
  // A null envelope is ignored.
  view->SendMessage(WM_GAMEMESSAGE, 0, 0);
}

TEST_F(MainViewMessagesTest, ActionsGoOutOnlineOnlyAfterTheServersSequence) {
  // Declared before the server that refers to it, so it is destroyed after it.
  sock::UiSockLoop serverLoop;
  testsupport::FakeGameServer server{serverLoop};
  // The test sends the sequence message itself further down, which lets it look at the time before
  // that message.
  server.SetWelcome(false);
  CreateOnline(server);
  // A failed ASSERT inside CreateOnline() leaves just that function, so the test has to stop here
  // by itself.
  if (HasFatalFailure()) return;
  ActionMessage early = Action(501, 502);
  view->SendAction(&early);
  // The condition is never met, so this pumps for the full 300 ms and gives a wrongly sent frame
  // time to reach the server.
  ui.PumpUntil([&] { return false; }, 300);
  EXPECT_EQ(server.FramesOfType(TYPE_ACTION), 0) << "nothing goes out before the sequence message";
  // The client is told 5000 and numbers its first frame one higher, 5001. The reader has to know
  // this before the sequence goes out, or it would judge the action by the wrong number.
  server.SessionOf(501)->reader.ExpectSequence(5001, 0x1234ABCD);
  SequenceBody sequence;
  sequence.m_nSequence_Client = 5000;
  sequence.m_nSequence_Comm = 0x1234ABCD;
  server.Send(*server.SessionOf(501), TYPE_SEQUENCE, sequence);
  // The message crosses a socket, so the flag is set some time after Send() returns. Sending the
  // second action earlier would drop it like the first.
  ASSERT_TRUE(ui.PumpUntil([&] { return view->m_bActionsAllowed != 0; }));
  ActionMessage later = Action(501, 502);
  view->SendAction(&later);
  EXPECT_TRUE(ui.PumpUntil([&] { return server.FramesOfType(TYPE_ACTION) == 1; }));
  // An action numbered or encoded differently from what the reader expects would be listed here,
  // even though the frame count matched.
  EXPECT_TRUE(server.Errors().empty());
  // The server and its loop are locals and go away before TearDown(), so the connected frame is
  // closed while they still exist.
  frame->DestroyWindow();
  ui.PumpUntilIdle();
}

}  // namespace
}  // namespace mainviewtest
