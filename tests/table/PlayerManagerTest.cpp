/*
 * Checks how CPlayerManager files people at a table and derives seats, turns and colours from
 * them. Records come in through AddPerson from server bodies or AddLobbyPerson from ready-made
 * records; in these tests status 4 goes to Players, keyed by seat, and status 5 to Others, keyed
 * by user id. Lookups return pointers into those records, so much of the checking is about which
 * pointer comes back and how long it stays valid. Seat arithmetic also depends on the global
 * g_nSeatCount, which the fixture sets to 2 and puts back to 0.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/GlobalState.h"
#include "table/PlayerManager.h"
#include "wire/TableBodies.h"

namespace {

// Builds a server body with just the fields these tests vary. The copy stops one byte short of the
// name field, leaving its last byte alone.
UserInfoBody Body(std::uint32_t id, SHORT status, SHORT seat, const char* name = "p") {
  UserInfoBody b;
  b.id = id;
  b.status = status;
  b.seatno = seat;
  std::strncpy(b.username, name, sizeof b.username - 1);
  return b;
}

class PlayerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { g_nSeatCount = 2; }
  void TearDown() override { g_nSeatCount = 0; }
  CPlayerManager table;
};

// The watcher's record stays in Others when the same id arrives as a player, so pointers to it
// remain valid. Both maps now hold id 42, and FindById must prefer the one in Players.
TEST_F(PlayerManagerTest, WatcherWhoSitsDownGetsAPlayerRecordThatIdLookupsFindFirst) {
  const UserInfoBody watcher = Body(42, 5, 1), player = Body(42, 4, 1);
  table.AddPerson(&watcher);
  PersonRecord* old = table.FindById(42);
  table.AddPerson(&player);
  ASSERT_EQ(table.Players().size(), 1u);
  ASSERT_EQ(table.Others().size(), 1u);
  EXPECT_NE(table.FindById(42), old);
  EXPECT_EQ(table.FindById(42), table.Players().at(1));
  EXPECT_EQ(table.Others().at(42), old);
}

TEST_F(PlayerManagerTest, WatchersAreKeyedByTheirFullUserId) {
  // The ids agree in their low 16 bits; each keeps a record of its own.
  const UserInfoBody a = Body(0x00010007, 5, -1, "a"), b = Body(0x00020007, 5, -1, "b");
  table.AddPerson(&a);
  table.AddPerson(&b);
  EXPECT_EQ(table.Others().size(), 2u);
  ASSERT_NE(table.FindById(0x00010007), nullptr);
  EXPECT_STREQ(table.FindById(0x00010007)->username, "a");
  EXPECT_STREQ(table.FindById(0x00020007)->username, "b");
  // The same id again refills its record.
  PersonRecord* record = table.FindById(0x00020007);
  // Status 5 again, so the body goes to the existing watcher record and refills it in place; a
  // pointer taken earlier sees the new name.
  const UserInfoBody again = Body(0x00020007, 5, 1, "b2");
  table.AddPerson(&again);
  EXPECT_EQ(table.FindById(0x00020007), record);
  EXPECT_STREQ(record->username, "b2");
  EXPECT_TRUE(table.RemovePerson(0x00010007));
  EXPECT_FALSE(table.HasPerson(0x00010007));
  EXPECT_TRUE(table.HasPerson(0x00020007));
}

TEST_F(PlayerManagerTest, ServerNamesAreBoundedByTheirField) {
  UserInfoBody b = Body(5, 4, 0);
  std::memset(b.username, 'x', sizeof b.username);  // no terminator
  table.AddPerson(&b);
  EXPECT_EQ(std::strlen(table.FindById(5)->username), sizeof b.username - 1);
}

TEST_F(PlayerManagerTest, PlayersAreNeverRemovedAndReplacedRecordsStayValid) {
  const UserInfoBody p = Body(1, 4, 0);
  table.AddPerson(&p);
  EXPECT_FALSE(table.RemovePerson(1));
  EXPECT_TRUE(table.HasPerson(1));
  // The test does not delete these records: AddLobbyPerson hands them to the table. Replacing the
  // one at seat 1 must not free it, or the last check would read freed memory.
  auto* first = new PersonRecord();
  first->id = 9, first->seatno = 1;
  auto* second = new PersonRecord();
  second->id = 10, second->seatno = 1;
  table.AddLobbyPerson(first, true);
  table.AddLobbyPerson(first, true);  // the same record twice is owned once
  table.AddLobbyPerson(second, true);
  EXPECT_EQ(table.FindBySeat(1), second);
  EXPECT_EQ(first->id, 9u);  // still alive for whoever points to it
}

TEST_F(PlayerManagerTest, MeByNameSeatOrderAndTurn) {
  EXPECT_TRUE(table.IsMyTurn());  // nobody has a seat: both -1
  EXPECT_EQ(table.GetMySeat(), -1);
  // One name is a prefix of the other, so a prefix comparison would pick id 1 for "lin". An
  // unknown name leaves the current choice alone.
  const UserInfoBody a = Body(1, 4, 0, "li"), b = Body(2, 4, 1, "lin");
  table.AddPerson(&a);
  table.AddPerson(&b);
  table.SetMeByName("lin");
  EXPECT_EQ(table.GetMyId(), 2u);
  table.SetMeByName("nobody");
  EXPECT_EQ(table.GetMyId(), 2u);
  EXPECT_EQ(table.GetMySeat(), 1);
  table.SetTurnSeat(0);
  EXPECT_FALSE(table.IsMyTurn());
  // The turn moves from seat 0 to seat 1, which is mine.
  table.AdvanceTurn(true);
  EXPECT_TRUE(table.IsMyTurn());
}

TEST_F(PlayerManagerTest, NextSeat) {
  const UserInfoBody a = Body(1, 4, 0);
  table.AddPerson(&a);
  EXPECT_EQ(table.NextSeat(0, true), 0);  // only seat 0 occupied
  EXPECT_EQ(table.NextSeat(-1, true), -1);
  const UserInfoBody b = Body(2, 4, 1);
  table.AddPerson(&b);
  EXPECT_EQ(table.NextSeat(0, true), 1);
  EXPECT_EQ(table.NextSeat(0, false), 1);
  EXPECT_EQ(table.NextSeat(1, true), 0);
  // Without a seat count the step is plain plus or minus one, with no wrap and no look at who is
  // seated.
  g_nSeatCount = 0;
  EXPECT_EQ(table.NextSeat(5, true), 6);
  EXPECT_EQ(table.NextSeat(5, false), 4);
  CPlayerManager empty;
  g_nSeatCount = 2;
  EXPECT_EQ(empty.NextSeat(0, true), -1);
}

TEST_F(PlayerManagerTest, AssignOrdersGivesSeatsAndTheirWatchersTheirColour) {
  const UserInfoBody p0 = Body(1, 4, 0), p1 = Body(2, 4, 1), w0 = Body(3, 5, 0), w1 = Body(4, 5, 1);
  for (const auto* b : {&p0, &p1, &w0, &w1}) table.AddPerson(b);
  table.AssignOrders(0);  // no first seat yet: nothing happens
  EXPECT_EQ(table.GetSeatOrder(0), -1);
  table.SetFirstSeat(1);
  // Seat 1 is first, so its player (id 2) and watcher (id 4) get order 0, while seat 0 with ids 1
  // and 3 gets 1. FindByOrder then returns the player, not the watcher.
  table.AssignOrders(0);
  EXPECT_EQ(table.FindById(2)->order, 0);
  EXPECT_EQ(table.FindById(4)->order, 0);
  EXPECT_EQ(table.FindById(1)->order, 1);
  EXPECT_EQ(table.FindById(3)->order, 1);
  EXPECT_EQ(table.FindByOrder(0), table.FindById(2));
}

TEST_F(PlayerManagerTest, PrisonersNeverGoBelowZero) {
  table.AddPrisoners(1, 1);
  // 1 - 3 is clamped to 0 at once, so the later 2 gives 2 and not 0.
  table.AddPrisoners(1, -3);
  EXPECT_EQ(table.GetPrisoners(1), 0);
  table.AddPrisoners(0, 4);
  table.AddPrisoners(7, 2);  // any non-zero colour is white
  EXPECT_EQ(table.GetPrisoners(0), 4);
  EXPECT_EQ(table.GetPrisoners(1), 2);
}

TEST(PlayerManagerSingletonTest, DestroyThenGetMakesANewEmptyTable) {
  CPlayerManager* first = GetPlayerManager();
  EXPECT_EQ(GetPlayerManager(), first);
  // Marks the old table by its state, since a new one could be allocated at the same address.
  first->SetTurnSeat(1);
  DestroyPlayerManager();
  EXPECT_EQ(g_pPlayerManager, nullptr);
  EXPECT_EQ(GetPlayerManager()->GetTurnSeat(), -1);
  DestroyPlayerManager();
}

}  // namespace
