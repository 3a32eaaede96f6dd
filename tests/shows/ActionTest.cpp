#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/media/WinExec.h"
#include "shows/ActionBoard.h"
#include "shows/ActionManager.h"
#include "shows/ActionWord.h"
#include "shows/AvactBoard.h"
#include "shows/AvactManager.h"
#include "shows/ShowSkins.h"
#include "tests/shows/ShowsFixture.h"

namespace showtest {
namespace {

const char kCatalogue[] =
    "[PUBLIC]\r\npreviewpicsize=40,40\r\nboardsize=400,300\r\nshowsize=200,100\r\ntypecount=2\r\n"
    "[TYPE0]\r\nname=送给对方\r\nitemcount=3\r\n"
    "item0ID=101\r\nitem0name=鲜花\r\nitem0swf=flower.gif\r\nitem0preview=flower_preview.gif\r\n"
    "item0tipmaxlen=40\r\nitem0defaulttip=%s送%s一束花\r\nitem0showtype=1\r\nitem0showsize=80,60\r\n"
    "item1ID=102\r\nitem1name=星星\r\nitem1swf=star.gif\r\nitem1showtype=1\r\nitem1showsize=8,6\r\nitem1windowless=0\r\n"
    "item2ID=103\r\nitem2name=无文件\r\nitem2swf=none.gif\r\nitem2showtype=1\r\n"
    "[TYPE1]\r\nname=自己\r\nitemcount=1\r\n"
    "item0ID=201\r\nitem0name=下雨\r\nitem0swf=rain.gif\r\nitem0showpos=1\r\nitem0tipmaxlen=9999\r\n"
    "item0defaulttip=雨\r\n";

class ActionTest : public ShowsFixture {
 protected:
  void SetUp() override {
    ShowsFixture::SetUp();
    WriteFile("config/actionconfig.ini", kCatalogue);
    WriteFile("config/avatarconfig.ini", "[PUBLIC]\r\nAvactOrigionSize=120,150\r\n");
    for (const char* f : {"flower.gif", "star.gif", "rain.gif", "flower_preview.gif"})
      WriteGif(std::string("VQMagicAction/") + f, 2, 5, 40, 40);
    // The show program: a stub that writes its arguments, one per line, beside itself.
    WriteFile("tavelo-show", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$(dirname \"$0\")/calls\"\n");
    ::chmod((lobby / "tavelo-show").c_str(), 0755);
    me = AddPerson(501, 1, true, "林海");
    AddPerson(502, 0, true, "秋水");
    tool.setMySelf(me);
    listener.bottomId = 501;
    g_ActionSkin.Load();
    avatars = std::make_unique<CAvactManager>(&view, &listener, &tool);
    avatars->LoadConfig();
    actions = std::make_unique<CActionManager>(&view, &listener, &tool, avatars.get());
    actions->LoadConfig();
    ui.PumpUntilIdle();
  }
  void TearDown() override {
    actions.reset();
    avatars.reset();
    ShowsFixture::TearDown();
  }
  // The arguments of every show started so far, once each has ended.
  std::vector<std::string> Calls() {
    EXPECT_TRUE(ui.PumpUntil([] { return RunningWinExecPrograms() == 0; })) << "a show program was not reaped";
    std::vector<std::string> lines;
    std::ifstream in(lobby / "calls");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::remove((lobby / "calls").c_str());
    return lines;
  }
  std::string ShowArgument(const char* file, RECT r, HWND anchor, const std::string& text, int windowless) {
    return "/" + Folder() + "\\VQMagicAction\\" + file + "#" + std::to_string(r.left) + "#" + std::to_string(r.top) +
           "#" + std::to_string(r.right) + "#" + std::to_string(r.bottom) + "#" +
           std::to_string(reinterpret_cast<std::intptr_t>(anchor)) + "#" + text + "#" + std::to_string(windowless);
  }
  PersonRecord* me = nullptr;
  std::unique_ptr<CAvactManager> avatars;
  std::unique_ptr<CActionManager> actions;
};

TEST_F(ActionTest, TheCatalogueComesFromTheIniFile) {
  ASSERT_EQ(actions->m_Catalogue.size(), 4u);
  const ActionItem& flower = actions->m_Catalogue[0];
  EXPECT_EQ(flower.m_nId, 101);
  EXPECT_EQ(std::string(flower.m_strShowPath), Folder() + "\\VQMagicAction\\flower.gif");
  EXPECT_EQ(flower.m_nShowSize[0], 80);
  EXPECT_FALSE(flower.m_Preview.empty());
  EXPECT_EQ(std::string(flower.m_strDefaultTip), "%s送%s一束花");
  const ActionItem& star = actions->m_Catalogue[1];
  EXPECT_EQ(star.m_nShowSize[0], 200);  // "8,6" is too short: the public size
  EXPECT_EQ(star.m_nTipMaxLen, 0);
  EXPECT_EQ(star.m_nWindowless, 0);
  EXPECT_TRUE(star.m_Preview.empty());
  EXPECT_EQ(actions->m_Catalogue[3].m_nTypeIndex, 1);
  EXPECT_EQ(std::string(actions->Categories().at(1)), "自己");
}

// Received actions (the bodies of 3040 as the view hands them over): what plays and with which
// command line. Texts are bounded by their field, cut at whole characters and cleaned of control
// bytes whatever the length field or the catalogue says.
TEST_F(ActionTest, ReceivedActionsTable) {
  RECT v;
  view.GetWindowRect(&v);
  const HWND topBoard = avatars->FindBoard(502)->GetSafeHwnd();
  const std::string longText(250, 'a');
  std::string cutText(198, 'b');
  cutText += "\xc4\xe3";  // a double-byte character across the field's end
  struct Case {
    const char* what;
    std::uint32_t type, item, sender, receiver;
    std::string text;
    int lengthField;  // -1: the text's own length
    std::vector<std::string> args;  // empty: nothing plays
  } cases[] = {
      {"to the opponent: at the avatar, grown there", 0, 101, 501, 502, "你好", -1,
       {ShowArgument("flower.gif", RECT{40, 75, 120, 135}, topBoard, "你好", 1)}},
      {"to everybody from a player: the view's centre", 0, 102, 501, 0, "", -1,
       {ShowArgument("star.gif", RECT{300, 250, 500, 350}, view.GetSafeHwnd(), "", 0)}},
      {"show position 1", 1, 201, 502, 501, "x", -1,
       {ShowArgument("rain.gif", RECT{300, 250, 500, 350}, view.GetSafeHwnd(), "x", 1)}},
      {"a length field beyond the text field", 1, 201, 502, 0, longText, 1000,
       {ShowArgument("rain.gif", RECT{300, 250, 500, 350}, view.GetSafeHwnd(), std::string(199, 'a'), 1)}},
      {"a character across the field's end", 1, 201, 502, 0, cutText, -1,
       {ShowArgument("rain.gif", RECT{300, 250, 500, 350}, view.GetSafeHwnd(), std::string(198, 'b'), 1)}},
      {"control bytes", 1, 201, 502, 0, "a\nb\x1b" "c", -1,
       {ShowArgument("rain.gif", RECT{300, 250, 500, 350}, view.GetSafeHwnd(), "abc", 1)}},
      {"a text with the separator", 1, 201, 502, 0, "a#b", -1,
       {ShowArgument("rain.gif", RECT{300, 250, 500, 350}, view.GetSafeHwnd(), "a#b", 1)}},
      {"an item the catalogue lacks", 0, 999, 501, 0, "", -1, {}},
      {"a missing show file", 0, 103, 501, 0, "", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionMessage a;
    a.m_nSerial = 7;
    a.m_nTypeIndex = c.type;
    a.m_nItemId = c.item;
    a.m_nSenderId = c.sender;
    a.m_nReceiverId = c.receiver;
    std::memcpy(a.m_szText, c.text.data(), std::min<size_t>(c.text.size(), sizeof a.m_szText));
    a.m_nTextLength = static_cast<std::uint16_t>(c.lengthField < 0 ? c.text.size() : c.lengthField);
    actions->OnActionMessage(&a);
    EXPECT_EQ(Calls(), c.args);
    avatars->SetBoardBig(502, false);
  }
  EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(ActionTest, StoredOnceAndAShowAtTheEdgesIsClampedIntoTheView) {
  ActionMessage a;
  a.m_nSerial = 9;
  a.m_nItemId = 102;
  a.m_nSenderId = 501;
  actions->OnActionMessage(&a);
  actions->OnActionMessage(&a);
  EXPECT_EQ(Calls().size(), 2u);  // played twice
  EXPECT_EQ(actions->StoredActions().size(), 1u);  // stored once
  // A receiver whose avatar lies at the view's left edge: the show moves right into the view; its
  // bottom is cut at the view's bottom edge.
  listener.bottomId = 0;
  ::MoveWindow(view.GetSafeHwnd(), 0, 0, 150, 200, TRUE);
  a.m_nSerial = 10;
  a.m_nItemId = 101;
  a.m_nReceiverId = 502;
  actions->OnActionMessage(&a);
  const std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], ShowArgument("flower.gif", RECT{40, 75, 120, 135}, avatars->FindBoard(502)->GetSafeHwnd(), "", 1));
  EXPECT_TRUE(avatars->FindBoard(502)->IsBig());
}

TEST_F(ActionTest, AMissingShowProgramIsReported) {
  std::remove((lobby / "tavelo-show").c_str());
  ui.AnswerMessageBox("缺少文件无法显示动作，建议重新安装该游戏！", IDOK);
  ActionMessage a;
  a.m_nItemId = 102;
  actions->OnActionMessage(&a);
  EXPECT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(RunningWinExecPrograms(), 0);
}

// The picker through the window driver: open, hover, choose; the action goes out on the wire.
TEST_F(ActionTest, PickerSendsTheChosenAction) {
  actions->ShowActionBoard(100, 100, 500, 400, 502);
  CDialogActionBoard* board = actions->GetBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->IsWindowVisible());
  EXPECT_EQ(board->Grid()->m_nColumns, 7);
  ui.PumpUntilIdle();
  // For another person: the items of show type 1 of the first category.
  const std::vector<ActionItem*> shown = board->ShownItems();
  ASSERT_EQ(shown.size(), 3u);
  const RECT cell = shown[1]->m_rcCell;
  ASSERT_GT(cell.right, cell.left);
  ui.MoveTo(board->GetSafeHwnd(), POINT{cell.left + 5, cell.top + 5});
  // A click on the border chooses nothing; one inside sends the star (it has no message).
  ui.Click(board->GetSafeHwnd(), POINT{cell.left, cell.top + 5});
  EXPECT_TRUE(listener.sent.empty());
  ui.Click(board->GetSafeHwnd(), POINT{cell.left + 5, cell.top + 5});
  ASSERT_EQ(listener.sent.size(), 1u);
  EXPECT_FALSE(board->IsWindowVisible());
  const std::vector<BYTE>& wire = listener.wire[0];
  ASSERT_EQ(wire.size(), 228u);
  const std::vector<BYTE> expected{0, 0, 0, 102, 0, 0, 0x01, 0xF5, 0, 0, 0x01, 0xF6};  // item, sender, receiver
  EXPECT_EQ(std::vector<BYTE>(wire.begin() + 8, wire.begin() + 12), std::vector<BYTE>(expected.begin(), expected.begin() + 4));
  EXPECT_EQ(std::vector<BYTE>(wire.begin() + 16, wire.begin() + 24), std::vector<BYTE>(expected.begin() + 4, expected.end()));
  EXPECT_EQ(wire[26] * 256 + wire[27], 0);
}

TEST_F(ActionTest, PickerFiltersAndPages) {
  // For the local user: show type 1 is not shown; the count of pages still counts the category.
  actions->ShowActionBoard(100, 100, 500, 400, 501);
  CDialogActionBoard* board = actions->GetBoard();
  EXPECT_TRUE(board->ShownItems().empty());
  EXPECT_EQ(board->GetPageCount(0), 1);
  // Everybody: every item; the page buttons stop at 1 and at the page count.
  actions->ShowActionBoard(100, 100, 500, 400, 0);
  board = actions->GetBoard();
  EXPECT_EQ(board->ShownItems().size(), 3u);
  const RECT next = board->NextRect();
  ui.Click(board->GetSafeHwnd(), POINT{(next.left + next.right) / 2, (next.top + next.bottom) / 2});
  EXPECT_EQ(board->Page(), 1);
  // The second tab shows the other category.
  const RECT tab = board->Tabs().at(1).rect;
  ui.Click(board->GetSafeHwnd(), POINT{tab.left + 3, tab.top + 3});
  EXPECT_EQ(board->Category(), 1);
  EXPECT_EQ(board->ShownItems().size(), 1u);
  ui.Screenshot("/tmp/media-picker.png");
}

// The composer: an action that proposes a message opens it; the proposal names the local user; the
// text goes out cut to its limit, and "|" is refused.
TEST_F(ActionTest, ComposerSendsTheMessage) {
  actions->ShowActionBoard(100, 100, 500, 400, 502);
  CDialogActionBoard* board = actions->GetBoard();
  ui.PumpUntilIdle();
  const RECT cell = board->ShownItems()[0]->m_rcCell;
  std::string proposal;
  ui.OnModal("保密", [&](HWND dlg) {
    ui.Screenshot("/tmp/media-composer.png");
    EXPECT_NE(::GetWindowLongPtr(::GetDlgItem(dlg, IDC_ACTIONWORD), GWL_STYLE) & ES_MULTILINE, 0);
    char text[256] = {};
    ::GetWindowText(::GetDlgItem(dlg, IDC_ACTIONWORD), text, sizeof text);
    proposal = text;
    ui.AnswerMessageBox("不能有字符", IDOK);
    ::SetWindowText(::GetDlgItem(dlg, IDC_ACTIONWORD), "a|b");
    const RECT send = g_ActionSkin.m_rcSendButton;
    ui.Click(dlg, POINT{(send.left + send.right) / 2, (send.top + send.bottom) / 2});
    EXPECT_TRUE(listener.sent.empty());
    ::SetWindowText(::GetDlgItem(dlg, IDC_ACTIONWORD), (std::string(38, 'x') + "你好").c_str());
    ui.Click(dlg, POINT{(send.left + send.right) / 2, (send.top + send.bottom) / 2});
  });
  ui.Click(board->GetSafeHwnd(), POINT{cell.left + 5, cell.top + 5});
  EXPECT_EQ(proposal, "林海送林海一束花");
  ASSERT_EQ(listener.sent.size(), 1u);
  EXPECT_EQ(std::string(listener.sent[0].m_szText), std::string(38, 'x') + "你");  // cut at the 40-byte limit
  EXPECT_EQ(listener.sent[0].m_nTextLength, 40);
  EXPECT_EQ(listener.sent[0].m_nReceiverId, 502u);
}

// The receiver menu: "大家", a separator and every person; the choice shows in the label and the
// action goes out to it. "大家" after a person sends to everybody.
TEST_F(ActionTest, ComposerReceiverMenu) {
  struct Case {
    std::int32_t target;
    std::vector<int> choices;  // menu rows: 0 "大家", 1 林海, 2 秋水
    const char* label;
    std::uint32_t receiver;
  } cases[] = {
      {0, {2}, "秋水", 502},
      {502, {1, 0}, "大家", 0},
  };
  const RECT list = g_ActionSkin.m_rcReceiverList;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    listener.sent.clear();
    // Opened for a person, the composer starts with that person as the receiver.
    actions->ShowActionBoard(100, 100, 500, 400, c.target);
    CDialogActionBoard* board = actions->GetBoard();
    ui.PumpUntilIdle();
    const RECT cell = board->ShownItems()[0]->m_rcCell;
    std::string label;
    ui.OnModal("保密", [&](HWND dlg) {
      for (int row : c.choices) {
        ui.OnModal("大家", [&](HWND menu) {
          char text[64] = {};
          ::GetWindowText(menu, text, sizeof text);
          EXPECT_EQ(std::string(text), "大家||林海|秋水");
          RECT r;
          ::GetWindowRect(menu, &r);
          const POINT corner = UiDriver::ToScreen(dlg, POINT{list.left, list.bottom});
          EXPECT_EQ(r.left, corner.x);
          EXPECT_EQ(r.top, corner.y);
          if (c.target == 0) ui.Screenshot("/tmp/media-receiver-menu.png");
          // Items are 20 pixels high, the separator 8.
          ui.Click(menu, POINT{10, row == 0 ? 10 : 28 + (row - 1) * 20 + 10});
        });
        ui.Click(dlg, POINT{list.left + 2, list.top + 2});
        ui.PumpUntilIdle();
      }
      EXPECT_EQ(ui.PendingAnswers(), 0u);
      char text[64] = {};
      ::GetWindowText(::GetDlgItem(dlg, IDC_ACTIONRECEIVER), text, sizeof text);
      label = text;
      const RECT send = g_ActionSkin.m_rcSendButton;
      ui.Click(dlg, POINT{(send.left + send.right) / 2, (send.top + send.bottom) / 2});
    });
    ui.Click(board->GetSafeHwnd(), POINT{cell.left + 5, cell.top + 5});
    EXPECT_EQ(label, c.label);
    ASSERT_EQ(listener.sent.size(), 1u);
    EXPECT_EQ(listener.sent[0].m_nReceiverId, c.receiver);
    const std::vector<BYTE>& wire = listener.wire.back();
    EXPECT_EQ((wire[20] << 24) | (wire[21] << 16) | (wire[22] << 8) | wire[23], static_cast<int>(c.receiver));
  }
}

// The real show program: it plays and then tells the anchor that the show has ended.
TEST_F(ActionTest, TheShowProgramEndsTheBigAvatar) {
  ::setenv("TAVELO_BACKEND", "headless", 1);
  std::remove((lobby / "tavelo-show").c_str());
  ASSERT_EQ(::symlink(TAVELO_SHOW_PROGRAM, (lobby / "tavelo-show").c_str()), 0);
  ActionMessage a;
  a.m_nItemId = 101;
  a.m_nSenderId = 501;
  a.m_nReceiverId = 502;
  actions->OnActionMessage(&a);
  CAvactBoard* board = avatars->FindBoard(502);
  EXPECT_TRUE(board->IsBig());
  EXPECT_TRUE(ui.PumpUntil([&] { return !board->IsBig() && RunningWinExecPrograms() == 0; }, 15000));
}

}  // namespace
}  // namespace showtest
