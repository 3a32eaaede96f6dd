// The program as a lobby meets it: started by CoCreateInstance in another process, driven through
// IStartGame, answering with AgreeOrNot, and ending once the object is let go.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/StartGameInterface.h"
#include "platform/com/ComApi.h"
#include "platform/com/ComPtr.h"
#include "platform/com/LocalServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestLobby.h"
#include "tools/lobby/LobbyLaunch.h"

extern char** environ;

namespace {

// Runs the program to its end with this process's environment and `extra` ("NAME=value") on top.
int RunProgram(std::vector<std::string> args, std::vector<std::string> extra = {}) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  for (auto& e : extra) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OutOfProcessLobby, StartsServesAnswersAndEnds) {
  TempDir dir;
  ::setenv("TAVELO_REGISTRY", (dir / "reg").c_str(), 1);
  TestLobby::Install(TestLobby::Folder());  // the person list's head pictures
  ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  ::setenv("TAVELO_BACKEND", "headless", 1);
  ::setenv("TAVELO_ANSWER", "yes", 1);  // the game window's answer to the team question
  ::alarm(60);                          // a hang ends the test instead of waiting for ctest

  ASSERT_EQ(RunProgram({TAVELO_EXECUTABLE, "-RegServer"}), 0);

  CoInitialize(nullptr);
  RegisterStartGameProxy();
  CComPtr<IStartGame> game;
  ASSERT_EQ(CoCreateInstance(CLSID_StartGame, nullptr, CLSCTX_LOCAL_SERVER, IID_IStartGame,
                             reinterpret_cast<void**>(&game)),
            S_OK);
  ASSERT_EQ(ComLocalServer::Instance().SpawnedServers().size(), 1u);
  const pid_t server = ComLocalServer::Instance().SpawnedServers()[0];

  struct Event {
    SHORT roomno, isagree;
    LONG joined;
  };
  std::vector<Event> events;
  CAgreeOrNotSink sink([&](SHORT r, SHORT a, LONG j) { events.push_back({r, a, j}); });
  const DWORD cookie = AdviseAgreeOrNot(game, &sink);
  ASSERT_NE(cookie, 0u);

  LaunchFile file;
  LobbyTable table;
  std::string error;
  ASSERT_TRUE(file.Load(std::string(TAVELO_SOURCE_DIR) + "/examples/lobby/local.ini", &error)) << error;
  ASSERT_TRUE(ReadLobbyTable(file, &table, &error)) << error;
  EXPECT_EQ(MakeLobbyCalls(game, table), S_OK);  // ends with ShowWindow

  GAMESTR leader{};
  std::strcpy(leader.str, "leader");
  EXPECT_EQ(game->Join_Team(&leader, 777), S_OK);
  ASSERT_EQ(events.size(), 1u);  // fired while Join_Team was running
  EXPECT_EQ(events[0].roomno, static_cast<SHORT>(50001336 & 0xFFFF));
  EXPECT_EQ(events[0].isagree, 1);
  EXPECT_EQ(events[0].joined, 777);

  UnadviseAgreeOrNot(game, cookie);
  EXPECT_EQ(sink.refs(), 0u);
  game.Release();
  // With its last object gone the program ends by itself about a second later.
  int status = -1;
  ASSERT_EQ(::waitpid(server, &status, 0), server);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The images the start loaded are listed for the next start in the user's own folder beside the
  // registry store, not in the program's folder.
  std::ifstream list(dir / "reg/startimages.lst");
  std::string line;
  ASSERT_TRUE(std::getline(list, line));
  EXPECT_EQ(line.front(), '/') << line;
  ::alarm(0);
  ComLocalServer::Instance().Shutdown();
  CoUninitialize();
}

TEST(OutOfProcessLobby, ARunLeavesNoControlSocketBehind) {
  TempDir dir;
  const std::string socket = dir / "control.sock";
  // A registering run, and one that shows the usage: neither has a window to drive.
  for (const char* arg : {"-RegServer", "--help"}) {
    ASSERT_EQ(RunProgram({TAVELO_EXECUTABLE, arg},
                         {"TAVELO_REGISTRY=" + (dir / "reg"), "XDG_RUNTIME_DIR=" + dir.path(),
                          "TAVELO_BACKEND=headless", "TAVELO_CONTROL_SOCKET=" + socket}),
              0)
        << arg;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(socket))) << arg;
  }
}

}  // namespace
