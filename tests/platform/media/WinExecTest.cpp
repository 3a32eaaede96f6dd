#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/media/WinExec.h"
#include "tests/support/UiDriver.h"

namespace {

// A started program whose starter has gone (the channel's reading end closed) gets a failed send,
// not a SIGPIPE that would end it, and no such signal stays pending.
TEST(WinExecChannel, ASendOverAClosedChannelFailsWithoutASignal) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  ::setenv("TAVELO_COPYDATA_FD", std::to_string(ends[1]).c_str(), 1);
  EXPECT_FALSE(SendCopyDataToStarter(1, 0, "x", 1));
  sigset_t pending;
  sigemptyset(&pending);
  ASSERT_EQ(::sigpending(&pending), 0);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
  ::unsetenv("TAVELO_COPYDATA_FD");
  ::close(ends[1]);
}

// The started program has the standard descriptors and its channel, and none of the starter's
// others, even one opened without close-on-exec.
TEST(WinExecStart, TheProgramGetsNoDescriptorOfTheStarterButItsChannel) {
  UiDriver ui;
  const std::filesystem::path dir =
      std::filesystem::path(TAVELO_TEST_OUTPUT_DIR) / ("winexec-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path program = dir / "list-fds";
  std::ofstream(program) << "#!/bin/sh\nexec ls /proc/self/fd > \"$(dirname \"$0\")/fds\"\n";
  ::chmod(program.c_str(), 0755);
  const int leaked = ::dup2(::open("/dev/null", O_RDONLY), 50);
  ASSERT_EQ(leaked, 50);

  ASSERT_GT(WinExec(("\"" + program.string() + "\"").c_str(), SW_SHOW), 31u);
  EXPECT_TRUE(ui.PumpUntil([] { return RunningWinExecPrograms() == 0; }, 15000));
  ::close(leaked);

  std::set<std::string> fds;
  std::ifstream list(dir / "fds");
  for (std::string line; std::getline(list, line);) fds.insert(line);
  EXPECT_TRUE(fds.count("3")) << "the channel";
  EXPECT_FALSE(fds.count("50")) << "a descriptor of the starter";
  std::filesystem::remove_all(dir);
}

}  // namespace
