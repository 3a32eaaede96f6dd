/*
 * Checks that a rectangle includes its left and top edges but not its right and bottom ones, in
 * hit tests and intersections.
 */
#include <gtest/gtest.h>

#include "platform/base/Geometry.h"

TEST(Geometry, RectanglesAreHalfOpen) {
  constexpr CRect r(10, 20, 30, 40);
  static_assert(r.Width() == 20 && r.Height() == 20);
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(30, 25)));
  EXPECT_FALSE(r.PtInRect(CPoint(15, 40)));
  CRect i;
  EXPECT_FALSE(i.IntersectRect(r, CRect(30, 20, 50, 40)));
  EXPECT_TRUE(i.IsRectEmpty());
  EXPECT_TRUE(i.IntersectRect(r, CRect(25, 0, 50, 25)));
  EXPECT_EQ(i, CRect(25, 20, 30, 25));
  CRect u;
  u.UnionRect(r, CRect(0, 0, 1, 1));
  EXPECT_EQ(u, CRect(0, 0, 30, 40));
  // The -5 is packed as the 16-bit FFFB and must be sign-extended, or x would be 65531.
  EXPECT_EQ(CPoint(MAKELPARAM(static_cast<WORD>(-5), 7)), CPoint(-5, 7));
}
