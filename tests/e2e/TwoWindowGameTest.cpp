// Two game windows as two processes, each started by the stand-in lobby with its own runtime folder
// and registry store, against the fake game server's relay in this process. Each window runs
// headless and is driven through its control channel. The server starts the game; black plays,
// the move goes to the server and back to both windows, both boards and both clocks agree; white
// answers; black captures, on both boards. Real time, with bounded waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"
#include "records/GameRecord.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/TwoWindows.h"
#include "tests/support/FakeGameServer.h"
#include "wire/GameBodies.h"
#include "wire/MessageTypes.h"
#include "wire/TableBodies.h"

namespace {

using e2e::Picture;
using e2e::Player;
using e2e::Stone;
using TwoWindowGameTest = e2e::TwoWindowFixture;

TEST_F(TwoWindowGameTest, MovesAndACaptureTravelThroughTheServerToBothWindows) {
  OpenBothWindows();
  if (HasFatalFailure()) return;

  // The server starts the game: a new game, both ready, the settings, the game begins with black.
  ServerPreparesTheGame();
  GameBeginBody begin;
  begin.m_nTurnSeat = 0;
  ToBoth(TYPE_GAMEBEGIN, testsupport::BodyBytes(begin));
  for (int i = 0; i < 20; ++i) Pump();

  Picture black, white;
  // Black plays next to the corner; the server sends it back to both windows.
  Play(m_black, 1, 0);
  ASSERT_TRUE(BothShow(1, 0, Stone::Black, &black, &white)) << "black's first stone\n" << Diagnose();
  EXPECT_EQ(StoneAt(black, m_black, 0, 0), Stone::Empty);
  EXPECT_EQ(StoneAt(white, m_white, 0, 0), Stone::Empty);
  // Black's clock has stopped and reads the same in both windows: its own panel is at the bottom
  // of black's window and at the top of white's.
  for (const char* part : {"totaltimerect", "pacetimerect", "pacenumrect"}) {
    SCOPED_TRACE(part);
    EXPECT_EQ(TextMask(black, m_black, std::string("bottom") + part),
              TextMask(white, m_white, std::string("top") + part));
  }
  const auto capturesBefore = TextMask(black, m_black, "bottomcutpiecerect");

  // White answers elsewhere; white's clock then agrees the same way.
  Play(m_white, 3, 3);
  ASSERT_TRUE(BothShow(3, 3, Stone::White, &black, &white)) << "white's stone\n" << Diagnose();
  for (const char* part : {"totaltimerect", "pacetimerect", "pacenumrect"}) {
    SCOPED_TRACE(part);
    EXPECT_EQ(TextMask(white, m_white, std::string("bottom") + part),
              TextMask(black, m_black, std::string("top") + part));
  }
  Play(m_black, 15, 3);
  ASSERT_TRUE(BothShow(15, 3, Stone::Black, &black, &white)) << "black's second stone\n" << Diagnose();
  // White into the corner, next to black's first stone.
  Play(m_white, 0, 0);
  ASSERT_TRUE(BothShow(0, 0, Stone::White, &black, &white)) << "white's corner stone\n" << Diagnose();

  // Black takes the corner stone's last liberty: it leaves both boards.
  Play(m_black, 0, 1);
  ASSERT_TRUE(BothShow(0, 1, Stone::Black, &black, &white)) << "black's capturing stone\n" << Diagnose();
  ASSERT_TRUE(e2e::WaitFor(
      [&] {
        black = Shot(m_black, "black");
        white = Shot(m_white, "white");
        return StoneAt(black, m_black, 0, 0) == Stone::Empty && StoneAt(white, m_white, 0, 0) == Stone::Empty;
      },
      20000, [&] { Pump(); }))
      << "the captured stone stays\n"
      << Diagnose();
  for (const auto& [pic, p] : {std::pair<Picture*, Player*>{&black, &m_black}, {&white, &m_white}}) {
    SCOPED_TRACE(p->name);
    EXPECT_EQ(StoneAt(*pic, *p, 1, 0), Stone::Black);
    EXPECT_EQ(StoneAt(*pic, *p, 0, 1), Stone::Black);
    EXPECT_EQ(StoneAt(*pic, *p, 3, 3), Stone::White);
    EXPECT_EQ(StoneAt(*pic, *p, 15, 3), Stone::Black);
  }
  // Black's capture count changed, and reads the same in both windows.
  EXPECT_NE(TextMask(black, m_black, "bottomcutpiecerect"), capturesBefore);
  EXPECT_EQ(TextMask(black, m_black, "bottomcutpiecerect"), TextMask(white, m_white, "topcutpiecerect"));

  // The server ends the game: each window saves it, and the record reads back with every move.
  ToBoth(TYPE_GAMEEND, testsupport::Bytes(8, 0));
  const std::vector<std::pair<int, int>> played = {{1, 0}, {3, 3}, {15, 3}, {0, 0}, {0, 1}};
  for (Player* p : {&m_black, &m_white}) {
    SCOPED_TRACE(p->name);
    std::string file;
    ASSERT_TRUE(e2e::WaitFor(
        [&] {
          for (const auto& e : std::filesystem::directory_iterator(p->folder + "/records"))
            if (e.path().extension() == ".gor") file = e.path().string();
          return !file.empty();
        },
        20000, [&] { Pump(); }))
        << "no record saved\n" << Diagnose();
    const std::string bytes = e2e::ReadFile(file);
    CMemFile in(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    GameRecord record;
    ASSERT_NO_THROW(record.Serialize(ar));
    ASSERT_EQ(record.m_Moves.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i) {
      EXPECT_EQ(record.m_Moves[i].m_nFrom, played[i].first * 100 + played[i].second) << i;
      EXPECT_EQ(record.m_Moves[i].m_nColor, static_cast<SHORT>(i % 2)) << i;
    }
    EXPECT_EQ(record.m_nUserId[0], static_cast<LONG>(p->id)) << "the saver's own seat comes first";
  }
  const auto errors = m_server->Errors();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

using e2e::Count;
using e2e::RowMasks;

TEST_F(TwoWindowGameTest, ALineTypedInOneWindowShowsInBothAndThePersonListsAgree) {
  // The server passes every chat line to everybody at the desk, the sender included.
  for (WORD type : {TYPE_CHAT, TYPE_CHATEARLY}) {
    m_server->OnType(type, [this](testsupport::FakeGameServer::Session&, const testsupport::ClientFrame& f) {
      for (auto& s : m_server->Sessions())
        if (s->loggedIn && s->stream->IsOpen()) m_server->Send(*s, TYPE_CHAT, f.body);
    });
  }
  OpenBothWindows();
  if (HasFatalFailure()) return;
  const RECT chat = m_skin.Rect("chatrect");
  const RECT list = m_skin.Rect("userlistrect");
  // The chat's lines, above its input line; the list's first two rows, under its header.
  const RECT lines{chat.left + 2, chat.top + 2, chat.right - 14, chat.top + 40};
  auto lineMask = [&](const Picture& pic, const Player& p) {
    return RowMasks(pic, p.client, lines, 0, 38, 1);
  };
  auto listMask = [&](const Picture& pic, const Player& p) {
    return RowMasks(pic, p.client, RECT{list.left, list.top, list.right - 12, list.bottom}, 20, 20, 2);
  };
  Picture black = Shot(m_black, "black-before"), white;
  const size_t emptyLines = Count(lineMask(black, m_black));

  // Black clicks into the input line under the chat, types and presses Enter.
  ASSERT_TRUE(
      m_black.control.Click(POINT{m_black.client.x + chat.left + 30, m_black.client.y + chat.bottom - 10}));
  ASSERT_EQ(m_black.control.Command("type hello from black"), "ok");
  ASSERT_EQ(m_black.control.Command("key 13"), "ok");
  ASSERT_TRUE(e2e::WaitFor(
      [&] {
        black = Shot(m_black, "black-chat");
        white = Shot(m_white, "white-chat");
        return Count(lineMask(black, m_black)) > emptyLines + 50 &&
               Count(lineMask(white, m_white)) > emptyLines + 50;
      },
      20000, [&] { Pump(); }))
      << "the line did not come back to both windows\n"
      << Diagnose();
  EXPECT_EQ(lineMask(black, m_black), lineMask(white, m_white)) << "the same line in the same place";

  // Both lists show both players, each row with its head picture, in the same order and texts.
  const std::vector<bool> blackList = listMask(black, m_black), whiteList = listMask(white, m_white);
  EXPECT_EQ(blackList, whiteList);
  for (int row = 0; row < 2; ++row) {
    int picture = 0;
    for (int y = 2; y < 18; ++y)
      for (int x = 4; x < 20; ++x)
        picture += blackList[static_cast<size_t>(row * 20 + y) * (list.right - 12 - list.left) + x];
    EXPECT_GT(picture, 40) << "row " << row << " has no head picture";
  }
  const auto errors = m_server->Errors();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The whole online game from the command buttons: both players press 开始, play, black asks for
// the count, white agrees, black accepts the automatic count, white confirms it, and the server's
// result reaches both windows as the result table.
TEST_F(TwoWindowGameTest, AGameFromTheStartButtonsToTheCountedResult) {
  int starts = 0;
  auto echo = [this](testsupport::FakeGameServer::Session&, const testsupport::ClientFrame& f) {
    for (auto& s : m_server->Sessions()) {
      if (s->loggedIn && s->stream->IsOpen()) m_server->Send(*s, f.type, f.body);
    }
  };
  for (WORD type : {TYPE_COUNTREQUEST, TYPE_COUNTAGREE, TYPE_COUNTANSWER}) Relay(type);
  m_server->OnType(TYPE_START, [&](testsupport::FakeGameServer::Session& s, const testsupport::ClientFrame& f) {
    echo(s, f);
    if (++starts == 2) {
      GameBeginBody begin;
      begin.m_nTurnSeat = 0;
      for (auto& other : m_server->Sessions()) m_server->Send(*other, TYPE_GAMEBEGIN, testsupport::BodyBytes(begin));
    }
  });
  // The count confirmed: the server asks the winner to resign; the resignation gives the result.
  m_server->OnType(TYPE_COUNTCONFIRM, [this](testsupport::FakeGameServer::Session&, const testsupport::ClientFrame& f) {
    CountConfirmBody confirm;
    if (!confirm.ReadFrom(f.body.data(), f.body.size()) || !confirm.m_nAgree) return;
    CountAnswerBody settled;
    settled.m_nSeat = -1;
    settled.m_nAgree = 1;
    for (auto& s : m_server->Sessions()) m_server->Send(*s, TYPE_COUNTANSWER, testsupport::BodyBytes(settled));
  });
  m_server->OnType(TYPE_RESIGN, [this](testsupport::FakeGameServer::Session&, const testsupport::ClientFrame&) {
    ResultBody result;
    const int values[10] = {12, -12, 1512, 1488, 1, 0, 0, 1, 0, 0};
    for (int i = 0; i < 10; ++i) result.m_nValues[i] = values[i];
    for (auto& s : m_server->Sessions()) m_server->Send(*s, TYPE_RESULT, testsupport::BodyBytes(result));
  });

  OpenBothWindows();
  if (HasFatalFailure()) return;
  ServerPreparesTheGame();
  for (int i = 0; i < 20; ++i) Pump();

  // 开始 in both windows: the server begins the game once both have pressed it.
  const RECT buttons = m_skin.Rect("buttonboardrect");
  const POINT size = m_skin.Pair("buttonsize"), step = m_skin.Pair("buttonintervalsize");
  const int columns = (buttons.right - buttons.left - size.x) / step.x + 1;  // the grid fills the rectangle
  auto button = [&](const Player& p, int slot) {
    return POINT{p.client.x + buttons.left + (slot % columns) * step.x + size.x / 2,
                 p.client.y + buttons.top + (slot / columns) * step.y + size.y / 2};
  };
  for (Player* p : {&m_black, &m_white}) {
    ASSERT_TRUE(p->control.Move(button(*p, 3)));
    ASSERT_TRUE(p->control.Click(button(*p, 3)));
  }
  ASSERT_TRUE(e2e::WaitFor([&] { return m_server->FramesOfType(TYPE_START) >= 2; }, 20000, [&] { Pump(); }))
      << Diagnose();
  for (int i = 0; i < 20; ++i) Pump();

  Picture black, white;
  // Black walls off the left, white the right.
  for (int y = 0; y < 4; ++y) {
    Play(m_black, 8, y);
    ASSERT_TRUE(BothShow(8, y, Stone::Black, &black, &white)) << "black at 8," << y << "\n" << Diagnose();
    Play(m_white, 9, y);
    ASSERT_TRUE(BothShow(9, y, Stone::White, &black, &white)) << "white at 9," << y << "\n" << Diagnose();
  }

  // Black asks for the count; white agrees in its question with Enter.
  ASSERT_TRUE(m_black.control.Move(button(m_black, 5)));
  ASSERT_TRUE(m_black.control.Click(button(m_black, 5)));
  // The agree button of the confirmation dialog, where its row of two buttons lies.
  auto answerOk = [&](Player& p, const e2e::ControlClient::Window& box) {
    const int border = box.client.x - box.rect.left;
    const int clientWidth = box.rect.right - box.rect.left - 2 * border;
    const int clientHeight = box.rect.bottom - box.client.y - border;
    const POINT ok{box.client.x + (clientWidth - 138) / 2 + 29, box.client.y + clientHeight - 45 + 15};
    return p.control.Move(ok) && p.control.Click(ok);
  };
  e2e::ControlClient::Window question;
  ASSERT_TRUE(FindWindow(m_white, "确认窗口", &question)) << "white's count question\n" << Diagnose();
  ASSERT_TRUE(answerOk(m_white, question));

  // Black sees the automatic count and accepts it.
  e2e::ControlClient::Window count;
  ASSERT_TRUE(FindWindow(m_black, "点目", &count)) << "black's automatic count\n" << Diagnose();
  const int border = count.client.x - count.rect.left;
  const int clientWidth = count.rect.right - count.rect.left - 2 * border;
  const int clientHeight = count.rect.bottom - count.client.y - border;
  const POINT ok{count.client.x + (clientWidth - 208) / 2 + 28, count.client.y + clientHeight - 50 + 14};
  ASSERT_TRUE(m_black.control.Move(ok));
  ASSERT_TRUE(m_black.control.Click(ok));

  // White confirms the count it is shown.
  ASSERT_TRUE(e2e::WaitFor([&] { return m_server->FramesOfType(TYPE_COUNTANSWER) >= 1; }, 20000, [&] { Pump(); }))
      << Diagnose();
  ASSERT_TRUE(FindWindow(m_white, "确认窗口", &question)) << "white's confirmation\n" << Diagnose();
  ASSERT_TRUE(answerOk(m_white, question));

  // The winner resigns the game to itself and both windows show the result table.
  ASSERT_TRUE(e2e::WaitFor([&] { return m_server->FramesOfType(TYPE_RESIGN) >= 1; }, 20000, [&] { Pump(); }))
      << Diagnose();
  for (Player* p : {&m_black, &m_white}) {
    SCOPED_TRACE(p->name);
    EXPECT_TRUE(e2e::WaitFor(
        [&] {
          for (const auto& w : p->control.Windows()) {
            if (w.rect.right - w.rect.left == 290 && w.rect.bottom - w.rect.top == 144) return true;
          }
          return false;
        },
        20000, [&] { Pump(); }))
        << "no result table\n"
        << Diagnose();
    Shot(*p, "result");
  }
  const auto errors = m_server->Errors();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
