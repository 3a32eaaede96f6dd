/*
 * Runs two game windows as separate lobby-started processes against a fake server that lives in
 * the test's own process, and reads the outcome back from screenshots. Setting up creates the
 * server and its two users; opening the windows then starts the processes, waits for their
 * heartbeats and stores where each window's client area lies. Later clicks and pixel checks build
 * on that stored position and on the skin's rectangles. Since the server shares this process,
 * waits for the windows must keep pumping it, or neither window would get an answer.
 */
#include "tests/e2e/TwoWindows.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/base/Cp936.h"
#include "platform/base/FixedString.h"
#include "wire/MessageTypes.h"
#include "wire/TableBodies.h"

namespace e2e {

namespace {

// The show program of a player's lobby folder: records the start (the argument), runs the real show
// program with a control channel of its own, and records its exit status. Each file is written
// whole before it gets its name.
const char kShowStandIn[] =
    "#!/bin/sh\n"
    "here=$(dirname \"$0\")\n"
    "printf '%s' \"$1\" > \"$here/show-$$.part\" && mv \"$here/show-$$.part\" \"$here/show-$$.start\"\n"
    "TAVELO_CONTROL_SOCKET=\"$here/show-$$.sock\" '@REAL@' \"$@\"\n"
    "echo $? > \"$here/show-$$.part\" && mv \"$here/show-$$.part\" \"$here/show-$$.end\"\n";

}  // namespace

// Starts no process, so a test can still register its own server handlers before it calls
// OpenBothWindows.
void TwoWindowFixture::SetUp() {
  if (std::strlen(TAVELO_PROGRAM) == 0) GTEST_SKIP() << "the program is not built";
  ASSERT_TRUE(m_skin.Load(std::string(TAVELO_SKIN_ROOT) + "/skin/image/1024/config.ini"));
  m_server = std::make_unique<testsupport::FakeGameServer>(m_loop);
  // The server passes every move on to everybody at the desk, the mover included (a real server
  // also judges the time-outs itself).
  Relay(TYPE_MOVE);
  for (Player* p : {&m_black, &m_white}) {
    UserInfoBody user;
    user.id = p->id;
    CopyToFixed(user.username, p->user);
    CopyToFixed(user.nickname, p->seat == 0 ? "黑方" : "白方");
    user.sex = p->seat == 0 ? 1 : 0;
    user.status = 4;
    user.deskno = 1;
    user.seatno = p->seat;
    user.watchno = -1;
    m_server->AddUser(user);
  }
}

// The frame goes out with its type and body unchanged. Sessions that have not logged in or whose
// stream has closed are skipped, so one lost window does not stop delivery to the other.
void TwoWindowFixture::Relay(WORD type) {
  m_server->OnType(type, [this](testsupport::FakeGameServer::Session&, const testsupport::ClientFrame& f) {
    for (auto& s : m_server->Sessions()) {
      if (s->loggedIn && s->stream->IsOpen()) m_server->Send(*s, f.type, f.body);
    }
  });
}

// Every path here hangs on the player's folder, so Start must have set it first. The separate
// registry, runtime folder and control socket keep the two players' processes from meeting.
std::map<std::string, std::string> TwoWindowFixture::EnvOf(const Player& p) const {
  return {{"TAVELO_REGISTRY", p.folder + "/registry"},
          {"XDG_RUNTIME_DIR", p.folder + "/run"},
          {"XDG_DATA_HOME", p.folder + "/data"},  // the desktop association stays in the scratch folder
          {"TAVELO_BACKEND", "headless"},
          {"TAVELO_SCREEN", "1024x768"},
          {"TAVELO_CONTROL_SOCKET", p.folder + "/control.sock"},
          {"TAVELO_LOBBY_FOLDER", p.Lobby()},
          {"TAVELO_DEBUG", "1"}};  // the program's debug lines go to the lobby's log
}

// The order matters: the folders, settings and lobby links must exist before the program registers
// itself, and registration must succeed before the lobby starts, because the lobby looks the
// program up in that registry.
void TwoWindowFixture::Start(Player& p) {
  namespace fs = std::filesystem;
  p.folder = m_dir / p.name;
  fs::create_directories(p.folder + "/registry");
  fs::create_directories(p.folder + "/run");
  const std::string launch = p.folder + "/table.ini";
  WriteFile(launch, Fill(ReadFile(std::string(TAVELO_E2E_DIR) + "/table.ini.in"),
                         {{"USER", p.user}, {"MYID", std::to_string(p.id)}, {"PORT", std::to_string(m_server->Port())}}));
  // Each player's program is a copy of its own beside the skins, so that its settings file (beside
  // the program) saves the games into this player's record folder.
  const std::string game = p.folder + "/game";
  fs::create_directories(game);
  fs::create_directories(p.folder + "/records");
  fs::copy_file(TAVELO_PROGRAM, game + "/tavelo");
  for (const char* skin : {"skin", "actionskin", "avactskin"})
    fs::create_directory_symlink(std::string(TAVELO_SKIN_ROOT) + "/" + skin, game + "/" + skin);
  WriteFile(game + "/Tavelo.ini", "[tavelo]\r\nsavetype=1\r\nmanualpath=" + p.folder + "/records/\r\n");
  p.program = game + "/tavelo";
  // The player's lobby folder: the build's, with the show program's stand-in.
  fs::create_directories(p.Lobby());
  for (const auto& e : fs::directory_iterator(TAVELO_LOBBY_DIR)) {
    if (e.path().filename() == "tavelo-show") continue;
    const fs::path link = fs::path(p.Lobby()) / e.path().filename();
    if (e.is_directory())
      fs::create_directory_symlink(e.path(), link);
    else
      fs::create_symlink(e.path(), link);
  }
  WriteFile(p.Lobby() + "/tavelo-show", Fill(kShowStandIn, {{"REAL", TAVELO_SHOW_PROGRAM}}));
  ::chmod((p.Lobby() + "/tavelo-show").c_str(), 0755);
  // The lobby finds the program through the registry: register it in this player's store.
  ASSERT_EQ(RunToEnd({p.program, "-RegServer"}, EnvOf(p), p.folder + "/register.log", 30000), 0)
      << ReadFile(p.folder + "/register.log");
  p.lobby = std::make_unique<Child>(std::vector<std::string>{TAVELO_LOBBY, launch}, EnvOf(p), p.folder + "/lobby.log");
  ASSERT_TRUE(p.lobby->Started());
}

// The window has the server's welcome: it answers the sequence numbers with its first heartbeat.
bool TwoWindowFixture::Welcomed(std::uint32_t id) {
  auto* s = m_server->SessionOf(id);
  // No session under this id yet: the window has not logged in, and the caller's wait simply asks
  // again.
  if (!s) return false;
  for (const auto& f : s->reader.Frames())
    if (f.type == TYPE_HEARTBEAT) return true;
  return false;
}

// Both sessions are dereferenced without a check, so call this only after OpenBothWindows has
// succeeded.
void TwoWindowFixture::ToBoth(WORD type, const testsupport::Bytes& body) {
  for (Player* p : {&m_black, &m_white}) m_server->Send(*m_server->SessionOf(p->id), type, body);
}

// Sends everything up to the settings but not the begin message, which stays with the test so that
// it can choose how the game starts. Nothing is pumped here; callers pump afterwards to let the
// messages through.
void TwoWindowFixture::ServerPreparesTheGame() {
  ToBoth(TYPE_NEWGAME, testsupport::BodyBytes(NewGameBody{}));
  for (SHORT seat : {SHORT(0), SHORT(1)}) {
    ReadyBody ready;
    ready.m_nSeat = seat;
    ToBoth(TYPE_READY, testsupport::BodyBytes(ready));
  }
  GameInfoBody info;
  info.m_nTotalTime = 600;
  info.m_nPeriodTime = 30;
  info.m_nPeriods = 3;
  info.m_nMaxUndoTimes = 3;
  info.m_nMaxUndoSteps = 1;
  info.m_nFirstSeat = 0;
  ToBoth(TYPE_GAMEINFO, testsupport::BodyBytes(info));
}

// Both processes are started before the first wait, so they load side by side within one time
// limit. An ASSERT leaves only this method, so the test itself must check HasFatalFailure before
// going on.
void TwoWindowFixture::OpenBothWindows() {
  ASSERT_TRUE(ReadBmp(std::string(TAVELO_SKIN_ROOT) + "/skin/image/1024/frmback.bmp", &m_back));
  Start(m_black);
  Start(m_white);
  ASSERT_TRUE(WaitFor([&] { return Welcomed(m_black.id) && Welcomed(m_white.id); }, 60000, [&] { Pump(); }))
      << "black: " << ReadFile(m_black.folder + "/lobby.log") << "\nwhite: " << ReadFile(m_white.folder + "/lobby.log");
  for (Player* p : {&m_black, &m_white}) {
    ASSERT_TRUE(p->control.Connect(p->folder + "/control.sock", 30000)) << p->name;
    bool found = false;
    ASSERT_TRUE(WaitFor(
        [&] {
          for (const auto& w : p->control.Windows()) {
            // The width tells the game window from smaller ones on the 1024-pixel-wide headless
            // screen. The client origin saved here is the base for PointOnScreen, TextMask and
            // Play.
            if (w.rect.right - w.rect.left >= 1000) {
              p->client = w.client;
              found = true;
            }
          }
          return found;
        },
        30000, [&] { Pump(); }))
        << p->name << " shows no game window";
  }
}

// Waits for the program to go idle before the picture is taken. A failed screenshot is recorded as
// a test failure even inside a polling loop, where a later attempt may succeed.
Picture TwoWindowFixture::Shot(Player& p, const std::string& name) {
  Picture pic;
  p.control.Idle();
  EXPECT_TRUE(p.control.Screenshot(p.folder + "/" + name + ".png", &pic)) << name;
  return pic;
}

// Board coordinates count from 0 at the top left. With a cell 30 pixels wide, x = 3 lies 90 pixels
// right of the first grid line.
POINT TwoWindowFixture::PointOnScreen(const Player& p, int x, int y) const {
  const RECT board = m_skin.Rect("chessboardrect");
  const POINT origin = m_skin.Pair("chessoffset");
  const POINT cell = m_skin.Pair("pieceintervalsize");
  return POINT{p.client.x + board.left + origin.x + x * cell.x, p.client.y + board.top + origin.y + y * cell.y};
}

// A stone's colour from two samples inside it, off the grid lines and off the last-move mark at
// its centre: black is dark, white is grey, the board is a warm wood colour.
Stone TwoWindowFixture::StoneAt(const Picture& pic, const Player& p, int x, int y) const {
  const POINT c = PointOnScreen(p, x, y);
  const int piece = m_skin.Pair("piecesize").x;
  // For a piece size of 36 the samples lie 10 pixels to either side of the centre and 8 below it.
  const int dx = piece * 3 / 10, dy = piece * 2 / 9;
  int r = 0, g = 0, b = 0;
  for (POINT s : {POINT{c.x - dx, c.y + dy}, POINT{c.x + dx, c.y + dy}}) {
    if (!pic.Contains(s.x, s.y)) return Stone::Empty;
    const std::uint32_t px = pic.At(s.x, s.y);
    r += (px >> 16) & 0xFF, g += (px >> 8) & 0xFF, b += px & 0xFF;
  }
  r /= 2, g /= 2, b /= 2;
  // The averages decide: (40, 40, 40) is black; (200, 200, 200) is white, with no red-blue gap and
  // enough green; a wood tone such as (220, 180, 120) has a gap of 100 and counts as empty.
  if (r < 90 && g < 90 && b < 90) return Stone::Black;
  if (r - b < 40 && g > 150) return Stone::White;
  return Stone::Empty;
}

// Marks the pixels that differ from the bare skin background, row by row. Positions are relative
// to the rectangle, so a player's bottom panel in one window can be compared with the top panel in
// the other. Pixels outside either picture count as false, which keeps the mask's length equal to
// the rectangle's area.
std::vector<bool> TwoWindowFixture::TextMask(const Picture& pic, const Player& p, const std::string& key) const {
  const RECT r = m_skin.Rect(key);
  std::vector<bool> mask;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const int sx = p.client.x + x, sy = p.client.y + y;
      const bool inside = pic.Contains(sx, sy) && m_back.Contains(x, y);
      mask.push_back(inside && pic.At(sx, sy) != m_back.At(x, y));
    }
  }
  return mask;
}

// The last pair of screenshots stays in black and white, so the caller can check further points or
// clocks on the same pictures that showed the stone.
bool TwoWindowFixture::BothShow(int x, int y, Stone stone, Picture* black, Picture* white) {
  return WaitFor(
      [&] {
        *black = Shot(m_black, "black");
        *white = Shot(m_white, "white");
        return StoneAt(*black, m_black, x, y) == stone && StoneAt(*white, m_white, x, y) == stone;
      },
      20000, [&] { Pump(); });
}

std::string TwoWindowFixture::Diagnose() {
  std::string out;
  for (Player* p : {&m_black, &m_white}) {
    out += std::string(p->name) + " windows:\n";
    for (const auto& w : p->control.Windows()) out += "  " + w.text + "\n";
    const std::string log = ReadFile(p->folder + "/lobby.log");
    // Keeps the log's last 3000 bytes: a log of 5000 is cut from offset 2000, a shorter one is
    // shown whole.
    out += std::string(p->name) + " log:\n" + log.substr(log.size() > 3000 ? log.size() - 3000 : 0) + "\n";
  }
  return out;
}

// Returns without waiting for the move to travel through the server; follow it with BothShow
// before relying on the stone.
void TwoWindowFixture::Play(Player& p, int x, int y) {
  ASSERT_TRUE(p.control.Click(PointOnScreen(p, x, y)));
  // Away from the board, so that the hover mark does not cover the stone.
  const RECT chat = m_skin.Rect("chatrect");
  ASSERT_TRUE(p.control.Move(POINT{p.client.x + chat.left + 5, p.client.y + chat.top + 5}));
}

// Takes the first window whose text contains the given one. On a timeout it returns false and
// leaves out untouched.
bool TwoWindowFixture::FindWindow(Player& p, const char* cp936, ControlClient::Window* out) {
  // Window texts come back in UTF-8.
  const std::string text = Cp936ToUtf8(cp936);
  return WaitFor(
      [&] {
        for (const auto& w : p.control.Windows()) {
          if (w.text.find(text) != std::string::npos) {
            *out = w;
            return true;
          }
        }
        return false;
      },
      20000, [&] { Pump(); });
}

std::vector<ShowStart> TwoWindowFixture::ShowStarts(const Player& p) const {
  std::vector<ShowStart> starts;
  std::error_code ec;
  // With the error code a folder that cannot be read gives an empty list instead of an exception.
  // The iterator promises no order, so the starts need not come in the order they happened.
  for (const auto& e : std::filesystem::directory_iterator(p.Lobby(), ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("show-", 0) != 0 || e.path().extension() != ".start") continue;
    starts.push_back(ShowStart{e.path().stem().string().substr(5), ReadFile(e.path().string())});
  }
  return starts;
}

// Gives -1 until the end file exists. A shell exit status is never negative, so -1 cannot be
// mistaken for one.
int TwoWindowFixture::ShowEnd(const Player& p, const ShowStart& start) const {
  const std::string path = p.Lobby() + "/show-" + start.tag + ".end";
  if (!std::filesystem::exists(path)) return -1;
  return std::atoi(ReadFile(path).c_str());
}

// Each row takes its own most frequent colour as background, so rows with different backgrounds
// still give comparable masks. With top 20 and rowHeight 20, row 1 starts 40 pixels below r.top.
// The rows follow one another in the mask, so a pixel sits at (row * rowHeight + y) * width + x.
std::vector<bool> RowMasks(const Picture& pic, POINT client, const RECT& r, int top, int rowHeight, int rows) {
  std::vector<bool> mask;
  for (int row = 0; row < rows; ++row) {
    const int y0 = r.top + top + row * rowHeight;
    std::map<std::uint32_t, int> counts;
    for (int y = y0; y < y0 + rowHeight; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (pic.Contains(client.x + x, client.y + y)) ++counts[pic.At(client.x + x, client.y + y)];
    std::uint32_t back = 0;
    int most = -1;
    // The map runs in ascending colour order and only a larger count replaces the choice, so a tie
    // goes to the lowest colour value and the result is repeatable.
    for (const auto& [colour, n] : counts)
      if (n > most) most = n, back = colour;
    for (int y = y0; y < y0 + rowHeight; ++y)
      for (int x = r.left; x < r.right; ++x)
        mask.push_back(pic.Contains(client.x + x, client.y + y) && pic.At(client.x + x, client.y + y) != back);
  }
  return mask;
}

size_t Count(const std::vector<bool>& mask) { return static_cast<size_t>(std::count(mask.begin(), mask.end(), true)); }

}  // namespace e2e
