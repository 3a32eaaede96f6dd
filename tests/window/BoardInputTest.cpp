// Hovering, clicking and sending moves on the live board.
#include <algorithm>
#include <functional>

#include "tests/window/BoardTestFixture.h"

namespace boardtest {
namespace {

// Tests that call GoOnline read outgoing moves from Wire and must post the returning move
// themselves with PostMove. Tests in local mode read them from Sent, and there the loopback brings
// each move back.
class BoardInputTest : public BoardTest {
 public:
  // Puts stones on the position directly (no history), as a test's starting position.
  void Stone(SHORT colour, SHORT x, SHORT y) { Position()->CreatePieceAt(CBasePoint(x, y), 1, colour, 1); }
};

TEST_F(BoardInputTest, PixelsMapToPointsWithTheMarginInColumnZero) {
  struct Case {
    int px, py, x, y;
    bool valid;
  } cases[] = {{10, 10, 0, 0, true},
               {41, 41, 0, 0, true},
               {42, 42, 1, 1, true},
               {530, 100, 19, 3, false},
               {0, 541, 0, 19, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
    const CBasePoint p = Board()->PixelToPoint(c.px, c.py);
    EXPECT_EQ(p.GetX(), c.x);
    EXPECT_EQ(p.GetY(), c.y);
    EXPECT_EQ(Board()->IsValidPoint(p), c.valid);
  }
  // A board without its geometry names no point (and divides by nothing).
  CGoBoard bare;
  EXPECT_FALSE(bare.IsValidPoint(bare.PixelToPoint(10, 10)));
}

TEST_F(BoardInputTest, ClickSendsTheMoveAndLocksTheBoardUntilItComesBack) {
  GoOnline();
  BeginGame();
  // The seconds set here travel in the move record, as the 7 near the end of the expected bytes.
  GetPlayerTimeControl()->SetMoveSeconds(7);
  const CPoint at = PixelOf(3, 15);
  HoverAndClick(at.x, at.y);

  const std::vector<Received> moves = Wire(TYPE_MOVE);
  ASSERT_EQ(moves.size(), 1u);
  // Numbers go out with the high byte first. A point's code is 100 * x + y, so (3,15) is 315, or
  // 0x013B, and takes four bytes, while the kind, colour, seconds and round take two each.
  const std::vector<BYTE> expected = {0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0x01, 0x3B, 0, 0, 0x01, 0x3B, 0, 7, 0, 1};
  EXPECT_EQ(moves[0].body, expected) << "kind 2, black, piece kind 1, from = to = 315, 7 s, round 1";
  EXPECT_TRUE(Board()->IsBusy());
  EXPECT_FALSE(Position()->HasPieceAt(CBasePoint(3, 15)))
      << "the position changes only when the move returns";

  // A second click before the echo only sounds the refusal.
  m_sounds.clear();
  HoverAndClick(PixelOf(4, 4).x, PixelOf(4, 4).y);
  EXPECT_EQ(Wire(TYPE_MOVE).size(), 1u);
  EXPECT_EQ(m_sounds, std::vector<UINT>{504});

  // This plays the server's part: the same move comes back, which places the stone and unlocks the
  // board.
  PostMove(2, 0, 3, 15, 1);
  EXPECT_FALSE(Board()->IsBusy());
  EXPECT_TRUE(Position()->HasPieceAt(CBasePoint(3, 15)));
}

// One way for a click to be refused: setUp prepares the position or the state, then the point (x,
// y) is clicked.
struct RefusalCase {
  // Also used as the suffix of the test's name, so it must be unique and hold only letters, digits
  // or underscores.
  const char* name;
  // Runs after BeginGame. It takes the fixture as an argument because the lambdas stand outside
  // the class and can reach only its public members.
  std::function<void(BoardInputTest&)> setUp;
  SHORT x, y;
  UINT sound;  // 0: silent
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusedClickTest : public BoardInputTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedClickTest, SendsNothing) {
  const RefusalCase& c = GetParam();
  GoOnline();
  BeginGame();
  c.setUp(*this);
  // Cleared after setUp, since a move posted there may make sounds of its own.
  m_sounds.clear();
  const CPoint at = PixelOf(c.x, c.y);
  HoverAndClick(at.x, at.y);
  EXPECT_TRUE(Wire(TYPE_MOVE).empty());
  EXPECT_EQ(m_sounds, c.sound ? std::vector<UINT>{c.sound} : std::vector<UINT>{});
}

// In the corner case a black stone at (0,0) would have only (1,0) and (0,1) as neighbours, both
// white, so it would have no liberty. The last case clicks column 19, one past the last column,
// 18, and expects silence rather than the refusal sound.
INSTANTIATE_TEST_SUITE_P(
    Board, RefusedClickTest,
    testing::Values(RefusalCase{"Occupied", [](BoardInputTest& t) { t.Stone(1, 3, 3); }, 3, 3, 504},
                    RefusalCase{"SuicideInTheCorner",
                                [](BoardInputTest& t) { t.Stone(1, 1, 0), t.Stone(1, 0, 1); }, 0, 0, 504},
                    RefusalCase{"KoAfterWhitesCapture",
                                [](BoardInputTest& t) {
                                  // White at (3,3) takes the black stone at (4,3); black may not take back at
                                  // once.
                                  for (auto [x, y] : {std::pair{3, 2}, {2, 3}, {3, 4}, {4, 3}})
                                    t.Stone(0, SHORT(x), SHORT(y));
                                  // With these the black stone at (4,3) has (3,3) as its only
                                  // liberty. White's move there takes it and leaves white's own
                                  // stone with (4,3) as its only liberty, so taking back would
                                  // restore the earlier position.
                                  for (auto [x, y] : {std::pair{4, 2}, {5, 3}, {4, 4}})
                                    t.Stone(1, SHORT(x), SHORT(y));
                                  GetPlayerManager()->SetTurnSeat(1);
                                  t.PostMove(2, 1, 3, 3, 1);
                                  // Without the capture the click would be refused as occupied,
                                  // with the same sound, and the case would not test the ko.
                                  ASSERT_FALSE(t.Position()->HasPieceAt(CBasePoint(4, 3)));
                                },
                                4, 3, 504},
                    RefusalCase{"OutOfTurn", [](BoardInputTest&) { GetPlayerManager()->SetTurnSeat(1); }, 9,
                                9, 504},
                    RefusalCase{"WhileCounting", [](BoardInputTest&) { g_bCounting = 1; }, 9, 9, 504},
                    RefusalCase{"Spectator", [](BoardInputTest&) { g_nMyStatus = 5; }, 9, 9, 504},
                    RefusalCase{"OutsideTheBoard", [](BoardInputTest&) {}, 19, 5, 0}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The hover test passed while the game ran; then the game ends by resignation, by time or by seal.
class StaleHoverTest : public BoardInputTest, public testing::WithParamInterface<WORD> {};

TEST_P(StaleHoverTest, NoMoveOnceTheGameHasEnded) {
  GoOnline();
  BeginGame();
  const CPoint at = PixelOf(9, 9);
  // The hover result is worked out here, while a move is still allowed. The later Click does not
  // hover again, so the board must check the game's state at the click itself.
  Hover(at.x, at.y);
  ASSERT_TRUE(Board()->IsPointPlayable());
  switch (GetParam()) {
    case TYPE_RESIGN:
      Post(TYPE_RESIGN, ResignBody{});
      break;
    case TYPE_TIMEOUT:
      // Announced before the message is posted, because handling the message opens the box.
      ExpectBoxes(1);  // "超时判输"
      Post(TYPE_TIMEOUT, TimeoutBody{});
      break;
    default: {
      // The sealed game's name, left as proposed; then, no game now: the start notice opens.
      m_ui.OnModal("请输入续盘名称", [&](HWND dialog) { m_ui.ClickChild(dialog, IDOK); });
      SealAnswerBody seal;
      seal.m_nAgree = 1;
      Post(TYPE_SEALANSWER, seal);
    }
  }
  // Makes sure the posted message took effect; otherwise the click below would be an ordinary
  // move.
  ASSERT_NE(g_nGameState, 2);
  m_sounds.clear();
  Click(at.x, at.y);
  EXPECT_TRUE(Wire(TYPE_MOVE).empty());
  EXPECT_EQ(m_sounds, std::vector<UINT>{504});
}

// A value added here needs its own case in the switch, or it falls into the default branch and is
// handled as a seal.
INSTANTIATE_TEST_SUITE_P(Board, StaleHoverTest, testing::Values(TYPE_RESIGN, TYPE_TIMEOUT, TYPE_SEALANSWER));

// BeginGame is deliberately absent, so each click must give both the refusal sound and the notice.
TEST_F(BoardInputTest, ClickBeforeTheStartShowsTheStartNoticeEveryTime) {
  GoOnline();
  for (int i = 0; i < 2; ++i) {
    Click(PixelOf(9, 9).x, PixelOf(9, 9).y);
    m_ui.Advance(1000);  // two clicks, not a double click
  }
  EXPECT_TRUE(Wire(TYPE_MOVE).empty());
  EXPECT_EQ(m_sounds, (std::vector<UINT>{504, 504}));
  EXPECT_EQ(Boxes(), (std::vector<std::string>(2, "提 示|请按“开始”按钮进行游戏！"))) << "a notice at each click";
}

TEST_F(BoardInputTest, TheCrossFollowsPlayablePoints) {
  GoOnline();
  BeginGame();
  Stone(1, 5, 5);
  const int a = CBasePoint(4, 4).GetCode();
  Hover(PixelOf(4, 4).x, PixelOf(4, 4).y);
  // The cross is held as the point's code twice, here 404 and 404; an empty list means no cross.
  EXPECT_EQ(Board()->GetSelectionMarks(), (std::list<PointCode>{a, a}));
  Hover(PixelOf(5, 5).x, PixelOf(5, 5).y);
  EXPECT_TRUE(Board()->GetSelectionMarks().empty());
  EXPECT_FALSE(Board()->IsPointPlayable());
  const int b = CBasePoint(6, 6).GetCode();
  Hover(PixelOf(6, 6).x, PixelOf(6, 6).y);
  EXPECT_EQ(Board()->GetSelectionMarks(), (std::list<PointCode>{b, b}));
}

TEST_F(BoardInputTest, AClickDecidesOnThePositionAsItIsWhenAnUndoPutsAStoneBackUnderTheCursor) {
  // Black's stone at (6,6) will take the two white stones at (5,5) and (6,5).
  for (auto [x, y] : {std::pair{4, 5}, {7, 5}, {5, 4}, {6, 4}, {5, 6}}) Stone(0, SHORT(x), SHORT(y));
  // The two white stones share one last liberty, (6,6), which black fills with the third move
  // below.
  for (auto [x, y] : {std::pair{5, 5}, {6, 5}}) Stone(1, SHORT(x), SHORT(y));
  BeginGame();  // local: one user plays both colours
  for (auto [x, y] : {std::pair{15, 15}, {15, 3}, {6, 6}}) HoverAndClick(PixelOf(x, y).x, PixelOf(x, y).y);
  ASSERT_FALSE(Position()->HasPieceAt(CBasePoint(5, 5)));
  // Two stones were taken, so a white stone at (5,5) has a liberty at (6,5) and the point is
  // neither suicide nor a ko.
  Hover(PixelOf(5, 5).x, PixelOf(5, 5).y);  // white may play into the gap
  ASSERT_TRUE(Board()->IsPointPlayable());

  UndoRequestBody undo;
  undo.m_nSeat = 0;
  undo.m_nSteps = 1;
  // In local mode the request is carried out at once, without a separate answer. The mouse does
  // not move, so the board itself has to drop the hovered point and its cross.
  Post(TYPE_UNDOREQUEST, undo);
  ASSERT_TRUE(Position()->HasPieceAt(CBasePoint(5, 5))) << "the undo puts the white stones back";
  EXPECT_FALSE(Board()->IsPointPlayable());
  EXPECT_TRUE(Board()->GetSelectionMarks().empty());

  m_sounds.clear();
  Click(PixelOf(5, 5).x, PixelOf(5, 5).y);
  // The three are the moves played before the undo; the click adds none.
  EXPECT_EQ(Sent(TYPE_MOVE).size(), 3u) << "no move onto the occupied point";
  EXPECT_EQ(m_sounds, std::vector<UINT>{504});
}

// A19 is the point (0,0), whose code is 0, so a hovered code of 0 must not be taken for no point
// at all.
TEST_F(BoardInputTest, ALegalMoveIsPlayedOnA19AtFirstAndAfterLeavingTheBoardAndComingBack) {
  GoOnline();
  BeginGame();
  HoverAndClick(PixelOf(0, 0).x, PixelOf(0, 0).y);
  ASSERT_EQ(Wire(TYPE_MOVE).size(), 1u) << "the first hover on A19 is a hover like any other";
  EXPECT_EQ(Wire(TYPE_MOVE)[0].As<MoveRecord>().m_nFrom, CBasePoint(0, 0).GetCode());
  PostMove(2, 0, 0, 0, 1);
  // White's reply gives the turn back to black, whose next click can then be accepted.
  PostMove(2, 1, 15, 15, 1);

  Hover(PixelOf(9, 9).x, PixelOf(9, 9).y);
  // Pixel 535 lies beyond 527, the end of the last column's range, and so maps to column 19.
  Hover(535, PixelOf(9, 9).y);  // the right margin, off the board
  EXPECT_FALSE(Board()->IsPointPlayable());
  // This is the same point as before the mouse left, so it has to be judged again and not skipped
  // as unchanged.
  HoverAndClick(PixelOf(9, 9).x, PixelOf(9, 9).y);
  ASSERT_EQ(Wire(TYPE_MOVE).size(), 2u);
  EXPECT_EQ(Wire(TYPE_MOVE)[1].As<MoveRecord>().m_nFrom, CBasePoint(9, 9).GetCode());
}

TEST_F(BoardInputTest, AQuickSecondClickIsAClick) {
  // Online the second click finds the board waiting for the echo; in local mode the echo has put
  // the stone there. Either way it is refused with its sound, and one move goes out.
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "local");
    // The first pass leaves a stone on (9,9), the point clicked again in the second, so each pass
    // starts with an empty and unlocked board.
    Position()->Reset();
    Board()->SetBusy(false);
    if (online) GoOnline();
    BeginGame();
    m_sounds.clear();
    m_ui.DoubleClick(m_imp->GetWindowHandle(), POINT{PixelOf(9, 9).x, PixelOf(9, 9).y});
    Pump();
    EXPECT_EQ(online ? Wire(TYPE_MOVE).size() : Sent(TYPE_MOVE).size(), 1u);
    // Only the refusal sound is counted, so other sounds from the accepted move do not matter.
    EXPECT_EQ(std::count(m_sounds.begin(), m_sounds.end(), 504u), 1);
  }
}

TEST_F(BoardInputTest, ARecoveryForgetsTheHoveredPoint) {
  GoOnline();
  BeginGame();
  Hover(PixelOf(9, 9).x, PixelOf(9, 9).y);
  ASSERT_TRUE(Board()->IsPointPlayable());
  RecoverPlayBody play;
  // No mouse movement follows, so the hovered point and the cross must be dropped by the recovery
  // itself.
  Post(TYPE_RECOVERPLAY, play);
  EXPECT_FALSE(Board()->IsPointPlayable());
  EXPECT_TRUE(Board()->GetSelectionMarks().empty());
}

TEST_F(BoardInputTest, LocalModePlaysBothColoursInTurn) {
  BeginGame();
  HoverAndClick(PixelOf(3, 3).x, PixelOf(3, 3).y);
  HoverAndClick(PixelOf(15, 15).x, PixelOf(15, 15).y);
  const std::vector<Received> moves = Sent(TYPE_MOVE);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].As<MoveRecord>().m_nColor, 0);
  EXPECT_EQ(moves[1].As<MoveRecord>().m_nColor, 1);
  CBasePiece piece;
  ASSERT_TRUE(Position()->HasPieceAt(CBasePoint(15, 15), &piece));
  EXPECT_EQ(piece.GetColor(), 1);
  // The sequence runs through both colours together: black's stone is 1 and white's is 2.
  EXPECT_EQ(piece.GetSequence(), 2);
}

}  // namespace
}  // namespace boardtest
