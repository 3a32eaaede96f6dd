// The lobby's real widgets in the game window, driven as a user drives them: typing a line and
// Enter (the server echoes it), scrolling the chat, selecting a person, the person's menu and the
// double click that names them in the chat input. Screenshots of both panes go to the build folder.
#include <gtest/gtest.h>

#include "model/GlobalState.h"
#include "net/MainFrame.h"
#include "platform/lobby/ChatCtrlWnd.h"
#include "platform/lobby/PersonListWnd.h"
#include "platform/sock/UiSockLoop.h"
#include "social/BaseChatView.h"
#include "social/BaseGameinfoView.h"
#include "table/PlayerManager.h"
#include "tests/support/FakeGameServer.h"
#include "tests/window/MainViewTestFixture.h"
#include "wire/MessageTypes.h"

namespace socialtest {
namespace {

// Widgets are looked up through their window handles on each call and not kept, so a test can ask
// for them only after Create or CreateOnline has built the view.
class RealWidgetsTest : public mainviewtest::MainViewFixture {
 protected:
  template <class W>
  W* Widget(CWnd& site) {
    // GW_CHILD gives the first child window of the control site. FromHandlePermanent finds only a
    // CWnd that is already attached to that handle and makes no temporary one, so the cast sees
    // the real class. No child, or a child of another class, gives null.
    return dynamic_cast<W*>(CWnd::FromHandlePermanent(::GetWindow(site.m_hWnd, GW_CHILD)));
  }
  CChatCtrlWnd* Chat() { return Widget<CChatCtrlWnd>(view->GetChatView()->GetChatImp().GetControlSite()); }
  CPersonListWnd* List() {
    return Widget<CPersonListWnd>(view->GetInfoView()->GetListImp().GetControlSite());
  }
  std::string InputText() {
    char text[512] = {};
    ::GetWindowText(Chat()->InputWindow(), text, sizeof(text));
    return text;
  }
  // A row's middle in the list's client coordinates.
  static POINT Row(int row) {
    // Rows count from 0 and the list must not be scrolled: Row(1) lies one and a half row heights
    // below the header.
    return POINT{60, CPersonListWnd::kHeaderHeight + row * CPersonListWnd::kRowHeight +
                         CPersonListWnd::kRowHeight / 2};
  }
  void Shot(HWND pane, const char* name) {
    RECT r;
    ::GetWindowRect(pane, &r);
    ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/" + name);
  }
};

TEST_F(RealWidgetsTest, ALineTypedAndEnteredComesBackFromTheServer) {
  sock::UiSockLoop serverLoop;
  testsupport::FakeGameServer server{serverLoop};
  // The relay is off by default, and it is what returns a chat line to its sender; without it the
  // wait below would time out.
  server.SetRelay(true);
  CreateOnline(server);
  // A failed ASSERT inside CreateOnline leaves only that helper, so the test has to stop itself
  // before it uses the view.
  if (HasFatalFailure()) return;
  ASSERT_NE(Chat(), nullptr);
  ASSERT_NE(Chat()->InputWindow(), nullptr);
  // Opening the table may already have put lines in the chat, so the wait looks for growth and not
  // for a fixed count.
  const size_t before = Chat()->LineCount();
  ui.Click(Chat()->InputWindow(), POINT{10, 10});
  ui.Type("你好 hello");
  EXPECT_EQ(InputText(), "你好 hello");
  ui.Key(VK_RETURN);
  EXPECT_EQ(InputText(), "") << "Enter sends and empties the input line";
  ASSERT_TRUE(ui.PumpUntil([&] { return Chat()->LineCount() > before; }));
  EXPECT_EQ(Chat()->LineText(Chat()->LineCount() - 1), "黑方(user501)说：你好 hello");
  EXPECT_FALSE(Chat()->LineIsOwn(Chat()->LineCount() - 1)) << "a received line is never marked as own";
  Shot(view->GetChatView()->m_hWnd, "chat-pane.png");
  // The window goes while the server and its loop, which are locals of this test, still exist; the
  // pumping then lets the closing finish before they are destroyed.
  frame->DestroyWindow();
  ui.PumpUntilIdle();
}

TEST_F(RealWidgetsTest, TheChatFollowsNewLinesAndScrollsBack) {
  Create();
  ChatInfo info;
  for (int i = 0; i < 60; ++i) {
    CString text;
    text.Format("第%d行 a line long enough to need more than one row in the narrow pane of the chat", i);
    info.m_crColor = i % 3 == 0 ? RGB(200, 0, 0) : RGB(0, 0, 0);
    view->GetChatView()->GetChatImp().AddReceivedLine(&info, text);
  }
  ui.PumpUntilIdle();
  const CRowScroller& scroll = Chat()->Scroller();
  EXPECT_GT(scroll.Total(), 60) << "long lines wrap";
  EXPECT_TRUE(scroll.AtEnd()) << "the newest line shows";
  const int end = scroll.Top();
  RECT client;
  ::GetClientRect(Chat()->m_hWnd, &client);
  ::SendMessage(Chat()->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  // The wheel message carries +120, one notch upwards, which moves the view three rows: from top
  // row 100 it would go to 97.
  EXPECT_EQ(scroll.Top(), end - 3);
  ui.Click(Chat()->m_hWnd, POINT{client.right - 4, 4});  // the bar above the thumb pages up
  EXPECT_LT(scroll.Top(), end - 3);
  // A line arriving while scrolled back keeps the view where it is.
  const int back = scroll.Top();
  view->GetChatView()->GetChatImp().AddReceivedLine(&info, "new");
  EXPECT_EQ(scroll.Top(), back);
  ui.PumpUntilIdle();
  Shot(view->GetChatView()->m_hWnd, "chat-scrolled.png");
}

TEST_F(RealWidgetsTest, ATemplateChosenInTheChatFindsNoTextAndSendsNothing) {
  Create();
  const size_t lines = Chat()->LineCount();
  const int sent = recorder.Count(TYPE_CHAT);
  // The answer is set up before the right click, because the menu runs its own modal loop and the
  // test gets no turn between its opening and its closing.
  ui.OnModal("你好|请多指教|再见", [&](HWND menu) { ui.Click(menu, POINT{10, 10}); });
  ui.Click(Chat()->m_hWnd, POINT{40, 40}, ui::MouseButton::Right);
  // Zero pending answers proves that the menu did open and was clicked; otherwise the two checks
  // below would also pass with no menu at all.
  EXPECT_EQ(ui.PendingAnswers(), 0u);
  // The program fills no template lists: the key is not found, nothing is sent or shown.
  EXPECT_EQ(Chat()->LineCount(), lines);
  EXPECT_EQ(recorder.Count(TYPE_CHAT), sent);
}

TEST_F(RealWidgetsTest, MyOwnLinesAreMarked) {
  Create();
  ChatInfo mine, theirs;
  mine.m_nOwnerId = 501;  // the local user
  view->GetChatView()->GetChatImp().AddLine(&mine, "mine");
  view->GetChatView()->GetChatImp().AddLine(&theirs, "theirs");
  // The two lines just added are the last ones: n - 2 is "mine" and n - 1 is "theirs", whose owner
  // id was left at its default.
  const size_t n = Chat()->LineCount();
  EXPECT_TRUE(Chat()->LineIsOwn(n - 2));
  EXPECT_FALSE(Chat()->LineIsOwn(n - 1));
}

TEST_F(RealWidgetsTest, SelectingAPersonTheirMenuAndADoubleClickNameThemInTheChat) {
  AddPerson(601, 1, "看客", 5);
  Create();
  view->GetInfoView()->AddPerson(GetPlayerManager()->FindById(601));
  ui.PumpUntilIdle();
  CPersonListWnd* list = List();
  ASSERT_NE(list, nullptr);
  // This must be an ASSERT, since the lines below index rows 0 and 2.
  ASSERT_EQ(list->Rows().size(), 3u);
  EXPECT_EQ(list->Rows()[0], GetPlayerManager()->FindById(501)) << "players first, by seat";
  EXPECT_EQ(list->Rows()[2], GetPlayerManager()->FindById(601));

  ui.Click(list->m_hWnd, Row(1));
  EXPECT_EQ(list->Selected(), GetPlayerManager()->FindById(502));

  ui.OnModal(CPersonListWnd::kTalkText, [&](HWND menu) {
    // The picture is taken before the click, which closes the menu.
    Shot(menu, "person-menu.png");
    ui.Click(menu, POINT{10, 10});
  });
  ui.Click(list->m_hWnd, Row(2), ui::MouseButton::Right);
  EXPECT_EQ(list->Selected(), GetPlayerManager()->FindById(601));
  EXPECT_EQ(InputText(), "看客[user601],");

  ui.DoubleClick(list->m_hWnd, Row(1));
  // The input line still holds the name from the menu step, so this also shows that a double click
  // appends and does not replace.
  EXPECT_EQ(InputText(), "看客[user601],白方[user502],");
  Shot(view->GetInfoView()->m_hWnd, "person-list.png");
}

}  // namespace
}  // namespace socialtest
