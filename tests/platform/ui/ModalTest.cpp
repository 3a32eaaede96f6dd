/*
 * Opens message boxes and modal loops, which hold the calling test until something ends them. The
 * answer is therefore registered with the driver before the call, and its handler runs inside the
 * nested loop. Handlers store what they see in locals captured by reference, and the test checks
 * these after the call returns.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/UiDriver.h"

namespace {

constexpr UINT WM_TEST = WM_USER + 1;

int CountOf(HWND h, UINT msg) { return static_cast<int>(MessagesOf(h, {msg}).size()); }

TEST(Modal, AMessageBoxKeepsPostedMessagesAndTimersRunningAndReturnsTheAnswer) {
  UiDriver ui;
  HWND owner = MakeTop(100, 100, 300, 200);
  ui.PumpUntilIdle();
  Log().clear();
  SetTimer(owner, 1, 100, nullptr);
  int ticksDuring = 0;
  bool ownerDisabled = false;
  // The handler is chosen by a piece of the box's text, not by the whole of it.
  ui.OnModal("认输", [&](HWND box) {
    ownerDisabled = !IsWindowEnabled(owner);
    PostMessage(owner, WM_TEST, 0, 0);
    // Time passes while the box is up: 1000 at a period of 100 gives the owner ten ticks.
    ui.Advance(1000);
    ticksDuring = CountOf(owner, WM_TIMER);
    ui::MessageBoxInfo info;
    ASSERT_TRUE(ui::GetMessageBoxInfo(box, &info));
    ASSERT_EQ(info.buttons.size(), 2u);
    EXPECT_EQ(info.buttons[0].id, IDYES);
    // Button 0 is Yes, so the click five pixels inside button 1 gives IDNO.
    ui.Click(POINT{info.buttons[1].screenRect.left + 5, info.buttons[1].screenRect.top + 5});
  });
  int r = MessageBox(owner, "您确定要认输么？", "翠岫游戏", MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(r, IDNO);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(CountOf(owner, WM_TEST), 1);
  EXPECT_EQ(ticksDuring, 10);
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui.MessageBoxes()[0].caption, "翠岫游戏");
}

TEST(Modal, LongTextWrapsWithinABoxCentredOnItsOwner) {
  UiDriver ui;
  HWND owner = MakeTop(112, 84, 800, 600, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  // Filled in by the handler, since the box's handle is of no use once MessageBox has returned.
  RECT box{};
  ui.OnModal("游戏结束", [&](HWND h) {
    GetWindowRect(h, &box);
    EXPECT_TRUE(ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/messagebox_long.png"));
    ui.Key('Y');
  });
  std::string text = "不能连接服务器，游戏结束，您要保存棋局么？";
  // Each pass doubles the text, so three passes make eight copies.
  for (int i = 0; i < 3; ++i) text += text;
  EXPECT_EQ(MessageBox(owner, text.c_str(), "中国象棋-翠岫游戏", MB_YESNOCANCEL | MB_ICONWARNING), IDYES);
  EXPECT_LE(box.right - box.left, 480);  // lines of at most 380 pixels beside the icon
  EXPECT_GT(box.bottom - box.top, 120);  // several lines
  EXPECT_EQ((box.left + box.right) / 2, 112 + 400);
}

TEST(Modal, ModalLoopsNestAndEndInsideOut) {
  UiDriver ui;
  HWND owner = MakeTop(0, 0, 300, 200);
  std::vector<int> results;
  // A box opened while another box is up: both get answered, the inner one first.
  ui.OnModal("outer", [&](HWND) {
    // The inner call blocks until it is answered, so its answer has to be registered first.
    ui.AnswerMessageBox("inner", IDOK);
    results.push_back(MessageBox(owner, "inner", "b", MB_OK));
    // The inner box is gone by now, so Escape reaches the outer one and cancels it.
    ui.Key(VK_ESCAPE);
  });
  results.push_back(MessageBox(owner, "outer", "a", MB_OKCANCEL | MB_ICONWARNING));
  // The inner result is stored while the outer call is still running, hence it comes first.
  EXPECT_EQ(results, (std::vector<int>{IDOK, IDCANCEL}));
  EXPECT_TRUE(ui::GetModalWindows().empty());
}

TEST(Modal, TheLoopOfAWindowEndsWithItsResultOrWithItsWindow) {
  UiDriver ui;
  HWND w = MakeTop(0, 0, 100, 100);
  ui.OnModal("top", [&](HWND h) { ui::EndModalLoop(h, 42); });
  // Ending the loop leaves the window alive, so the same window can run a second loop, which ends
  // with -1 when the window is destroyed.
  EXPECT_EQ(ui::RunModalLoop(w), 42);
  ui.OnModal("top", [&](HWND h) { DestroyWindow(h); });
  EXPECT_EQ(ui::RunModalLoop(w), -1);
}

TEST(Modal, AnUnansweredMessageBoxFailsTheTestAndIsCancelled) {
  UiDriver ui;
  int r = 0;
  // The failure reported for the unanswered box is expected here; the macro catches it and checks
  // its text, so this test still passes.
  EXPECT_NONFATAL_FAILURE(r = MessageBox(nullptr, "没能成功连上游戏服务器！！", "x", MB_OKCANCEL),
                          "no test answered");
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_EQ(ui.Unanswered(), 1);
}

}  // namespace
