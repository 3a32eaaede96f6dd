#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/media/WinExec.h"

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

}  // namespace
