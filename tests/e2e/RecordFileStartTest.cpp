// A record opened as a file manager opens it: the program registers its desktop entry, the entry's
// Exec line is expanded with the record's path for %f as a launcher expands it, and the program so
// started replays the record in its window. The example record is used; its final position comes
// from replaying its move list on the model.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/BasePiece.h"
#include "model/Registries.h"
#include "platform/base/Cp936.h"
#include "tests/e2e/E2eSupport.h"
#include "tools/recordgen/RecordMaker.h"

namespace {

// The arguments of a desktop entry's Exec value: the entry's own escapes undone, then quoted
// arguments split with their backslash escapes, and %f replaced by the file.
std::vector<std::string> ExpandExec(const std::string& value, const std::string& file) {
  std::string line;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) ++i;  // string-level escape: "\\" is "\"
    line += value[i];
  }
  std::vector<std::string> args;
  std::string arg;
  bool quoted = false, any = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '\\' && i + 1 < line.size()) {
      arg += line[++i];
    } else if (c == '"') {
      quoted = !quoted, any = true;
    } else if (c == ' ' && !quoted) {
      if (any || !arg.empty()) args.push_back(arg);
      arg.clear(), any = false;
    } else {
      arg += c;
    }
  }
  if (any || !arg.empty()) args.push_back(arg);
  for (std::string& a : args)
    if (a == "%f") a = file;
  return args;
}

TEST(RecordFileStart, TheDesktopEntryOpensTheRecordInTheWindow) {
  if (std::strlen(TAVELO_PROGRAM) == 0) GTEST_SKIP() << "the program is not built";
  e2e::ScratchDir dir("record-start");
  for (const char* sub : {"/registry", "/run", "/data"}) std::filesystem::create_directories(dir.Path() + sub);
  const std::map<std::string, std::string> env = {{"TAVELO_REGISTRY", dir / "registry"},
                                                  {"XDG_RUNTIME_DIR", dir / "run"},
                                                  {"XDG_DATA_HOME", dir / "data"},
                                                  {"TAVELO_BACKEND", "headless"},
                                                  {"TAVELO_SCREEN", "1024x768"},
                                                  {"TAVELO_CONTROL_SOCKET", dir / "control.sock"}};
  ASSERT_EQ(e2e::RunToEnd({TAVELO_PROGRAM, "-RegServer"}, env, dir / "register.log", 30000), 0);
  // The lobby is installed, as a lobby run leaves it: the game window finds its folder.
  ASSERT_EQ(e2e::RunToEnd({TAVELO_LOBBY, "--install"}, env, dir / "install.log", 30000), 0);
  const std::string entry = e2e::ReadFile(dir / "data/applications/tavelo.desktop");
  const size_t exec = entry.find("\nExec=");
  ASSERT_NE(exec, std::string::npos) << entry;
  const std::string value = entry.substr(exec + 6, entry.find('\n', exec + 6) - exec - 6);

  // The record under a name with a space and Chinese characters, as files are named (in UTF-8).
  const std::string examples = std::string(TAVELO_SOURCE_DIR) + "/examples/";
  const std::string record = dir / Cp936ToUtf8("秋山 对 林泉.gor");
  std::filesystem::copy_file(examples + "autumn-game.gor", record);
  const std::vector<std::string> argv = ExpandExec(value, record);
  ASSERT_EQ(argv.size(), 2u) << value;
  EXPECT_EQ(argv[0], TAVELO_PROGRAM);
  e2e::Child program(argv, env, dir / "program.log");
  ASSERT_TRUE(program.Started());

  e2e::ControlClient control;
  ASSERT_TRUE(control.Connect(dir / "control.sock", 30000)) << e2e::ReadFile(dir / "program.log");
  POINT client{};
  ASSERT_TRUE(e2e::WaitFor([&] {
    for (const auto& w : control.Windows())
      if (w.rect.right - w.rect.left >= 1000) return client = w.client, true;
    return false;
  }, 30000)) << "no game window";

  // The position the moves lead to.
  GameRecord expected;
  std::string error;
  ASSERT_TRUE(MakeRecordFromMoveList(e2e::ReadFile(examples + "autumn-game.txt"), &expected, &error)) << error;
  const auto& stones = GetDiagram()->GetBoardMap();

  e2e::SkinConfig skin;
  ASSERT_TRUE(skin.Load(std::string(TAVELO_SKIN_ROOT) + "/skin/image/1024/config.ini"));
  const RECT board = skin.Rect("chessboardrect");
  const POINT origin = skin.Pair("chessoffset");
  const POINT cell = skin.Pair("pieceintervalsize");
  const int piece = skin.Pair("piecesize").x;
  // A point's look from two samples inside a stone, off the grid lines and the last-move mark.
  const auto look = [&](const e2e::Picture& pic, int x, int y) {
    const POINT c{client.x + board.left + origin.x + x * cell.x, client.y + board.top + origin.y + y * cell.y};
    int r = 0, g = 0, b = 0;
    for (POINT s : {POINT{c.x - piece * 3 / 10, c.y + piece * 2 / 9}, POINT{c.x + piece * 3 / 10, c.y + piece * 2 / 9}}) {
      const std::uint32_t px = pic.At(s.x, s.y);
      r += (px >> 16) & 0xFF, g += (px >> 8) & 0xFF, b += px & 0xFF;
    }
    r /= 2, g /= 2, b /= 2;
    if (r < 90 && g < 90 && b < 90) return 'x';
    if (r - b < 40 && g > 150) return 'o';
    return '.';
  };
  std::string want, shown;
  e2e::Picture pic;
  ASSERT_TRUE(e2e::WaitFor([&] {
    control.Idle();
    if (!control.Screenshot(dir / "replayed.png", &pic)) return false;
    want.clear(), shown.clear();
    for (int y = 0; y < 19; ++y) {
      for (int x = 0; x < 19; ++x) {
        const auto it = stones.find(x * 100 + y);
        want += it == stones.end() ? '.' : it->second->GetColor() == 0 ? 'x' : 'o';
        shown += look(pic, x, y);
      }
      want += '\n', shown += '\n';
    }
    return want == shown;
  }, 30000)) << "expected\n" << want << "shown\n" << shown;
  program.Terminate();
}

}  // namespace
