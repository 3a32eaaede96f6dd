// Shows across two game windows in two processes: the server's avatar data reaches both windows and
// each player's avatar shows in its panel in both; a magic action that one player picks goes to the
// server, which passes it to everybody at the table, and it plays in both windows: each starts the
// show program over its board, the show's window shows the action's picture, the show ends, and
// both chat panes announce it. Real time, with bounded waits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/FixedString.h"
#include "shows/ActionMessage.h"
#include "shows/AvatarInfo.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/TwoWindows.h"
#include "wire/MessageTypes.h"

namespace {

using e2e::CountNear;
using e2e::FindColour;
using e2e::Picture;
using e2e::Player;

// Colours of the art generator's pictures (its GIFs keep to the web palette): the avatars' clothes
// and the star action's ink.
constexpr std::uint32_t kScholarCloth = 0x339966;
constexpr std::uint32_t kMaleCloth = 0x336699;
constexpr std::uint32_t kStarInk = 0xFFCC33;

RECT Offset(const RECT& r, POINT by) { return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

testsupport::Bytes AvatarBody(std::uint32_t user, const char* file) {
  AvatarInfo info;
  info.m_nUserId = user;
  CopyToFixed(info.m_szFileName, file);
  info.m_nKind = 0;
  return testsupport::BodyBytes(info);
}

// The show program's argument: /FILE#LEFT#TOP#RIGHT#BOTTOM#ANCHOR#TEXT#WINDOWLESS.
struct ShowArgument {
  std::string file, text;
  RECT rect{};
  long long anchor = 0;
  int windowless = -1;
};

bool ParseArgument(const std::string& s, ShowArgument* out) {
  if (s.empty() || s[0] != '/') return false;
  std::vector<std::string> fields;
  std::stringstream in(s.substr(1));
  for (std::string f; std::getline(in, f, '#');) fields.push_back(f);
  if (fields.size() != 8) return false;
  out->file = fields[0];
  out->rect = RECT{std::atoi(fields[1].c_str()), std::atoi(fields[2].c_str()), std::atoi(fields[3].c_str()),
                   std::atoi(fields[4].c_str())};
  out->anchor = std::atoll(fields[5].c_str());
  out->text = fields[6];
  out->windowless = std::atoi(fields[7].c_str());
  return true;
}

class MagicActionTest : public e2e::TwoWindowFixture {
 protected:
  // The avatar of `owner` in `viewer`'s window: its panel at the bottom for oneself, else at the top.
  RECT AvatarArea(const Player& viewer, const Player& owner) const {
    return Offset(m_skin.Rect(&viewer == &owner ? "bottomshowrect" : "topshowrect"), viewer.client);
  }

  // A running show's picture, through its own control channel: the show's screen, once its window
  // is up and painted. Empty when the show ended first.
  Picture ShowPicture(const Player& p, const e2e::ShowStart& start, RECT* window) {
    Picture pic;
    e2e::ControlClient show;
    if (!show.Connect(p.Lobby() + "/show-" + start.tag + ".sock", 20000)) return pic;
    const bool up = e2e::WaitFor(
        [&] {
          for (const auto& w : show.Windows()) {
            if (w.text == "tavelo-show") {
              *window = w.rect;
              return true;
            }
          }
          return ShowEnd(p, start) >= 0;
        },
        20000);
    if (up && show.Idle()) show.Screenshot(p.folder + "/show.png", &pic);
    return pic;
  }
};

TEST_F(MagicActionTest, AvatarsShowInBothPanelsAndAPickedActionPlaysInBothWindows) {
  // The server passes every magic action to everybody at the table, the sender included, and keeps
  // what it got.
  std::vector<testsupport::Bytes> received;
  m_server->OnType(TYPE_ACTION, [&](testsupport::FakeGameServer::Session&, const testsupport::ClientFrame& f) {
    received.push_back(f.body);
    for (auto& s : m_server->Sessions())
      if (s->loggedIn && s->stream->IsOpen()) m_server->Send(*s, TYPE_ACTION, f.body);
  });
  OpenBothWindows();
  if (HasFatalFailure()) return;

  // The avatars: the list names black's, an update white's (each other than its sex's default).
  ToBoth(TYPE_AVATARLIST, AvatarBody(m_black.id, "scholar.gif"));
  ToBoth(TYPE_AVATARUPDATE, AvatarBody(m_white.id, "male.gif"));
  Picture black, white;
  auto avatarsShow = [&](const Picture& pic, const Player& viewer) {
    return CountNear(pic, AvatarArea(viewer, m_black), kScholarCloth) > 200 &&
           CountNear(pic, AvatarArea(viewer, m_black), kMaleCloth) == 0 &&
           CountNear(pic, AvatarArea(viewer, m_white), kMaleCloth) > 200 &&
           CountNear(pic, AvatarArea(viewer, m_white), kScholarCloth) == 0;
  };
  ASSERT_TRUE(e2e::WaitFor(
      [&] {
        black = Shot(m_black, "black-avatars");
        white = Shot(m_white, "white-avatars");
        return avatarsShow(black, m_black) && avatarsShow(white, m_white);
      },
      20000, [&] { Pump(); }))
      << "the avatars do not show in both panels of both windows (black-avatars.png, white-avatars.png): "
      << CountNear(black, AvatarArea(m_black, m_black), kScholarCloth) << " "
      << CountNear(black, AvatarArea(m_black, m_black), kMaleCloth) << " "
      << CountNear(black, AvatarArea(m_black, m_white), kMaleCloth) << " "
      << CountNear(black, AvatarArea(m_black, m_white), kScholarCloth) << "\n"
      << Diagnose();

  // The chat's lines, before the action is announced there.
  const RECT chat = m_skin.Rect("chatrect");
  const RECT lines{chat.left + 2, chat.top + 2, chat.right - 14, chat.top + 40};
  auto lineMask = [&](const Picture& pic, const Player& p) { return e2e::RowMasks(pic, p.client, lines, 0, 38, 1); };
  const size_t emptyLines = e2e::Count(lineMask(black, m_black));

  // Black presses the action button; the picker opens above it.
  const RECT button = Offset(m_skin.Rect("actionbuttonrect"), m_black.client);
  const POINT press{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  ASSERT_TRUE(m_black.control.Move(press));
  ASSERT_TRUE(m_black.control.Click(press));
  RECT picker{};
  ASSERT_TRUE(e2e::WaitFor(
      [&] {
        for (const auto& w : m_black.control.Windows()) {
          if (w.rect.right - w.rect.left == 400 && w.rect.bottom - w.rect.top == 300) {
            picker = w.rect;
            return true;
          }
        }
        return false;
      },
      20000, [&] { Pump(); }))
      << "no picker\n"
      << Diagnose();
  // Black picks the star where the picker shows it, an action without a message.
  black = Shot(m_black, "black-picker");
  POINT star{};
  ASSERT_TRUE(FindColour(black, picker, kStarInk, &star)) << "the picker shows no star (black-picker.png)";
  ASSERT_TRUE(m_black.control.Move(POINT{star.x - 3, star.y - 3}));
  ASSERT_TRUE(m_black.control.Move(star));
  ASSERT_TRUE(m_black.control.Click(star));

  // The action reaches the server as black's, to everybody.
  ASSERT_TRUE(e2e::WaitFor([&] { return !received.empty(); }, 20000, [&] { Pump(); })) << Diagnose();
  ActionMessage sent;
  ASSERT_TRUE(sent.ReadFrom(received[0].data(), received[0].size()));
  EXPECT_EQ(sent.m_nTypeIndex, 0u);
  EXPECT_EQ(sent.m_nItemId, 102u);
  EXPECT_EQ(sent.m_nSenderId, m_black.id);
  EXPECT_EQ(sent.m_nReceiverId, 0u);
  EXPECT_EQ(sent.m_nTextLength, 0u);

  // Both windows start the show program.
  std::vector<e2e::ShowStart> blackShows, whiteShows;
  ASSERT_TRUE(e2e::WaitFor(
      [&] {
        blackShows = ShowStarts(m_black);
        whiteShows = ShowStarts(m_white);
        return !blackShows.empty() && !whiteShows.empty();
      },
      20000, [&] { Pump(); }))
      << "the show did not start in both windows\n"
      << Diagnose();
  for (const auto& [p, shows] : {std::pair<Player*, std::vector<e2e::ShowStart>*>{&m_black, &blackShows},
                                 {&m_white, &whiteShows}}) {
    SCOPED_TRACE(p->name);
    ASSERT_EQ(shows->size(), 1u);
    ShowArgument a;
    ASSERT_TRUE(ParseArgument((*shows)[0].argument, &a)) << (*shows)[0].argument;
    EXPECT_EQ(a.file, p->Lobby() + "\\VQMagicAction\\star.gif");
    EXPECT_EQ(a.text, "");
    EXPECT_EQ(a.windowless, 1);
    EXPECT_NE(a.anchor, 0);
    // The catalogue's size, at the middle of the game window, over the board.
    EXPECT_EQ(a.rect.right - a.rect.left, 250);
    EXPECT_EQ(a.rect.bottom - a.rect.top, 250);
    const RECT board = Offset(m_skin.Rect("chessboardrect"), p->client);
    EXPECT_TRUE(a.rect.left < board.right && board.left < a.rect.right && a.rect.top < board.bottom &&
                board.top < a.rect.bottom)
        << "the show is not over the board";

    // The show's window covers that rectangle and shows the star.
    RECT window{};
    const Picture show = ShowPicture(*p, (*shows)[0], &window);
    ASSERT_GT(show.width, 0) << "no picture of the show";
    EXPECT_EQ(std::make_pair(window.left, window.top), std::make_pair(a.rect.left, a.rect.top));
    EXPECT_EQ(std::make_pair(window.right, window.bottom), std::make_pair(a.rect.right, a.rect.bottom));
    EXPECT_GT(CountNear(show, a.rect, kStarInk, 24), 500) << "the show's window shows no star";
    // What the player sees, to look at: the show's window over the game window, where the show's
    // screen does not show its own empty desktop through the window's keyed-out white.
    Picture seen = Shot(*p, std::string(p->name) + "-action");
    const std::uint32_t desktop = show.At(0, 0);
    for (int y = a.rect.top; y < a.rect.bottom; ++y)
      for (int x = a.rect.left; x < a.rect.right; ++x)
        if (seen.Contains(x, y) && show.Contains(x, y) && show.At(x, y) != desktop)
          seen.pixels[static_cast<size_t>(y) * seen.width + x] = show.At(x, y);
    e2e::WritePng(p->folder + "/" + p->name + "-seen.png", seen);
  }

  // The shows end, and both chat panes announce the action alike.
  for (const auto& [p, show] : {std::pair<Player*, e2e::ShowStart*>{&m_black, &blackShows[0]}, {&m_white, &whiteShows[0]}}) {
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowEnd(*p, *show) >= 0; }, 30000, [&] { Pump(); })) << p->name;
    EXPECT_EQ(ShowEnd(*p, *show), 0) << p->name << "'s show program failed";
  }
  ASSERT_TRUE(e2e::WaitFor(
      [&] {
        black = Shot(m_black, "black-chat");
        white = Shot(m_white, "white-chat");
        return e2e::Count(lineMask(black, m_black)) > emptyLines + 50 &&
               e2e::Count(lineMask(white, m_white)) > emptyLines + 50;
      },
      20000, [&] { Pump(); }))
      << "the action is not announced in both chat panes\n"
      << Diagnose();
  EXPECT_EQ(lineMask(black, m_black), lineMask(white, m_white));
  const auto errors = m_server->Errors();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
