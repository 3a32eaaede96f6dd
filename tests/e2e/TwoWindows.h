// The fixture of the tests that run two game windows as two processes, each started by the stand-in
// lobby with its own runtime folder, registry store and lobby folder, against the fake game server
// in the test process. Each window runs headless and is driven through its control channel.
//
// Each player's lobby folder (AppPath) holds the build's shows and, as its show program, a stand-in
// that records every start and the end of the real `tavelo-show`, which it runs with a control
// channel of its own so that a test can see the show's window too (a headless show has a screen of
// its own, not the game window's).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sock/SockLoop.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/support/FakeGameServer.h"

namespace e2e {

struct Player {
  const char* name;
  const char* user;
  std::uint32_t id;
  SHORT seat;
  std::string folder;
  std::string program;  // the player's own copy of the program
  std::unique_ptr<Child> lobby;
  ControlClient control;
  POINT client{};  // screen point of the game window's client origin
  std::string Lobby() const { return folder + "/lobby"; }
};

enum class Stone { Empty, Black, White };

// One start of the show program as the stand-in recorded it.
struct ShowStart {
  std::string tag;       // the stand-in's process id, which names its files
  std::string argument;  // the command line's argument, as the show program got it
};

class TwoWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // The loop of the fake server, for a moment.
  void Pump() { m_loop.RunOnce(10); }
  std::map<std::string, std::string> EnvOf(const Player& p) const;
  void Start(Player& p);
  bool Welcomed(std::uint32_t id);
  void ToBoth(WORD type, const testsupport::Bytes& body);
  // The server passes every message of this type on to everybody at the desk, the sender included.
  void Relay(WORD type);
  // The server sets the game up: a new game, both ready, the settings (black, seat 0, moves first).
  void ServerPreparesTheGame();
  // Both lobbies start their game windows, which log in and get the server's welcome; their
  // windows' places on the screen.
  void OpenBothWindows();
  // Screenshot of one window, after it has handled everything it has.
  Picture Shot(Player& p, const std::string& name);
  // Screen point of a board point in a player's window (Go boards are not turned for white).
  POINT PointOnScreen(const Player& p, int x, int y) const;
  // A point of the game window's client area on the screen.
  POINT OnScreen(const Player& p, POINT client) const { return POINT{p.client.x + client.x, p.client.y + client.y}; }
  Stone StoneAt(const Picture& pic, const Player& p, int x, int y) const;
  // The text drawn in a panel rectangle, as the pixels that differ from the skin background.
  std::vector<bool> TextMask(const Picture& pic, const Player& p, const std::string& key) const;
  bool BothShow(int x, int y, Stone stone, Picture* black, Picture* white);
  // The windows each program shows and the end of its log, for a failure's message.
  std::string Diagnose();
  void Play(Player& p, int x, int y);
  // Waits for a top-level window whose text holds `cp936`.
  bool FindWindow(Player& p, const char* cp936, ControlClient::Window* out);
  // The show program's starts in a player's lobby folder so far, in no particular order.
  std::vector<ShowStart> ShowStarts(const Player& p) const;
  // The real show program's exit status for a start, or -1 while it runs.
  int ShowEnd(const Player& p, const ShowStart& start) const;

  sock::PollLoop m_loop{[] { return static_cast<std::uint64_t>(NowMs()); }};
  std::unique_ptr<testsupport::FakeGameServer> m_server;
  ScratchDir m_dir{"e2e"};
  SkinConfig m_skin;
  Picture m_back;
  Player m_black{"black", "matchuser001", 50001336, 0, {}, {}, {}, {}, {}};
  Player m_white{"white", "name2", 1001, 1, {}, {}, {}, {}, {}};
};

// The pixels of a pane's rows that differ from their row's own background, row by row: the same
// texts and pictures at the same places give the same mask whatever the rows' colours.
std::vector<bool> RowMasks(const Picture& pic, POINT client, const RECT& r, int top, int rowHeight, int rows);
size_t Count(const std::vector<bool>& mask);

}  // namespace e2e
