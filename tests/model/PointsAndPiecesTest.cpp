/*
 * Checks the small value types that the position is built from, without a fixture or global state.
 * Points are turned into integer codes and back and compared; pieces are checked for their
 * defaults, for colour and rank comparisons, and for the way the Go factory fills them.
 */
#include <gtest/gtest.h>

#include "model/BasePiece.h"
#include "model/BasePoint.h"

TEST(BasePoint, CodesRoundTripThroughPoints) {
  struct Case {
    SHORT x, y, z;
    // The code is z * 10000 + x * 100 + y, so (7,2) on layer 3 gives 30702. A y of -1 at column 0
    // gives -1 and must decode to the same pair.
    PointCode code;
  } const cases[] = {{3, 15, 0, 315}, {0, 0, 0, 0}, {18, 18, 0, 1818}, {0, -1, 0, -1}, {7, 2, 3, 30702}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CBasePoint(c.x, c.y, c.z).GetCode(), c.code);
    // Starts at (9,9,9), so a coordinate that SetCode failed to overwrite would show.
    CBasePoint point(9, 9, 9);
    point.SetCode(c.code);
    EXPECT_EQ(point.GetX(), c.x);
    EXPECT_EQ(point.GetY(), c.y);
    EXPECT_EQ(point.GetZ(), c.z);
    EXPECT_EQ(point.GetCode(), c.code);
  }
  // The decoders do not look at the point itself.
  const CBasePoint any(5, 5);
  EXPECT_EQ(any.CodeToX(-1), 0);
  EXPECT_EQ(any.CodeToY(-1), -1);
  EXPECT_EQ(any.CodeToZ(-1), 0);
}

TEST(BasePoint, EqualityIgnoresTheLayer) {
  EXPECT_TRUE(CBasePoint(1, 2, 0) == CBasePoint(1, 2, 5));
  EXPECT_FALSE(CBasePoint(1, 2) == CBasePoint(2, 1));
}

TEST(BasePiece, DefaultsAndRankComparisons) {
  const CBasePiece empty;
  EXPECT_EQ(empty.GetKind(), -1);
  EXPECT_EQ(empty.GetColor(), -1);
  EXPECT_EQ(empty.GetSequence(), 1);
  EXPECT_EQ(empty.GetImageStyle(), -1);

  const CGoPiece black1(1, 0, 1), white1(1, 1, 1), black2(1, 0, 1), white0(0, 1, 1);
  EXPECT_TRUE(black1.IsSameRankOtherColor(&white1));
  EXPECT_FALSE(black1.IsSameRankOtherColor(&black2));  // same colour, same kind
  EXPECT_FALSE(black1.IsSameRankOtherColor(&white0));  // other colour, other kind
  EXPECT_TRUE(empty.IsOtherColor(black1));
  EXPECT_TRUE(white0.IsLowerRank(&black1));
  EXPECT_TRUE(black1.IsHigherRank(&white0));
  EXPECT_FALSE(black1.IsHigherRank(&white1));
}

TEST(GoPieceFactory, TakesColourFirst) {
  CGoPieceFactory factory;
  // The factory takes colour, then kind, while the CGoPiece constructor takes kind, then colour;
  // swapped arguments would compile unnoticed.
  const std::unique_ptr<CBasePiece> piece = factory.CreatePiece(1, 0, 1);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->GetColor(), 1);
  EXPECT_EQ(piece->GetKind(), 0);
  EXPECT_EQ(piece->GetImageStyle(), 1);
  EXPECT_NE(dynamic_cast<CGoPiece*>(piece.get()), nullptr);
}
