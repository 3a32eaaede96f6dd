// Every dialog in both skins, written beside the test for a look.
#include "dialogs/DialogBackPace.h"
#include "dialogs/DialogConsuleTime.h"
#include "dialogs/DialogExchange.h"
#include "dialogs/DialogInformation.h"
#include "dialogs/DialogPeace.h"
#include "dialogs/DialogResumeAnswer.h"
#include "dialogs/DialogResumeExit.h"
#include "dialogs/DialogVerify.h"
#include "dialogs/GameCloseDialog.h"
#include "dialogs/NoticeDialog.h"
#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "tests/dialogs/DialogFixture.h"

namespace dialogtest {
namespace {

class DialogScreenshot : public DialogFixture, public ::testing::WithParamInterface<int> {
 public:
  // The screen size has to be chosen here, as the base class builds its UI driver in its
  // constructor. The parameter 800 selects 800x600, any other value 1024x768.
  DialogScreenshot() : DialogFixture(GetParam() == 800 ? SIZE{800, 600} : SIZE{1024, 768}) {}
  void SetUp() override {
    // The base resets the globals and registers the resources, so it runs before the skin is
    // loaded.
    DialogFixture::SetUp();
    ASSERT_TRUE(m_skin.LoadFrom(CString(TAVELO_SKIN_ROOT "/"), GetParam()));
  }
  // Takes the picture and then destroys the dialog, so that the next OpenDialog call cannot find
  // this one again. If no dialog is open, the assertion leaves only this helper.
  void Shoot(const char* name) {
    ui.PumpUntilIdle();
    HWND h = OpenDialog();
    ASSERT_NE(h, nullptr) << name;
    EXPECT_TRUE(ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/dialog-" + name + "-" +
                              std::to_string(GetParam()) + ".png"));
    ::DestroyWindow(h);
    ui.PumpUntilIdle();
  }
  // Mode and prompt are set before the window is shown, so the picture has them. The dialog is not
  // deleted here, because it frees itself when Shoot destroys its window.
  template <class D>
  void Modeless(const char* name, BYTE request, const char* prompt = nullptr) {
    auto* d = new D;
    d->SetRequestMode(request);
    if (prompt) d->SetPrompt(prompt);
    d->ShowModeless();
    Shoot(name);
  }
  CSkinManager m_skin;
};

TEST_P(DialogScreenshot, EveryDialog) {
  g_nGameState = 2;
  Modeless<CDialogBackPace>("undo-request", 1);
  Modeless<CDialogBackPace>("undo-answer", 0);
  Modeless<CDialogPeace>("draw-answer", 0, "“对手”要和棋，您同意么？");
  Modeless<CDialogExchange>("exchange-request", 1);
  Modeless<CDialogResumeAnswer>("resume-answer", 0, "对手[1][me:0]请求续盘，你同意么？");
  Modeless<CDialogResumeExit>("seal-request", 1);
  Modeless<CDialogResumeExit>("seal-answer", 0, "对方请求封盘进入下一局，你同意么？");
  Modeless<CGameCloseDialog>("quit-request", 1);
  Modeless<CGameCloseDialog>("quit-answer", 0, "对方请求退出，你同意么？");
  Modeless<CDialogInformation>("notice", 1, "对方不同意和棋！");
  // This dialog takes a constructor argument and two times, so it cannot go through Modeless.
  auto* time = new CDialogConsuleTime(0);
  time->SetRequestMode(1);
  time->SetTotalSeconds(1200);
  time->SetCountdownSeconds(30);
  time->ShowModeless();
  Shoot("time-request");
  auto* test = new CDialogTest;
  test->SetPrompt("对方不同意点目，请继续下棋");
  test->Create(CDialogTest::IDD, nullptr);
  test->ShowWindow(SW_SHOW);
  Shoot("one-line-notice");
  // A modal dialog can live on the stack, since DoModal returns only after it has closed.
  CDialogVerify verify;
  verify.SetPrompt("是否保存棋谱？");
  verify.m_strOkCaption = "保存";
  verify.m_strCancelCaption = "放弃";
  // Must be installed before DoModal, which blocks; the click on cancel at the end of the handler
  // is what lets it return.
  ui.OnModal("确认窗口", [&](HWND dlg) {
    EXPECT_TRUE(ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/dialog-verify-" +
                              std::to_string(GetParam()) + ".png"));
    ClickButton(dlg, IDC_DLGBTN_CANCEL);
  });
  verify.DoModal();
}

// The parameter becomes the test name's suffix, so a failure shows whether the 1024 or the 800
// skin is concerned.
INSTANTIATE_TEST_SUITE_P(BothSkins, DialogScreenshot, ::testing::Values(1024, 800),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace dialogtest
