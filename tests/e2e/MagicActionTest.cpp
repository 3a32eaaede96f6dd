// Shows across two game windows in two processes: the server's avatar data reaches both windows and
// each player's avatar shows in its panel in both; a magic action that one player picks goes to the
// server, which passes it to everybody at the table, and it plays in both windows: each starts the
// show program over its board, the show's window shows the action's picture, the show ends, and
// both chat panes announce it. Real time, with bounded waits.
#include <gtest/gtest.h>

#include <algorithm>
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
// and the inks of the star and the flower actions.
constexpr std::uint32_t kScholarCloth = 0x339966;
constexpr std::uint32_t kMaleCloth = 0x336699;
constexpr std::uint32_t kStarInk = 0xFFCC33;
constexpr std::uint32_t kFlowerInk = 0xFF3366;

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
  void SetUp() override {
    e2e::TwoWindowFixture::SetUp();
    // The server passes every magic action to everybody at the table, the sender included, and
    // keeps what it got.
    m_server->OnType(TYPE_ACTION, [this](testsupport::FakeGameServer::Session&, const testsupport::ClientFrame& f) {
      m_received.push_back(f.body);
      for (auto& s : m_server->Sessions())
        if (s->loggedIn && s->stream->IsOpen()) m_server->Send(*s, TYPE_ACTION, f.body);
    });
  }

  // The avatar of `owner` in `viewer`'s window: its panel at the bottom for oneself, else at the top.
  RECT AvatarArea(const Player& viewer, const Player& owner) const {
    return Offset(m_skin.Rect(&viewer == &owner ? "bottomshowrect" : "topshowrect"), viewer.client);
  }

  // Waits for a top-level window of a player's program of the given size.
  bool FindWindowOfSize(Player& p, int width, int height, e2e::ControlClient::Window* out) {
    return e2e::WaitFor(
        [&] {
          for (const auto& w : p.control.Windows()) {
            if (w.rect.right - w.rect.left == width && w.rect.bottom - w.rect.top == height) {
              *out = w;
              return true;
            }
          }
          return false;
        },
        20000, [&] { Pump(); });
  }

  // Presses a button that opens the picker (the catalogue's board size), and clicks the action
  // where the picker shows its ink, after a move there as a hand makes.
  void Pick(Player& p, POINT button, std::uint32_t ink) {
    ASSERT_TRUE(p.control.Move(button));
    ASSERT_TRUE(p.control.Click(button));
    e2e::ControlClient::Window picker;
    ASSERT_TRUE(FindWindowOfSize(p, 400, 300, &picker)) << "no picker\n" << Diagnose();
    const std::string shot = std::string(p.name) + "-picker";
    const Picture pic = Shot(p, shot);
    POINT at{};
    ASSERT_TRUE(FindColour(pic, picker.rect, ink, &at)) << "the picker does not show the action (" << shot << ".png)";
    ASSERT_TRUE(p.control.Move(POINT{at.x - 3, at.y - 3}));
    ASSERT_TRUE(p.control.Move(at));
    ASSERT_TRUE(p.control.Click(at));
  }

  // The action the server got, once it has one.
  ActionMessage Received() {
    ActionMessage a;
    EXPECT_TRUE(e2e::WaitFor([&] { return !m_received.empty(); }, 20000, [&] { Pump(); })) << Diagnose();
    if (!m_received.empty()) {
      EXPECT_TRUE(a.ReadFrom(m_received.back().data(), m_received.back().size()));
    }
    return a;
  }

  // Both windows start the show program once; its start in each.
  bool BothStartAShow(e2e::ShowStart* black, e2e::ShowStart* white) {
    std::vector<e2e::ShowStart> b, w;
    const bool started = e2e::WaitFor(
        [&] {
          b = ShowStarts(m_black);
          w = ShowStarts(m_white);
          return !b.empty() && !w.empty();
        },
        20000, [&] { Pump(); });
    EXPECT_TRUE(started) << "the show did not start in both windows\n" << Diagnose();
    if (!started) return false;
    EXPECT_EQ(b.size(), 1u);
    EXPECT_EQ(w.size(), 1u);
    *black = b[0];
    *white = w[0];
    return true;
  }

  // A show while it plays: the game window's picture taken while the show's window was still up
  // (empty when the show was over before it could be seen), the show's own screen through its
  // control channel, and the show window's rectangle.
  struct Watched {
    Picture game, show;
    RECT window{};
  };
  Watched Watch(Player& p, const e2e::ShowStart& start) {
    Watched seen;
    e2e::ControlClient show;
    if (!show.Connect(p.Lobby() + "/show-" + start.tag + ".sock", 20000)) return seen;
    e2e::WaitFor(
        [&] {
          const Picture game = Shot(p, std::string(p.name) + "-action");
          for (const auto& w : show.Windows()) {
            if (w.text == "tavelo-show") {
              seen.game = game;
              seen.window = w.rect;
              return true;
            }
          }
          return ShowEnd(p, start) >= 0;
        },
        20000, [&] { Pump(); });
    if (seen.game.width > 0 && show.Idle()) show.Screenshot(p.folder + "/show.png", &seen.show);
    return seen;
  }

  // Checks a show's start against what it should play and where, and that its window shows the
  // action's picture; writes what the player sees (the show's window over the game window) for a
  // look.
  void CheckShow(Player& p, const e2e::ShowStart& start, const char* file, const std::string& text,
                 std::uint32_t ink, RECT* where, Watched* watched) {
    SCOPED_TRACE(p.name);
    ShowArgument a;
    ASSERT_TRUE(ParseArgument(start.argument, &a)) << start.argument;
    EXPECT_EQ(a.file, p.Lobby() + "\\VQMagicAction\\" + file);
    EXPECT_EQ(a.text, text);
    EXPECT_EQ(a.windowless, 1);
    EXPECT_NE(a.anchor, 0);
    EXPECT_EQ(a.rect.right - a.rect.left, 250) << "the catalogue's size";
    EXPECT_EQ(a.rect.bottom - a.rect.top, 250);
    *where = a.rect;
    *watched = Watch(p, start);
    ASSERT_GT(watched->show.width, 0) << "the show was over before it could be seen";
    EXPECT_EQ(std::make_pair(watched->window.left, watched->window.top), std::make_pair(a.rect.left, a.rect.top));
    EXPECT_EQ(std::make_pair(watched->window.right, watched->window.bottom), std::make_pair(a.rect.right, a.rect.bottom));
    EXPECT_GT(CountNear(watched->show, a.rect, ink, 24), 500) << "the show's window shows no picture (show.png)";
    // The show's screen shows its own empty desktop where the window's white is keyed out.
    Picture seen = watched->game;
    const std::uint32_t desktop = watched->show.At(0, 0);
    for (int y = a.rect.top; y < a.rect.bottom; ++y)
      for (int x = a.rect.left; x < a.rect.right; ++x)
        if (seen.Contains(x, y) && watched->show.Contains(x, y) && watched->show.At(x, y) != desktop)
          seen.pixels[static_cast<size_t>(y) * seen.width + x] = watched->show.At(x, y);
    e2e::WritePng(p.folder + "/" + p.name + "-seen.png", seen);
  }

  // The show ends in a player's window.
  void CheckShowEnds(const Player& p, const e2e::ShowStart& start) {
    EXPECT_TRUE(e2e::WaitFor([&] { return ShowEnd(p, start) >= 0; }, 30000, [&] { Pump(); })) << p.name;
    EXPECT_EQ(ShowEnd(p, start), 0) << p.name << "'s show program failed";
  }

  std::vector<testsupport::Bytes> m_received;
};

TEST_F(MagicActionTest, AvatarsShowInBothPanelsAndAPickedActionPlaysInBothWindows) {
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
      << "the avatars do not show in both panels of both windows (black-avatars.png, white-avatars.png)\n"
      << Diagnose();

  // The chat's lines, before the action is announced there.
  const RECT chat = m_skin.Rect("chatrect");
  const RECT lines{chat.left + 2, chat.top + 2, chat.right - 14, chat.top + 40};
  auto lineMask = [&](const Picture& pic, const Player& p) { return e2e::RowMasks(pic, p.client, lines, 0, 38, 1); };
  const size_t emptyLines = e2e::Count(lineMask(black, m_black));

  // Black presses the action button; the picker opens above it, and black picks the star there, an
  // action without a message.
  const RECT button = Offset(m_skin.Rect("actionbuttonrect"), m_black.client);
  const POINT press{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  Pick(m_black, press, kStarInk);
  if (HasFatalFailure()) return;

  // The action reaches the server as black's, to everybody.
  const ActionMessage sent = Received();
  EXPECT_EQ(sent.m_nTypeIndex, 0u);
  EXPECT_EQ(sent.m_nItemId, 102u);
  EXPECT_EQ(sent.m_nSenderId, m_black.id);
  EXPECT_EQ(sent.m_nReceiverId, 0u);
  EXPECT_EQ(sent.m_nTextLength, 0u);

  // Both windows play it: at the middle of the game window, over the board.
  e2e::ShowStart blackShow, whiteShow;
  ASSERT_TRUE(BothStartAShow(&blackShow, &whiteShow));
  for (const auto& [p, start] : {std::pair<Player*, e2e::ShowStart*>{&m_black, &blackShow}, {&m_white, &whiteShow}}) {
    RECT where{};
    Watched watched;
    CheckShow(*p, *start, "star.gif", "", kStarInk, &where, &watched);
    const RECT board = Offset(m_skin.Rect("chessboardrect"), p->client);
    EXPECT_TRUE(where.left < board.right && board.left < where.right && where.top < board.bottom &&
                board.top < where.bottom)
        << p->name << ": the show is not over the board";
  }
  CheckShowEnds(m_black, blackShow);
  CheckShowEnds(m_white, whiteShow);

  // Both chat panes announce the action alike.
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

// White opens the picker from the button bar under black's avatar, picks the flower, and sends it to
// black with a message through the composer: it plays at black's avatar in both windows, which
// grows while the show plays and shrinks back when the show program says it has ended.
TEST_F(MagicActionTest, AnActionWithAMessageToAPlayerPlaysAtItsAvatarInBothWindows) {
  OpenBothWindows();
  if (HasFatalFailure()) return;
  e2e::SkinConfig avatarSkin, actionSkin;
  ASSERT_TRUE(avatarSkin.Load(std::string(TAVELO_SKIN_ROOT) + "/avactskin/config.ini"));
  ASSERT_TRUE(actionSkin.Load(std::string(TAVELO_SKIN_ROOT) + "/actionskin/config.ini"));
  Picture composerBack;
  ASSERT_TRUE(e2e::ReadBmp(std::string(TAVELO_SKIN_ROOT) + "/actionskin/worddlg.bmp", &composerBack));

  // The fourth of the five buttons under black's avatar, in white's window (black at the top).
  const RECT avatar = AvatarArea(m_white, m_black);
  const POINT size = avatarSkin.Pair("avactbtnsize");
  const int width = avatar.right - avatar.left, gap = (width - 5 * size.x) / 6;
  const POINT actions{avatar.left + 3 * size.x + 4 * gap + size.x / 2, avatar.bottom - size.y / 2};
  Pick(m_white, actions, kFlowerInk);
  if (HasFatalFailure()) return;

  // The composer, with its proposed message; white adds to it and sends.
  e2e::ControlClient::Window composer;
  ASSERT_TRUE(FindWindowOfSize(m_white, composerBack.width, composerBack.height, &composer))
      << "no composer\n" << Diagnose();
  ASSERT_EQ(m_white.control.Command("key 35"), "ok");  // End
  ASSERT_EQ(m_white.control.Command("type  gg"), "ok");
  Shot(m_white, "white-composer");
  const RECT send = Offset(actionSkin.Rect("sendbtnrect"), composer.client);
  const POINT sendAt{(send.left + send.right) / 2, (send.top + send.bottom) / 2};
  ASSERT_TRUE(m_white.control.Move(sendAt));
  ASSERT_TRUE(m_white.control.Click(sendAt));

  // The action reaches the server as white's, to black, with the message.
  const ActionMessage sent = Received();
  EXPECT_EQ(sent.m_nTypeIndex, 0u);
  EXPECT_EQ(sent.m_nItemId, 101u);
  EXPECT_EQ(sent.m_nSenderId, m_white.id);
  EXPECT_EQ(sent.m_nReceiverId, m_black.id);
  const std::string text(sent.m_szText, std::min<size_t>(sent.m_nTextLength, sizeof sent.m_szText - 1));
  EXPECT_EQ(text.rfind("白方", 0), 0u) << "the proposal names the sender: " << text;
  EXPECT_TRUE(text.size() > 3 && text.substr(text.size() - 3) == " gg") << text;

  // Both windows play it at black's avatar (at the bottom of black's window, at the top of white's),
  // which is big while it plays and small again once the show has ended.
  e2e::ShowStart blackShow, whiteShow;
  ASSERT_TRUE(BothStartAShow(&blackShow, &whiteShow));
  const RECT atBlack[] = {AvatarArea(m_black, m_black), AvatarArea(m_white, m_black)};
  // Big: the avatar's window reaches past its panel's rectangle, above it.
  auto big = [&](const Picture& pic, const Player& p, const RECT& at) {
    int covered = 0;
    const int y = at.top - 4;
    for (int x = at.left; x < at.right; ++x) {
      covered += pic.Contains(x, y) && m_back.Contains(x - p.client.x, y - p.client.y) &&
                 pic.At(x, y) != m_back.At(x - p.client.x, y - p.client.y);
    }
    return covered > (at.right - at.left) / 2;
  };
  Player* players[] = {&m_black, &m_white};
  e2e::ShowStart* starts[] = {&blackShow, &whiteShow};
  for (int i = 0; i < 2; ++i) {
    Player& p = *players[i];
    const RECT& at = atBlack[i];
    RECT where{};
    Watched watched;
    CheckShow(p, *starts[i], "flower.gif", text, kFlowerInk, &where, &watched);
    const POINT middle{(at.left + at.right) / 2, (at.top + at.bottom) / 2};
    EXPECT_TRUE(where.left <= middle.x && middle.x < where.right && where.top <= middle.y && middle.y < where.bottom)
        << p.name << ": the show is not at black's avatar";
    if (watched.game.width > 0) {
      EXPECT_TRUE(big(watched.game, p, at)) << p.name << ": black's avatar is not big while the show plays ("
                                            << p.name << "-action.png)";
    }
  }
  for (int i = 0; i < 2; ++i) {
    Player& p = *players[i];
    CheckShowEnds(p, *starts[i]);
    EXPECT_TRUE(e2e::WaitFor([&] { return !big(Shot(p, std::string(p.name) + "-after"), p, atBlack[i]); }, 20000,
                             [&] { Pump(); }))
        << p.name << ": black's avatar stays big after the show";
  }
  const auto errors = m_server->Errors();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
