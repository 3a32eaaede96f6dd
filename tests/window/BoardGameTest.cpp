// A short local game played by clicks through the loopback: captures, a refused ko recapture, the
// position, the prisoners and the screen.
#include <cstdlib>

#include "tests/window/BoardTestFixture.h"

namespace boardtest {
namespace {

class BoardGameTest : public BoardTest {
 public:
  void Play(int x, int y) { HoverAndClick(PixelOf(x, y).x, PixelOf(x, y).y); }
  // The board as text, rows top to bottom over the given columns: x black, o white, . empty.
  std::string Rows(int x0, int x1, int y0, int y1) {
    std::string out;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        CBasePiece piece;
        out += !Position()->HasPieceAt(CBasePoint(SHORT(x), SHORT(y)), &piece) ? '.'
               : piece.GetColor() == 0                                         ? 'x'
                                                                               : 'o';
      }
      out += '\n';
    }
    return out;
  }
  std::string ScreenshotPath(const char* name) {
    const char* dir = std::getenv("TAVELO_SCREENSHOTS");
    return std::string(dir ? dir : TAVELO_TEST_OUTPUT_DIR) + "/" + name;
  }
};

TEST_F(BoardGameTest, CapturesAndAKoThroughTheLoopback) {
  BeginGame();
  // Black builds the ko shape, white takes the black stone at (4,3).
  for (const auto& [x, y] : {std::pair{3, 2}, {4, 2}, {2, 3}, {5, 3}, {3, 4}, {4, 4}, {4, 3}, {3, 3}})
    Play(x, y);
  EXPECT_EQ(Rows(2, 5, 2, 4),
            ".xo.\n"
            "xo.o\n"
            ".xo.\n");
  EXPECT_EQ(GetPlayerManager()->GetPrisoners(1), 1);

  // Black may not take back at once.
  m_sounds.clear();
  Play(4, 3);
  EXPECT_EQ(m_sounds, std::vector<UINT>{504});
  EXPECT_EQ(Sent(TYPE_MOVE).size(), 8u);

  // After a move elsewhere the ko is over, and black takes the white stone at (3,3).
  Play(15, 15);
  Play(16, 16);
  Play(4, 3);
  EXPECT_EQ(Rows(2, 5, 2, 4),
            ".xo.\n"
            "x.xo\n"
            ".xo.\n");
  EXPECT_EQ(GetPlayerManager()->GetPrisoners(0), 1);
  EXPECT_EQ(GetPlayerManager()->GetPrisoners(1), 1);
  EXPECT_EQ(Position()->GetMoveMap().size(), 11u);
  EXPECT_EQ(Board()->GetLastMoveMarks(), (std::list<PointCode>{403, 403}));

  // The screen: a stone where black retook, the board's own colour where white's stone was.
  Board()->Invalidate(TRUE);
  Pump();
  const CPoint taken = PixelOf(3, 3), stone = PixelOf(4, 3);
  EXPECT_NE(BoardPixel(stone.x, stone.y), BoardPixel(taken.x, taken.y));
  EXPECT_TRUE(m_ui.Screenshot(ScreenshotPath("board-lastmove.png")));

  // Move numbers on, and the territory after both agree to count.
  g_bShowMoveNumbers = 1;
  Position()->JudgeTerritory();  // the button board judges when the count is agreed
  Post(TYPE_COUNTREQUEST, CountRequestBody{});
  EXPECT_EQ(g_bShowTerritory, 1);
  Board()->Invalidate(TRUE);
  Pump();
  EXPECT_TRUE(m_ui.Screenshot(ScreenshotPath("board-game.png")));
}

TEST_F(BoardGameTest, AGameInProgressOnTheScreen) {
  // Forty moves: black builds a wall down column 8, white one down column 10, and each side has
  // an invader deep in the other's area. Then move numbers on, the count agreed, territory shown.
  BeginGame();
  for (SHORT y = 0; y < 19; ++y) {
    Play(8, y);
    Play(10, 18 - y);
  }
  Play(14, 6);  // a black invader in white's area
  Play(3, 12);  // a white invader in black's area
  ASSERT_EQ(Position()->GetBoardMap().size(), 40u);
  g_bShowMoveNumbers = 1;
  Position()->JudgeTerritory();  // the button board judges when the count is agreed
  Post(TYPE_COUNTREQUEST, CountRequestBody{});
  Board()->Invalidate(TRUE);
  Pump();
  const CPoint newest = PixelOf(3, 12);
  int red = 0;
  for (int dy = -8; dy <= 8; ++dy)
    for (int dx = -8; dx <= 8; ++dx) red += BoardPixel(newest.x + dx, newest.y + dy) == 0xFA1414;
  EXPECT_GT(red, 0) << "the newest stone's number is red";
  EXPECT_EQ(BoardPixel(PixelOf(3, 12).x - 3, PixelOf(3, 12).y + 3), 0x000000u) << "the white invader is dead";
  EXPECT_TRUE(m_ui.Screenshot(ScreenshotPath("board-in-progress.png")));
}

}  // namespace
}  // namespace boardtest
