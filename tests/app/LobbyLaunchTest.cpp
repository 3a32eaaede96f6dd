#include <gtest/gtest.h>

#include "platform/base/Cp936.h"
#include "tools/lobby/LobbyLaunch.h"

namespace {

bool Read(const std::string& text, LobbyTable* table, std::string* error) {
  LaunchFile file;
  return file.Parse(text, error) && ReadLobbyTable(file, table, error);
}

TEST(LobbyLaunch, ReadsTableAndPeople) {
  LobbyTable t;
  std::string error;
  const std::string text =
      "; comment\n[table]\nuser = matchuser001\nmyid=50001336\nport=40000\nwatch=2\nlevels=" +
      Cp936ToUtf8("初段, 二段") +
      "\n"
      "[person1]\nid=50001336\nusername=matchuser001\nnickname=" +
      Cp936ToUtf8("黑方") +
      "\nseatno=0\n"
      "[person2]\nid=1001\nusername=name2\nseatno=1\nstatus=5\n";
  ASSERT_TRUE(Read(text, &t, &error)) << error;
  EXPECT_EQ(t.user, "matchuser001");
  EXPECT_EQ(t.myId, 50001336);
  EXPECT_EQ(t.port, 40000);
  EXPECT_EQ(t.watch, 2);
  EXPECT_EQ(t.gameType, 103);
  ASSERT_EQ(t.levelNames.size(), 2u);
  EXPECT_EQ(t.levelNames[1], "二段");
  ASSERT_EQ(t.people.size(), 2u);
  EXPECT_EQ(t.people[0].id, 50001336u);
  EXPECT_STREQ(t.people[0].nickname, "黑方");  // CP936 in the record
  EXPECT_EQ(t.people[0].status, 4);
  EXPECT_EQ(t.people[0].watchno, -1);
  EXPECT_EQ(t.people[1].status, 5);
}

TEST(LobbyLaunch, RejectsBadFiles) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"[table]\nuser=a\n", "nobody"},
      {"user=a\n", "inside a section"},
      {"[table\n", "unterminated"},
      {"[table]\nport=70000\n[person1]\nid=1\n", "port"},
      {"[table]\n[person1]\nseatno=x\n", "seatno"},
      {"[table]\n[person1]\nusername=0123456789012345678901234567890123\n", "username is longer"},
      {"[person1]\nid=1\n", "no [table]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LobbyTable t;
    std::string error;
    EXPECT_FALSE(Read(c.text, &t, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
