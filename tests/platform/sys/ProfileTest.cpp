#include <gtest/gtest.h>

#include <string>

#include "platform/base/HostPath.h"
#include "platform/sys/Profile.h"
#include "tests/platform/sys/SysTestSupport.h"

namespace {

struct ProfileCase {
  const char* section;
  const char* key;
  const char* expected;
};

// Names match without ASCII case, blanks and one pair of quotes go, a ']' that is the trail byte of
// a double-byte character does not end a section name, and later sections are not read.
TEST(Profile, ReadsValuesAsTheWindowsProfileFunctionDoes) {
  ScratchFolder dir;
  TempDir::Write(dir / "a.ini",
                 "; comment\r\n[Board]\r\n  Size = 40 \r\nquoted=\"1,2\"\r\nempty=\r\n"
                 "[\xbe\x5d]\r\nkey=trail\r\n[other]\r\nsize=99\r\n");
  const std::string ini = FromHostPath(dir / "a.ini").GetString();
  const ProfileCase cases[] = {
      {"board", "SIZE", "40"},      {"BOARD", "quoted", "1,2"},   {"board", "empty", ""},
      {"\xbe\x5d", "key", "trail"}, {"board", "missing", "dflt"}, {"nosection", "size", "dflt"},
      {"other", "size", "99"},
  };
  for (const auto& c : cases) {
    char out[32];
    const DWORD n = GetPrivateProfileString(c.section, c.key, "dflt  ", out, sizeof out, ini.c_str());
    EXPECT_STREQ(out, c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(n, std::string(c.expected).size());
  }
}

TEST(Profile, CutsToTheBufferAndFallsBackWithoutAFile) {
  ScratchFolder dir;
  TempDir::Write(dir / "b.ini", "[s]\nk=123456789\n");
  const std::string ini = FromHostPath(dir / "b.ini").GetString();
  char out[5];
  EXPECT_EQ(GetPrivateProfileString("s", "k", "", out, sizeof out, ini.c_str()), 4u);
  EXPECT_STREQ(out, "1234");
  EXPECT_EQ(GetPrivateProfileString("s", "k", "none", out, sizeof out, (ini + ".gone").c_str()), 4u);
  EXPECT_STREQ(out, "none");
}

}  // namespace
