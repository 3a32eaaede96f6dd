// The board and piece looks: images by colour and size class, names by colour and kind.
#include <gtest/gtest.h>

#include "looks/GameStyle.h"
#include "model/BasePiece.h"
#include "model/GlobalState.h"
#include "model/PieceNames.h"
#include "res/ProgramResources.h"

namespace {

class LooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramResources();
    m_look = GetGameStyle()->GetPieceStyle();
    m_look->LoadImages();
    m_look->LoadPieceNames();
  }
  void TearDown() override { DestroyGameStyle(); }

  static SIZE SizeOf(HGDIOBJ image) { return GetBitmapSize(static_cast<HBITMAP>(image)); }
  CGoPieceStyle* m_look = nullptr;
};

TEST_F(LooksTest, ImagesBySizeClassAndColour) {
  struct Case {
    SHORT colour;
    int size;
    LONG side;  // of the stone bitmap chosen
  };
  for (const Case& c : {Case{0, 28, 32}, Case{0, 27, 26}, Case{1, 40, 32}, Case{1, 12, 26}}) {
    SCOPED_TRACE(c.colour * 100 + c.size);
    CGoPiece stone(1, c.colour, 1);
    HGDIOBJ image = m_look->GetPieceImage(&stone, c.size);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(SizeOf(image).cx, c.side);
  }
  // Image style 0 goes by colour alone: the large stones.
  CGoPiece handicap(0, 0, 0);
  EXPECT_EQ(SizeOf(m_look->GetPieceImage(&handicap, 12)).cx, 32);
  CGoPiece black28(1, 0, 1), black0(0, 0, 0);
  EXPECT_EQ(m_look->GetPieceImage(&black28, 28), m_look->GetPieceImage(&black0, 12));
  EXPECT_EQ(m_look->GetDrawMode(), 1);
}

TEST_F(LooksTest, NoneForNoColourAndNoPiece) {
  CGoPiece none(1, -1, 1);
  EXPECT_EQ(m_look->GetPieceImage(&none, 30), nullptr);
  EXPECT_EQ(m_look->GetPieceImage(nullptr, 30), nullptr);
  EXPECT_EQ(m_look->GetPieceName(&none), "");
  EXPECT_EQ(m_look->GetPieceBitmap(&none), nullptr) << "the Go look has no bitmap map";
}

TEST_F(LooksTest, NamesArePlayedStonesOnly) {
  CGoPiece black(1, 0, 1), white(1, 1, 0), handicap(0, 0, 1);
  EXPECT_EQ(m_look->GetPieceName(&black), "黑子");
  EXPECT_EQ(m_look->GetPieceName(&white), "白子");
  EXPECT_EQ(m_look->GetPieceName(&handicap), "");
  // The move notation takes its names from the look of the current game style.
  EXPECT_EQ(LookUpPieceName(black), "黑子");
  EXPECT_EQ(LookUpPieceName(handicap), "");
}

TEST(GameStyle, MadeOnceUntilDestroyed) {
  CGameStyle* style = GetGameStyle();
  EXPECT_EQ(GetGameStyle(), style);
  EXPECT_NE(style->GetBoardElements(), nullptr);
  DestroyGameStyle();
  EXPECT_EQ(g_pGameStyle, nullptr);
}

}  // namespace
