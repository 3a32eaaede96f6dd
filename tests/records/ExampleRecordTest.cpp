/*
 * These tests turn move lists into game records with MakeRecordFromMoveList. One rebuilds the
 * example game and compares it with the stored file byte for byte; the other checks that a bad
 * list is refused with an error naming the move.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"
#include "tests/support/TempDir.h"
#include "tools/recordgen/RecordMaker.h"

namespace {

TEST(ExampleRecord, IsMadeFromItsMoveList) {
  const std::string folder = std::string(TAVELO_SOURCE_DIR) + "/examples/";
  GameRecord record;
  std::string error;
  ASSERT_TRUE(MakeRecordFromMoveList(TempDir::Read(folder + "autumn-game.txt"), &record, &error)) << error;
  EXPECT_EQ(record.m_Moves.size(), 150u);
  TempDir dir;
  ASSERT_TRUE(WriteRecordFile(record, dir / "again.gor"));
  EXPECT_EQ(TempDir::Read(dir / "again.gor"), TempDir::Read(folder + "autumn-game.gor"));
}

TEST(ExampleRecord, IllegalMovesAreNamed) {
  // Move numbers in the errors count from 1. The cases cover an occupied point, a suicide, and a
  // letter and a row outside the board.
  struct Case {
    const char* moves;
    const char* error;
  } cases[] = {
      {"D4 D4", "move 2 (D4) is not allowed"},
      {"A2 C1 B1 A1", "move 4 (A1) is not allowed"},  // white's suicide in the corner
      {"D4 Z9", "move 2: not a point: Z9"},
      {"D4 D20", "move 2: not a point: D20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    GameRecord record;
    std::string error;
    EXPECT_FALSE(MakeRecordFromMoveList(c.moves, &record, &error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
