// The clock control: the time-out check of the local player's move and the seconds used per colour.
#include "tests/window/BoardTestFixture.h"

namespace boardtest {
namespace {

class ClockTest : public BoardTest {
 public:
  // Black's (my) history: one move of `seconds` per entry.
  void Used(std::initializer_list<int> seconds) {
    SHORT round = 1;
    for (int s : seconds) {
      MoveRecord m;
      m.m_nKind = 2;
      m.m_nColor = 0;
      m.m_nPieceKind = 1;
      m.m_nFrom = m.m_nTo = CBasePoint(round, 0).GetCode();
      m.m_nSeconds = SHORT(s);
      m.m_nRound = round++;
      Position()->StoreMoveRecord(&m);
    }
  }
};

TEST_F(ClockTest, TimeRunsOutAfterBasicTimeAndThenEveryPeriod) {
  struct Case {
    int basic, period;
    std::initializer_list<int> used;
    SHORT moveSeconds;
    bool timeout;
  } cases[] = {
      {0, 0, {}, 0, false},         // the first tick of the first move
      {0, 0, {}, 1, true},          // the second
      {600, 30, {590}, 40, false},  // the first period is spent inside the basic time
      {600, 30, {590}, 41, true},
      {600, 30, {300, 301}, 30, false},  // in the periods: every move may last 30 s
      {600, 30, {300, 301}, 31, true},
      {600, 30, {}, 630, false},
      {600, 30, {30000, 2800}, 0, false},  // 32800 s wrap to a negative sum in 16 bits
  };
  GoOnline();
  BeginGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.basic << "/" << c.period << " move " << c.moveSeconds);
    Position()->Reset();
    Used(c.used);
    CPlayerTimeControl* clock = GetPlayerTimeControl();
    clock->m_nBasicTime = c.basic;
    clock->m_nPeriodLength = c.period;
    clock->SetMoveSeconds(c.moveSeconds);
    const size_t before = Wire(TYPE_TIMEOUT).size();
    EXPECT_EQ(clock->CheckTimeout(), c.timeout);
    ASSERT_EQ(Wire(TYPE_TIMEOUT).size(), before + (c.timeout ? 1 : 0));
  }
  const std::vector<Received> sent = Wire(TYPE_TIMEOUT);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().body, (std::vector<BYTE>{0, 0, 0, 1})) << "{my seat, 1}";
}

TEST_F(ClockTest, UsedTimeIsTheSixteenBitSumOfTheColoursMoves) {
  EXPECT_EQ(GetPlayerTimeControl()->GetUsedTime(0), 0);
  Used({30000, 2800});
  EXPECT_EQ(GetPlayerTimeControl()->GetUsedTime(0), SHORT(32800 - 65536));
  EXPECT_EQ(GetPlayerTimeControl()->GetUsedTime(1), 0);
}

TEST_F(ClockTest, OnlyTheSeatedPlayerOnTurnIsChecked) {
  struct Case {
    const char* name;
    SHORT status, turnSeat, state;
  } cases[] = {{"watcher", 5, 0, 2}, {"not on turn", 4, 1, 2}, {"no game", 4, 0, 3}};
  GoOnline();
  BeginGame();
  CPlayerTimeControl* clock = GetPlayerTimeControl();
  clock->SetMoveSeconds(5000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_nMyStatus = c.status;
    GetPlayerManager()->SetTurnSeat(c.turnSeat);
    g_nGameState = c.state;
    EXPECT_FALSE(clock->CheckTimeout());
  }
  EXPECT_TRUE(Wire(TYPE_TIMEOUT).empty());
}

TEST_F(ClockTest, AClockTickingOnTheVirtualClockSendsTheTimeOutOnce) {
  // The main view's one-second tick: check, then count the second.
  struct TickWnd : CWnd {
    void OnTimer(UINT_PTR) override {
      if (g_nGameState != 2) return;
      GetPlayerTimeControl()->CheckTimeout();
      CPlayerTimeControl* c = GetPlayerTimeControl();
      c->SetMoveSeconds(SHORT(c->GetMoveSeconds() + 1));
    }
  } tick;
  ASSERT_TRUE(tick.CreateEx(0, nullptr, "tick", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  GetPlayerTimeControl()->m_nBasicTime = 10;
  GetPlayerTimeControl()->m_nPeriodLength = 5;
  BeginGame();  // local table: the time-out comes back at once
  ExpectBoxes(1);
  tick.SetTimer(1, 1000);
  m_ui.Advance(30000);
  Pump();
  EXPECT_EQ(Sent(TYPE_TIMEOUT).size(), 1u);
  EXPECT_EQ(g_nGameState, 3);
  // The check at 16 s (over basic 10 + period 5) sends; that tick still counts its second.
  EXPECT_EQ(GetPlayerTimeControl()->GetMoveSeconds(), 17);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"超时判输"});
}

}  // namespace
}  // namespace boardtest
