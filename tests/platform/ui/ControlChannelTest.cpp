// The test control channel against clients it must not serve or wait for.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "platform/backend/ControlChannel.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"

namespace {

int Connect(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return -1;
  }
  timeval limit{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
  return fd;
}

// Sends a line and reads the answer's first line.
std::string Ask(UiDriver& ui, int fd, const std::string& line) {
  EXPECT_EQ(::send(fd, (line + "\n").data(), line.size() + 1, MSG_NOSIGNAL), static_cast<ssize_t>(line.size() + 1));
  std::string got;
  ui.PumpUntil([&] {
    char c;
    while (::recv(fd, &c, 1, MSG_DONTWAIT) == 1) {
      if (c == '\n') return true;
      got += c;
    }
    return false;
  });
  return got;
}

TEST(ControlChannel, AFileAlreadyAtThePathStaysAndTheChannelDoesNotStart) {
  UiDriver ui;
  TempDir dir;
  const std::string path = dir / "control.sock";
  std::ofstream(path) << "mine";
  EXPECT_FALSE(backend::StartControlChannel(path.c_str()));
  std::ifstream in(path);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "mine");
  // An earlier run's socket that nobody listens on is taken over.
  const std::string stale = dir / "stale.sock";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, stale.c_str(), sizeof(addr.sun_path) - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ::close(fd);
  EXPECT_TRUE(backend::StartControlChannel(stale.c_str()));
  backend::StopControlChannel();
}

// A client that sends and never reads fills only its own queue and is let go; the loop goes on and
// serves the next client.
TEST(ControlChannel, AClientThatNeverReadsIsLetGoWithoutHoldingTheLoop) {
  UiDriver ui;
  TempDir dir;
  const std::string path = dir / "control.sock";
  ASSERT_TRUE(backend::StartControlChannel(path.c_str()));
  const int deaf = Connect(path);
  ASSERT_GE(deaf, 0);
  // Each line is answered with a longer one; far more is answered than the socket holds.
  std::string flood;
  for (int i = 0; i < 1000; ++i) flood += "x\n";
  bool letGo = false;
  for (int i = 0; i < 200 && !letGo; ++i) {
    if (::send(deaf, flood.data(), flood.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN) letGo = true;
    ui.PumpUntilIdle();
  }
  // Read what was written before the channel let go: the stream then ends.
  char buf[65536];
  ssize_t n;
  while ((n = ::recv(deaf, buf, sizeof buf, 0)) > 0) {
  }
  EXPECT_EQ(n, 0);
  ::close(deaf);
  const int next = Connect(path);
  ASSERT_GE(next, 0);
  EXPECT_EQ(Ask(ui, next, "move 1 1"), "ok");
  ::close(next);
  backend::StopControlChannel();
  struct stat st;
  EXPECT_NE(::lstat(path.c_str(), &st), 0);  // its own socket file is removed
}

// Another user's client is closed unserved.
TEST(ControlChannel, AnotherUsersClientIsNotServed) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  UiDriver ui;
  TempDir dir;
  const std::string path = dir / "control.sock";
  ASSERT_TRUE(backend::StartControlChannel(path.c_str()));
  ::chmod(dir.path().c_str(), 0755);
  ::chmod(path.c_str(), 0777);  // so that the other user can reach the socket at all
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setuid(65534) != 0) ::_exit(2);
    const int fd = Connect(path);
    if (fd < 0) ::_exit(3);
    ::send(fd, "windows\n", 8, MSG_NOSIGNAL);
    char c;
    ::_exit(::recv(fd, &c, 1, 0) <= 0 ? 0 : 1);  // closed without an answer
  }
  int status = -1;
  EXPECT_TRUE(ui.PumpUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000));
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  backend::StopControlChannel();
}

}  // namespace
