// The person-list pane: what it tells its control when it is made, the list changes its received
// messages make, the records it hands over staying alive, and the head-picture library.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/GlobalState.h"
#include "platform/sys/ResourceFile.h"
#include "res/ResourceIds.h"
#include "shows/BaseTool.h"
#include "social/HeadPictureLibrary.h"
#include "table/PlayerManager.h"
#include "tests/social/PaneFixture.h"
#include "window/MainView.h"
#include "wire/MessageTypes.h"

namespace socialtest {
namespace {

class PersonListPaneTest : public PaneFixture {
 protected:
  PersonRecord* Record(std::uint32_t id) { return GetPlayerManager()->FindById(id); }
  std::vector<std::string> MethodsSince(size_t from) const {
    std::vector<std::string> out;
    const auto& calls = doubles.PersonList()->calls;
    for (size_t i = from; i < calls.size(); ++i) out.push_back(calls[i].Describe());
    return out;
  }
  static bool Has(const std::vector<void*>& rows, const void* record) {
    return std::find(rows.begin(), rows.end(), record) != rows.end();
  }
};

TEST_F(PersonListPaneTest, TheControlGetsItsModeColumnsPlayersMeAndPictures) {
  Create();
  const auto& calls = List().calls;
  std::vector<std::string> start;
  for (size_t i = 0; i < 13 && i < calls.size(); ++i) start.push_back(calls[i].Describe());
  EXPECT_EQ(start, (std::vector<std::string>{"SetListMode 5", "ResetColumns", "AddColumn 0 用户名",
                                             "AddColumn 1 昵称", "AddColumn 2 性别", "AddColumn 3 会员",
                                             "AddColumn 4 积分", "AddColumn 5 胜局数", "AddColumn 6 负局数",
                                             "AddColumn 7 平局数", "AddPerson", "AddPerson", "SetMySelf"}));
  EXPECT_EQ(calls[10].record, Record(501));
  EXPECT_EQ(calls[11].record, Record(502));
  EXPECT_EQ(calls[12].record, Record(501));
  // Then the colours (the fixed ones, then the skin's), the pictures and a redraw.
  EXPECT_EQ(calls[13].method, "SetBackBitmap");
  EXPECT_EQ(calls[14].Describe(), "SetBackColor " + std::to_string(0xFFE359));
  EXPECT_EQ(calls.back().method, "Redraw");
  EXPECT_EQ(calls[calls.size() - 2].method, "SetImageLists");
  // The lobby's 24 head pictures.
  EXPECT_EQ(ListPane().GetListImp().GetHeadImages().GetImageCount(), 24);
}

TEST_F(PersonListPaneTest, ReceivedMessagesChangeTheList) {
  Create();
  // Three people in one list, then me marked.
  size_t from = List().calls.size();
  DeliverTo(ListPane(), TYPE_USERLIST, [] {
    Bytes b;
    for (std::uint32_t id : {601u, 602u, 603u}) {
      Bytes one = UserInfo(id, 1, 5);
      b.insert(b.end(), one.begin(), one.end());
    }
    return b;
  }());
  EXPECT_EQ(MethodsSince(from),
            (std::vector<std::string>{"AddPerson", "AddPerson", "AddPerson", "SetMySelf"}));
  EXPECT_EQ(List().calls[from].record, Record(601));
  // A list that is not whole records adds nobody.
  from = List().calls.size();
  DeliverTo(ListPane(), TYPE_USERLIST, Bytes(700, 0));
  EXPECT_TRUE(MethodsSince(from).empty());
  // Somebody enters.
  DeliverTo(ListPane(), TYPE_USERENTER, UserInfo(604, 1, 5));
  EXPECT_TRUE(Has(List().Rows(), Record(604)));
  // Somebody leaves: the row goes, then the record.
  PersonRecord* leaving = Record(602);
  from = List().calls.size();
  DeliverTo(ListPane(), TYPE_USERLEAVE, WireBytes().u32(602).u16(1).u16(1).pad(4));
  EXPECT_EQ(MethodsSince(from), (std::vector<std::string>{"RemovePerson"}));
  EXPECT_EQ(List().calls[from].record, leaving);
  EXPECT_EQ(Record(602), nullptr);
  EXPECT_EQ(List().Rows().size(), 5u);
  // A result gives both players their new figures.
  Bytes result =
      WireBytes().u32(0).u32(0).u32(1500).u32(1400).u32(11).u32(12).u32(21).u32(22).u32(31).u32(32);
  DeliverTo(ListPane(), TYPE_RESULT, result);
  EXPECT_EQ(Record(501)->gamescore, 1500);
  EXPECT_EQ(Record(502)->gamescore, 1400);
  EXPECT_EQ(Record(501)->winnum, 11);
  EXPECT_EQ(Record(502)->losenum, 22);
  EXPECT_EQ(Record(502)->equalnum, 32);
  // Avatars: 64 records go to the control, 65 none.
  from = List().calls.size();
  DeliverTo(ListPane(), TYPE_AVATARLIST, Bytes(64 * 176, 0));
  EXPECT_EQ(MethodsSince(from).size(), 64u);
  from = List().calls.size();
  DeliverTo(ListPane(), TYPE_AVATARLIST, Bytes(65 * 176, 0));
  EXPECT_TRUE(MethodsSince(from).empty());
  // I leave: the list is emptied and the game is over.
  DeliverTo(ListPane(), TYPE_USERLEAVE, WireBytes().u32(501).u16(0).u16(-1).pad(4));
  EXPECT_EQ(List().calls.back().method, "RemoveAll");
  EXPECT_EQ(g_nGameState, 3);
  EXPECT_TRUE(List().Rows().empty());
}

TEST_F(PersonListPaneTest, AListOf128OrMorePeopleShowsThemAll) {
  Create();
  Bytes list;
  for (std::uint32_t i = 0; i < 130; ++i) {
    Bytes one = UserInfo(1000 + i, 1, 5);
    list.insert(list.end(), one.begin(), one.end());
  }
  DeliverTo(ListPane(), TYPE_USERLIST, list);
  EXPECT_EQ(List().Rows().size(), 132u);
}

TEST_F(PersonListPaneTest, ThreeHundredPeopleComeAndGo) {
  Create();
  for (std::uint32_t i = 0; i < 300; ++i) DeliverTo(ListPane(), TYPE_USERENTER, UserInfo(2000 + i, 1, 5));
  EXPECT_EQ(List().Rows().size(), 302u);
  EXPECT_EQ(GetPlayerManager()->Others().size(), 300u);
  for (std::uint32_t i = 0; i < 300; ++i)
    DeliverTo(ListPane(), TYPE_USERLEAVE, WireBytes().u32(2000 + i).u16(1).u16(1).pad(4));
  EXPECT_EQ(List().Rows().size(), 2u);
  EXPECT_TRUE(GetPlayerManager()->Others().empty());
  ui.PumpUntilIdle();  // the list paints what it still holds
}

TEST_F(PersonListPaneTest, AWatcherWhoSitsDownLeavesNoFreedRecordInTheList) {
  Create();
  DeliverTo(ListPane(), TYPE_USERENTER, UserInfo(701, 2, 5));
  PersonRecord* watcher = Record(701);
  ASSERT_TRUE(Has(List().Rows(), watcher));
  DeliverTo(ListPane(), TYPE_USERENTER, UserInfo(701, 2, 4));  // now seated at seat 2
  PersonRecord* player = Record(701);
  EXPECT_NE(player, watcher);
  EXPECT_TRUE(Has(List().Rows(), player));
  EXPECT_FALSE(Has(List().Rows(), watcher));
  // Leaving deletes the watcher's record; the list holds neither of them.
  DeliverTo(ListPane(), TYPE_USERLEAVE, WireBytes().u32(701).u16(2).u16(-1).pad(4));
  EXPECT_EQ(GetPlayerManager()->FindRemovable(701), nullptr);
  EXPECT_FALSE(Has(List().Rows(), watcher));
  EXPECT_FALSE(Has(List().Rows(), player));
  List().Redraw();  // reads every record it holds (a freed one would show under the sanitizer)
}

TEST_F(PersonListPaneTest, ChoosingAPersonPutsTheNameIntoTheChatInput) {
  Create();
  List().FireChosen(Record(502));
  ASSERT_FALSE(Chat().calls.empty());
  EXPECT_EQ(Chat().calls.back().Describe(), "InsertInputText text=" + std::string("白方[user502],"));
  const size_t before = Chat().calls.size();
  List().FireChosen(nullptr);
  EXPECT_EQ(Chat().calls.size(), before);
}

TEST_F(PersonListPaneTest, AFailingControlCallCostsOnlyThatCall) {
  Create();
  List().result = E_FAIL;
  DeliverTo(ListPane(), TYPE_USERENTER, UserInfo(801, 1, 5));
  List().result = S_OK;
  DeliverTo(ListPane(), TYPE_USERENTER, UserInfo(802, 1, 5));
  EXPECT_FALSE(Has(List().Rows(), Record(801)));
  EXPECT_TRUE(Has(List().Rows(), Record(802)));
}

TEST_F(PersonListPaneTest, TheShowToolTakesOnlySeatedPlayers) {
  // Seat 1 is empty but has a watcher: the show tool must not take the watcher as seat 1's player.
  GetPlayerManager()->RemovePerson(502);
  DestroyPlayerManager();
  AddPerson(501, 0, "黑方");
  AddPerson(503, 1, "看客", 5);
  GetPlayerManager()->SetMyId(501);
  Create();
  ASSERT_NE(g_pBaseTool, nullptr);
  EXPECT_NE(g_pBaseTool->GetPerson(501), nullptr);
  EXPECT_EQ(g_pBaseTool->GetPerson(503), nullptr);
}

TEST_F(PersonListPaneTest, TheMenuKeepsItsBrushWhenANewBackgroundIsRefused) {
  Create();
  CGameMenu& menu = ListPane().GetListImp().GetPopupMenu();
  HBRUSH before = menu.GetBackBrush();
  ASSERT_NE(before, nullptr);
  menu.SetBackBitmap(nullptr);  // the library's background, which nothing sets
  EXPECT_EQ(menu.GetBackBrush(), before);
  EXPECT_EQ(menu.GetMenuItemCount(), 3);
  EXPECT_TRUE(menu.GetMenuState(ID_MENU_FRIEND, MF_BYCOMMAND) & MF_OWNERDRAW);
}

TEST_F(PersonListPaneTest, WithoutALobbyTheListSaysSoAndWorksWithoutPictures) {
  TestLobby::Install("");
  ui.AnswerMessageBox("没有游戏安装大厅，不能单独运行该程序", IDOK);
  Create();
  EXPECT_EQ(ListPane().GetListImp().GetHeadImages().GetImageCount(), 0);
  DeliverTo(ListPane(), TYPE_USERENTER, UserInfo(901, 1, 5));
  EXPECT_TRUE(Has(List().Rows(), Record(901)));
}

TEST(HeadPictureLibraryTest, TheCountInStringOneSaysHowManyIconsAreTaken) {
  TestLobby lobby(false);
  const std::string folder = lobby.Dir() / "lobby";
  std::filesystem::create_directories(folder + "/room");
  // Five icons in the file, but string 1 says 3.
  std::vector<ResourceFileEntry> entries = {{"#6", "#1", {'3'}}};
  const std::string pool = TempDir::Read(TestLobby::Folder() + "/room/facepool.dll");
  std::vector<ResourceFileEntry> real;
  ASSERT_TRUE(ReadResourceFile(reinterpret_cast<const std::uint8_t*>(pool.data()), pool.size(), &real));
  for (int i = 0; i < 5; ++i) entries.push_back({"#14", "IDI_" + std::to_string(i), real[1 + i].data});
  const std::vector<std::uint8_t> bytes = WriteResourceFile(entries);
  TempDir::Write(folder + "/room/facepool.dll", std::string(bytes.begin(), bytes.end()));
  TestLobby::Install(folder);
  HeadPictureLibrary library;
  EXPECT_EQ(library.Load(), 1);
  EXPECT_EQ(library.m_HeadIcons.size(), 3u);
  EXPECT_EQ(library.EnsureLoaded(), 1);  // loaded once
  EXPECT_EQ(library.m_Libraries.size(), 1u);
}

}  // namespace
}  // namespace socialtest
