// scripts/run in a real window: under an X display (CI runs it in Xvfb) the script builds, starts
// the stand-in lobby with the local table, and the game window appears. The test takes screenshots
// of the display until the window shows the board's grid and both player panels, or gives up; both
// panels show their avatars, and the player picks a magic action, which plays over the board.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/E2eSupport.h"

// Last: Xlib's macros (None, Bool, Status...) would otherwise meet the other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The whole display as a picture.
bool GrabDisplay(Display* display, e2e::Picture* out) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(display, root, &attrs)) return false;
  XImage* image = XGetImage(display, root, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
  if (!image) return false;
  out->width = attrs.width;
  out->height = attrs.height;
  out->pixels.resize(static_cast<size_t>(attrs.width) * attrs.height);
  for (int y = 0; y < attrs.height; ++y)
    for (int x = 0; x < attrs.width; ++x)
      out->pixels[static_cast<size_t>(y) * attrs.width + x] =
          static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
  XDestroyImage(image);
  return true;
}

// Colours of the art generator's GIFs (the web palette): the default avatars' clothes and the star
// action's ink.
constexpr std::uint32_t kFemaleCloth = 0xCC6699;
constexpr std::uint32_t kMaleCloth = 0x336699;
constexpr std::uint32_t kStarInk = 0xFFCC33;

int Luminance(std::uint32_t p) { return (((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10; }

class RunSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // It opens a real window: only when asked for (CI runs it under xvfb-run).
    if (!std::getenv("TAVELO_SMOKE")) GTEST_SKIP() << "set TAVELO_SMOKE=1 with a display to run it";
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) GTEST_SKIP() << "no display";
    m_display = XOpenDisplay(nullptr);
    if (!m_display) GTEST_SKIP() << "the display cannot be opened";
    ASSERT_TRUE(m_skin.Load(std::string(TAVELO_SKIN_ROOT) + "/skin/image/1024/config.ini"));
    ASSERT_TRUE(e2e::ReadBmp(std::string(TAVELO_SKIN_ROOT) + "/skin/image/1024/frmback.bmp", &m_back));
  }
  void TearDown() override {
    if (m_display) XCloseDisplay(m_display);
  }

  // Where the view's client origin is on the display: the offset at which the most of the board's
  // grid intersections are darker than the middles of the cells beside them. (The avatar areas show
  // avatars now and the title buttons their own bitmaps, so the grid is what marks the place.) The
  // true offset beats one shifted by a whole cell, which loses a row or a column of the grid.
  bool FindView(const e2e::Picture& shot, POINT* origin) const {
    int best = -1;
    for (int dy = -40; dy <= 40; ++dy)
      for (int dx = -20; dx <= 20; ++dx) {
        const int n = DarkerIntersections(shot, POINT{dx, dy});
        if (n > best) best = n, *origin = POINT{dx, dy};
      }
    return best >= 18 * 18 * 9 / 10;
  }

  int DarkerIntersections(const e2e::Picture& shot, POINT o) const {
    const RECT board = m_skin.Rect("chessboardrect");
    const POINT origin = m_skin.Pair("chessoffset");
    const POINT cell = m_skin.Pair("pieceintervalsize");
    int darker = 0;
    for (int i = 0; i < 18; ++i) {
      for (int j = 0; j < 18; ++j) {
        const int x = o.x + board.left + origin.x + i * cell.x;
        const int y = o.y + board.top + origin.y + j * cell.y;
        if (!shot.Contains(x + cell.x / 2, y + cell.y / 2) || !shot.Contains(x, y)) continue;
        if (Luminance(shot.At(x, y)) + 30 < Luminance(shot.At(x + cell.x / 2, y + cell.y / 2))) ++darker;
      }
    }
    return darker;
  }

  // The board's grid: its intersections are darker than the middles of the cells beside them.
  bool ShowsBoard(const e2e::Picture& shot, POINT o) const {
    return DarkerIntersections(shot, o) >= 18 * 18 * 9 / 10;
  }

  // A panel shows its player: the nickname rectangle holds drawn text.
  bool ShowsName(const e2e::Picture& shot, POINT o, const char* key) const {
    const RECT r = m_skin.Rect(key);
    int differing = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (shot.Contains(x + o.x, y + o.y) && shot.At(x + o.x, y + o.y) != m_back.At(x, y)) ++differing;
    return differing >= 20;
  }

  Display* m_display = nullptr;
  e2e::SkinConfig m_skin;
  e2e::Picture m_back;
};

TEST_F(RunSmokeTest, ScriptOpensTheGameWindowWithBoardAndBothPanels) {
  e2e::ScratchDir dir("smoke");
  std::filesystem::create_directories(dir / "registry");
  std::filesystem::create_directories(dir / "run");
  e2e::Child run({"/bin/sh", std::string(TAVELO_SOURCE_DIR) + "/scripts/run"},
                 {{"TAVELO_BUILD_DIR", TAVELO_BUILD_DIR},
                  {"TAVELO_REGISTRY", dir / "registry"},
                  {"XDG_RUNTIME_DIR", dir / "run"},
                  {"XDG_DATA_HOME", dir / "data"},
                  {"TAVELO_BACKEND", "sdl"}},
                 dir / "run.log");
  ASSERT_TRUE(run.Started());
  e2e::Picture shot;
  POINT origin{};
  bool board = false, top = false, bottom = false;
  const bool shown = e2e::WaitFor(
      [&] {
        if (!GrabDisplay(m_display, &shot) || !FindView(shot, &origin)) return false;
        board = ShowsBoard(shot, origin);
        top = ShowsName(shot, origin, "topnicknamerect");
        bottom = ShowsName(shot, origin, "bottomnicknamerect");
        return board && top && bottom;
      },
      240000);
  if (!shown) e2e::WritePng(std::string(TAVELO_BUILD_DIR) + "/smoke-display.png", shot);
  ASSERT_TRUE(shown) << "the display is in smoke-display.png of the build folder; board " << board
                     << ", top panel " << top << ", bottom panel " << bottom << "\n"
                     << e2e::ReadFile(dir / "run.log");
  EXPECT_TRUE(run.Running()) << e2e::ReadFile(dir / "run.log");

  // Both panels show their player's avatar: the default of each sex, the woman's at the top.
  auto cloth = [&](const char* key, std::uint32_t colour) {
    const RECT r = m_skin.Rect(key);
    return e2e::CountNear(shot, RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y},
                          colour) > 200;
  };
  EXPECT_TRUE(e2e::WaitFor(
      [&] {
        return GrabDisplay(m_display, &shot) && cloth("topshowrect", kFemaleCloth) &&
               cloth("bottomshowrect", kMaleCloth);
      },
      60000))
      << "the avatars do not show in both panels (smoke-display.png)";

  // The player presses the action button and picks the star where the picker shows it, above the
  // button; the local table plays it at once, over the board, in a window of the show program.
  const RECT button = m_skin.Rect("actionbuttonrect");
  const RECT pickerArea{origin.x + button.right - 400, origin.y + button.top - 300, origin.x + button.right,
                        origin.y + button.top};
  ASSERT_EQ(e2e::RunToEnd({"/usr/bin/env", "xdotool", "mousemove", std::to_string(origin.x + (button.left + button.right) / 2),
                           std::to_string(origin.y + (button.top + button.bottom) / 2), "click", "1"},
                          {}, dir / "xdotool.log", 20000),
            0)
      << e2e::ReadFile(dir / "xdotool.log");
  POINT star{};
  const bool picker = e2e::WaitFor(
      [&] { return GrabDisplay(m_display, &shot) && e2e::FindColour(shot, pickerArea, kStarInk, &star); }, 60000);
  if (!picker) e2e::WritePng(std::string(TAVELO_BUILD_DIR) + "/smoke-display.png", shot);
  ASSERT_TRUE(picker) << "no picker with the star (smoke-display.png)\n" << e2e::ReadFile(dir / "run.log");
  ASSERT_EQ(e2e::RunToEnd({"/usr/bin/env", "xdotool", "mousemove", std::to_string(star.x - 3), std::to_string(star.y - 3),
                           "mousemove", std::to_string(star.x), std::to_string(star.y), "click", "1"},
                          {}, dir / "xdotool.log", 20000),
            0)
      << e2e::ReadFile(dir / "xdotool.log");
  const RECT boardRect = m_skin.Rect("chessboardrect");
  const RECT boardOnScreen{origin.x + boardRect.left, origin.y + boardRect.top, origin.x + boardRect.right,
                           origin.y + boardRect.bottom};
  const bool played = e2e::WaitFor(
      [&] { return GrabDisplay(m_display, &shot) && e2e::CountNear(shot, boardOnScreen, kStarInk) > 300; }, 60000);
  e2e::WritePng(std::string(TAVELO_BUILD_DIR) + "/smoke-display.png", shot);
  EXPECT_TRUE(played) << "the star does not play over the board (smoke-display.png)\n"
                      << e2e::ReadFile(dir / "run.log");
  // The show ends and its window goes.
  EXPECT_TRUE(e2e::WaitFor(
      [&] { return GrabDisplay(m_display, &shot) && e2e::CountNear(shot, boardOnScreen, kStarInk) == 0; }, 60000))
      << "the show does not end";
  EXPECT_TRUE(run.Running()) << e2e::ReadFile(dir / "run.log");
}

}  // namespace
