/*
 * Feeds argument lists to ParseMirevoCommandLine and checks how each is sorted into a registration
 * switch, a start by COM or a file name. The table shows that a switch must match in full, apart
 * from case, and be the last argument.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLine, SwitchTable) {
  // An unknown argument with a dash, such as -RegServerX, gives neither a switch nor a file name,
  // while an unknown one with a slash is kept as a path.
  struct Case {
    std::vector<CString> args;
    ServerSwitch expected;
    bool byCom;
    const char* file;
  } cases[] = {
      {{"-RegServer"}, ServerSwitch::RegServer, false, ""},
      {{"/regserver"}, ServerSwitch::RegServer, false, ""},
      {{"-REGSERVER"}, ServerSwitch::RegServer, false, ""},
      {{"/UnregServer"}, ServerSwitch::UnregServer, false, ""},
      {{"-unregserver"}, ServerSwitch::UnregServer, false, ""},
      {{"/tmp/RegServer"}, ServerSwitch::None, false, "/tmp/RegServer"},  // a path, not a switch
      {{"/home/u/-RegServer.gor"}, ServerSwitch::None, false, "/home/u/-RegServer.gor"},
      {{"-RegServer", "extra"}, ServerSwitch::None, false, "extra"},  // something follows the switch
      {{"-RegServerX"}, ServerSwitch::None, false, ""},
      {{"RegServer"}, ServerSwitch::None, false, "RegServer"},
      {{"-Embedding"}, ServerSwitch::None, true, ""},
      {{"/automation"}, ServerSwitch::None, true, ""},
      {{"/tmp/game one.gor"}, ServerSwitch::None, false, "/tmp/game one.gor"},
      {{}, ServerSwitch::None, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? CString("(none)") : c.args[0]);
    const CMirevoCommandLine cl = ParseMirevoCommandLine(c.args);
    EXPECT_EQ(cl.serverSwitch, c.expected);
    EXPECT_EQ(cl.StartedByCom(), c.byCom);
    EXPECT_EQ(cl.strFileName, c.file);
  }
  // The raw command line joins the arguments with single spaces.
  EXPECT_EQ(ParseMirevoCommandLine({"a", "b"}).strCmdLine, "a b");
}

}  // namespace
