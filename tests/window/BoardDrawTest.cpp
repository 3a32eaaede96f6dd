// What the live board paints: stones with their move numbers, the last-move frame and the
// territory marks while counting.
#include "tests/window/BoardMarksProbe.h"
#include "tests/window/BoardTestFixture.h"

namespace boardtest {
namespace {

constexpr std::uint32_t kRed = 0xFA1414;      // RGB(250, 20, 20): the newest stone's number
constexpr std::uint32_t kLight = 0xFAFAFA;    // RGB(250, 250, 250): numbers on black stones
constexpr std::uint32_t kNeutral = 0xB43232;  // RGB(180, 50, 50): a neutral point

class BoardDrawTest : public BoardTest {
 public:
  // Counts the pixels of one colour inside a stone's box.
  int CountAround(int x, int y, std::uint32_t colour, int half = 12) {
    const CPoint c = PixelOf(x, y);
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
      for (int dx = -half; dx <= half; ++dx) n += BoardPixel(c.x + dx, c.y + dy) == colour;
    return n;
  }
  void Repaint() {
    Board()->Invalidate(TRUE);
    Pump();
  }
  void Stone(SHORT colour, SHORT x, SHORT y) { Position()->CreatePieceAt(CBasePoint(x, y), 1, colour, 1); }
};

TEST_F(BoardDrawTest, MoveNumbersAreRedOnTheNewestStone) {
  BeginGame();
  for (const auto& [x, y] : {std::pair{3, 3}, {15, 15}, {3, 15}})
    HoverAndClick(PixelOf(x, y).x, PixelOf(x, y).y);
  g_bShowMoveNumbers = 1;
  Repaint();
  EXPECT_GT(CountAround(3, 15, kRed), 0) << "black's second stone, the newest";
  EXPECT_EQ(CountAround(3, 3, kRed), 0);
  EXPECT_EQ(CountAround(15, 15, kRed), 0);
  EXPECT_GT(CountAround(3, 3, kLight), 0) << "light numbers on a black stone";
}

TEST_F(BoardDrawTest, TheNewestStoneIsRedOnTheMoversOwnClientToo) {
  // Online as black: my round moves on as soon as my own move comes back.
  GoOnline();
  BeginGame();
  g_bShowMoveNumbers = 1;
  struct Step {
    SHORT colour, x, y, round;
  } const steps[] = {{0, 3, 3, 1}, {1, 15, 15, 1}, {0, 3, 15, 2}};
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.x << "," << step.y);
    PostMove(2, step.colour, step.x, step.y, step.round);
    Repaint();
    for (const Step& other : steps) {
      if (&other > &step) break;
      EXPECT_EQ(CountAround(other.x, other.y, kRed) > 0, &other == &step);
    }
  }
  // After an undo the newest stone left is red.
  UndoAnswerBody answer;
  answer.m_nSteps = 1;
  answer.m_nAgree = 1;
  Post(TYPE_UNDOANSWER, answer);
  Repaint();
  EXPECT_GT(CountAround(3, 3, kRed), 0);
  EXPECT_EQ(CountAround(15, 15, kRed), 0);
}

TEST_F(BoardDrawTest, TheLastMoveFrameGivesWayToMoveNumbers) {
  BeginGame();
  HoverAndClick(PixelOf(9, 9).x, PixelOf(9, 9).y);
  ASSERT_EQ(Board()->GetLastMoveMarks().size(), 2u);
  // The frame is drawn only while move numbers are off.
  auto marks = [&] { return CountMarkPixels(*Board()); };
  g_bShowMoveNumbers = 0;
  EXPECT_GT(marks(), 0);
  g_bShowMoveNumbers = 1;
  EXPECT_EQ(marks(), 0);
}

TEST_F(BoardDrawTest, TerritoryMarksOwnedPointsAndDeadStones) {
  // A black wall on column 8 and a white wall on column 10 split the board. The white stone at
  // (3,3) lies in black's area and is dead.
  for (SHORT y = 0; y <= 18; ++y) Stone(0, 8, y), Stone(1, 10, y);
  Stone(1, 3, 3);
  Position()->JudgeTerritory();
  Repaint();
  const std::uint32_t wallBefore = BoardPixel(PixelOf(8, 5).x, PixelOf(8, 5).y);
  g_bShowTerritory = 1;
  Repaint();
  const CPoint dead = PixelOf(3, 3), black = PixelOf(2, 12), white = PixelOf(14, 5);
  EXPECT_EQ(BoardPixel(dead.x, dead.y), 0x000000u) << "a dead white stone gets black's square";
  EXPECT_EQ(BoardPixel(black.x + 3, black.y + 3), 0x000000u);
  EXPECT_EQ(BoardPixel(white.x - 4, white.y - 4), 0xFFFFFFu);
  EXPECT_EQ(CountAround(14, 5, 0xFFFFFF, 6), 64) << "an 8 x 8 square";
  EXPECT_EQ(BoardPixel(PixelOf(8, 5).x, PixelOf(8, 5).y), wallBefore) << "an owner's own stone is not marked";
}

TEST_F(BoardDrawTest, NeutralPointsGetADarkRedSquareAndNeutralStonesNone) {
  // Two eyes, black's at (10,10) and white's in the corner at (0,9); the judgement leaves the open
  // board and the white stone at (2,10) neutral.
  for (auto [x, y] : {std::pair{10, 11}, {11, 10}, {1, 11}, {10, 9}, {9, 10}}) Stone(0, SHORT(x), SHORT(y));
  for (auto [x, y] : {std::pair{0, 10}, {1, 9}, {0, 8}, {2, 10}}) Stone(1, SHORT(x), SHORT(y));
  Position()->JudgeTerritory();
  Repaint();
  const std::uint32_t stoneBefore = BoardPixel(PixelOf(2, 10).x, PixelOf(2, 10).y);
  g_bShowTerritory = 1;
  Repaint();
  EXPECT_EQ(CountAround(5, 5, kNeutral, 6), 64);
  EXPECT_EQ(BoardPixel(PixelOf(10, 10).x, PixelOf(10, 10).y), 0x000000u) << "black's eye";
  EXPECT_EQ(BoardPixel(PixelOf(2, 10).x, PixelOf(2, 10).y), stoneBefore);
}

TEST_F(BoardDrawTest, CoordinatesWaitForTheFirstSeat) {
  auto labels = [&] {
    CClientDC screen(Board());
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 600, 600);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 600, 600, RGB(255, 255, 255));
    Board()->DrawCoordinates(&dc);
    int changed = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 600; ++x) changed += dc.GetPixel(x, y) != RGB(255, 255, 255);
    dc.SelectObject(old);
    return changed;
  };
  GetPlayerManager()->SetFirstSeat(-1);
  EXPECT_EQ(labels(), 0);
  GetPlayerManager()->SetFirstSeat(0);
  EXPECT_GT(labels(), 0);
}

TEST_F(BoardDrawTest, TheWholePipelineDrawsTilesGridStarsAndLabels) {
  // The study board draws this way; the live board's skin image carries all but the stones.
  ExpectBoxes(1);
  Board()->Draw(nullptr);
  EXPECT_EQ(BoxTexts().back(), "pDC=NULL");

  CClientDC screen(Board());
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, 542, 542);
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, 542, 542, RGB(1, 2, 3));
  Board()->Draw(&dc);
  constexpr COLORREF kLine = RGB(100, 100, 110);
  EXPECT_NE(dc.GetPixel(5, 5), RGB(1, 2, 3)) << "the wood tiles";
  EXPECT_EQ(dc.GetPixel(28, 100), kLine) << "the first column line";
  EXPECT_EQ(dc.GetPixel(100, 28 + 18 * 27), kLine) << "the last row line";
  const CPoint star = PixelOf(9, 9);
  EXPECT_EQ(dc.GetPixel(star.x - 2, star.y - 4), kLine) << "a corner arm of the centre star";
  EXPECT_EQ(dc.GetPixel(star.x - 4, star.y - 2), kLine);
  dc.SelectObject(old);
}

}  // namespace
}  // namespace boardtest
