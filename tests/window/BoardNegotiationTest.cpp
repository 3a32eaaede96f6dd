// The board's side of the negotiations and of the recovery: which answers change the game, which
// open a dialog or a notice, and what the board sends back.
#include "tests/window/BoardTestFixture.h"

namespace boardtest {
namespace {

using BoardNegotiationTest = BoardTest;

TEST_F(BoardNegotiationTest, ExchangeRequestsAndAnswers) {
  // A request of my own, or any in local mode, opens nothing.
  ExchangeRequestBody request;
  request.m_nSeat = 1;
  Post(TYPE_EXCHANGEREQUEST, request);
  GoOnline();
  request.m_nSeat = 0;
  Post(TYPE_EXCHANGEREQUEST, request);
  EXPECT_TRUE(Boxes().empty());
  request.m_nSeat = 1;
  Post(TYPE_EXCHANGEREQUEST, request);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"对方想要交换棋子,您同意么?"});

  // A refusal is told only to the asking side.
  ExchangeAnswerBody answer;
  answer.m_nSeat = 0;
  answer.m_nAgree = 0;
  Post(TYPE_EXCHANGEANSWER, answer);
  answer.m_nSeat = 1;
  Post(TYPE_EXCHANGEANSWER, answer);
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(BoxTexts()[1], "对方不同意交换！");
  EXPECT_EQ(GetPlayerManager()->GetFirstSeat(), 0);

  // Agreed: the new first seat moves first and takes the start order (black).
  answer.m_nAgree = 1;
  answer.m_nNextSeat = 1;
  Post(TYPE_EXCHANGEANSWER, answer);
  CPlayerManager* players = GetPlayerManager();
  EXPECT_EQ(players->GetFirstSeat(), 1);
  EXPECT_EQ(players->GetTurnSeat(), 1);
  EXPECT_EQ(players->GetSeatOrder(1), 0);
  EXPECT_EQ(players->GetSeatOrder(0), 1);
  EXPECT_EQ(BoxTexts().size(), 2u);
}

TEST_F(BoardNegotiationTest, RecoveryRestoresTheSettingsAndUnlocksTheBoard) {
  GoOnline();
  Board()->SetBusy(true);
  RecoverPlayBody play;
  play.m_nFirstSeat = 1;
  play.m_nTotalTime = 900;
  play.m_nSpare = 3;
  play.m_nPeriodTime = 30;
  play.m_nPeriods = 5;
  play.m_nMaxUndoTimes = 4;
  play.m_nMaxUndoSteps = 2;
  play.m_nMoveCount = 12;
  Post(TYPE_RECOVERPLAY, play);
  EXPECT_EQ(g_nRecoverState, 2);
  EXPECT_EQ(g_nGameState, 2);
  EXPECT_EQ(g_nMaxUndoTimes, 4);
  EXPECT_EQ(g_nMaxUndoSteps, 2);
  EXPECT_EQ(g_nReplayMoveCount, 12);
  EXPECT_FALSE(Board()->IsBusy());
  CPlayerManager* players = GetPlayerManager();
  EXPECT_EQ(players->GetFirstSeat(), 1);
  EXPECT_EQ(players->GetTurnSeat(), 1);
  EXPECT_EQ(players->GetSeatOrder(1), 0) << "the first seat takes the start order";
  CPlayerTimeControl* clock = GetPlayerTimeControl();
  EXPECT_EQ(clock->GetBasicTime(), 900);
  EXPECT_EQ(clock->GetSpareSetting(), 3);
  EXPECT_EQ(clock->GetPeriodLength(), 30);
  EXPECT_EQ(clock->GetPeriodCount(), 5);

  Board()->SetBusy(true);
  PostRaw(TYPE_RECOVEREND, nullptr, 0);
  EXPECT_EQ(g_nRecoverState, 1);
  EXPECT_FALSE(Board()->IsBusy());
}

TEST_F(BoardNegotiationTest, LocalRecoveryWaitAnswersReadyAndBeginsTheGame) {
  PostRaw(TYPE_RECOVERWAIT, nullptr, 0);
  EXPECT_EQ(g_nRecoverState, 2);
  const std::vector<Received> ready = Sent(TYPE_READY);
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0].As<ReadyBody>().m_nSeat, 0);
  EXPECT_EQ(ready[0].As<ReadyBody>().m_nReady, 1);
  const std::vector<Received> begin = Sent(TYPE_GAMEBEGIN);
  ASSERT_EQ(begin.size(), 1u);
  EXPECT_EQ(begin[0].As<GameBeginBody>().m_nTurnSeat, 0);
  EXPECT_EQ(g_nGameState, 2) << "the looped-back begin starts the game";
}

TEST_F(BoardNegotiationTest, AnOpponentsRefusalToCountStopsCounting) {
  GoOnline();
  g_bCounting = 1;
  CountAgreeBody agree;
  agree.m_nSeat = 1;
  agree.m_nAgree = 0;
  Post(TYPE_COUNTAGREE, agree);
  EXPECT_EQ(g_bCounting, 0);
  EXPECT_EQ(g_bShowTerritory, 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"对方不同意点目，请继续下棋"});

  // My own refusal coming back changes nothing; an agreement from the opponent starts counting.
  agree.m_nSeat = 0;
  Post(TYPE_COUNTAGREE, agree);
  agree.m_nSeat = 1;
  agree.m_nAgree = 1;
  Post(TYPE_COUNTAGREE, agree);
  EXPECT_EQ(g_bCounting, 1);
  EXPECT_EQ(g_bShowTerritory, 1);
  EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(BoardNegotiationTest, ALocalDrawRequestEndsTheGameAndStartsANewOne) {
  BeginGame();
  DrawRequestBody request;
  Post(TYPE_DRAWREQUEST, request);
  const std::vector<Received> resign = Sent(TYPE_RESIGN);
  ASSERT_EQ(resign.size(), 1u);
  EXPECT_EQ(resign[0].As<ResignBody>().m_nDecided, -1);
  EXPECT_EQ(CountRecordFiles(), 1);
  EXPECT_EQ(Sent(TYPE_NEWGAME).size(), 1u);
  EXPECT_EQ(g_nGameState, 0) << "the new game waits for its start";
  EXPECT_EQ(Sent(TYPE_READY).size(), 1u);
}

TEST_F(BoardNegotiationTest, RequestsOfTheOpponentOpenTheirAnswerDialogs) {
  GoOnline();
  BeginGame();
  UndoRequestBody undo;
  undo.m_nSeat = 1;
  undo.m_nSteps = 1;
  Post(TYPE_UNDOREQUEST, undo);
  DrawRequestBody draw;
  draw.m_nSeat = 0;  // mine: nothing
  Post(TYPE_DRAWREQUEST, draw);
  draw.m_nSeat = 1;
  Post(TYPE_DRAWREQUEST, draw);
  // The undo answer's prompt line is always the label of its step field.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"悔棋的步数：", "“对手”要和棋，您同意么？"}));
  EXPECT_TRUE(Wire(TYPE_RESIGN).empty());

  // The result ends the game and hides the territory; the result table is a window of its own.
  g_bShowTerritory = 1;
  ResultBody result;
  Post(TYPE_RESULT, result);
  EXPECT_EQ(g_nGameState, 3);
  EXPECT_EQ(g_bShowTerritory, 0);
  EXPECT_EQ(BoxTexts().size(), 2u);
}

// A peer that repeats its requests, or its refusals, opens one dialog of each kind while it shows.
TEST_F(BoardNegotiationTest, RepeatedRequestsOpenOneDialogOfTheirKind) {
  GoOnline();
  BeginGame();
  UndoRequestBody undo;
  undo.m_nSeat = 1;
  undo.m_nSteps = 1;
  DrawAnswerBody refusal;
  refusal.m_nAgree = 0;
  refusal.m_nSeat = 1;
  for (int i = 0; i < 5; ++i) {
    Post(TYPE_UNDOREQUEST, undo);
    Post(TYPE_DRAWANSWER, refusal);
  }
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"悔棋的步数：", "对方不同意和棋！"}));
}

}  // namespace
}  // namespace boardtest
