/*
 * Checks that scores are summed by kind and looked up by key and kind, with 0 when nothing
 * matches.
 */
#include <gtest/gtest.h>

#include "social/UserScore.h"

namespace {

TEST(UserScoreTest, SumsByKindAndFindsByKeyAndKind) {
  EXPECT_EQ(SumOfKind({}, 1), 0);
  EXPECT_EQ(ScoreOf({}, 1, 1), 0);
  const std::vector<CUserScore> scores = {{1, 1, 10}, {2, 1, 5}, {1, 2, 7}};
  // The second field is the kind: 10 + 5 are of kind 1.
  EXPECT_EQ(SumOfKind(scores, 1), 15);
  EXPECT_EQ(SumOfKind(scores, 3), 0);
  EXPECT_EQ(ScoreOf(scores, 1, 2), 7);
  EXPECT_EQ(ScoreOf(scores, 2, 2), 0);
}

}  // namespace
