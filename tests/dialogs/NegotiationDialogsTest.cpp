// The negotiation dialogs as a player meets them: each one sends exactly its one message, on a
// button or when its countdown runs out; a background click drags; modal use never times out.
#include <functional>

#include "dialogs/AboutDlg.h"
#include "dialogs/DialogBackPace.h"
#include "dialogs/DialogConsuleTime.h"
#include "dialogs/DialogExchange.h"
#include "dialogs/DialogHooks.h"
#include "dialogs/DialogInformation.h"
#include "dialogs/DialogPeace.h"
#include "dialogs/DialogResumeAnswer.h"
#include "dialogs/DialogResumeExit.h"
#include "dialogs/DialogVerify.h"
#include "dialogs/GameCloseDialog.h"
#include "looks/SkinManager.h"
#include "model/BaseDiagram.h"
#include "model/GlobalState.h"
#include "model/Registries.h"
#include "net/LinkDialogs.h"
#include "platform/mfc/Dc.h"
#include "platform/ui/EventLoop.h"
#include "res/ResourceIds.h"
#include "table/PlayerManager.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/FakeGameServer.h"
#include "wire/TableBodies.h"
#include "wire/MessageTypes.h"

namespace dialogtest {
namespace {

constexpr int kTimeOut = 0;  // no button: the countdown runs out

// Sample answer from user 1001 (0x03E9) in seat 0 to requester 1002 (0x03EA) in seat 1, high byte
// first. The last byte has the opposite sense to the agree word of the other answers: 0 agrees to
// the quit, 1 refuses it.
std::vector<BYTE> QuitAnswerBytes(int refused) {
  // +0 my id, +4 my seat, +6 pad, +8 the requester's id, +12 the requester's seat, +14 refused.
  return {0, 0, 0x03, 0xE9, 0, 0, 0, 0, 0, 0, 0x03, 0xEA, 0, 1, 0, static_cast<BYTE>(refused)};
}

// One row of the table: how to build the dialog, how to end it, and what must have gone out by
// then.
struct SendCase {
  const char* name;
  // A factory rather than a dialog, because the table is built when the tests are registered,
  // before any fixture has set up the windows and globals a dialog needs.
  std::function<CCountdownDialog*()> make;  // a configured dialog, not yet shown
  int button;                               // a button id, or kTimeOut
  // Used only to move the clock and never passed to the dialog, so it has to match the dialog's
  // own countdown: 60 in the time limit rows, 30 in the others.
  int seconds;                              // the countdown
  WORD type;                                // 0: nothing goes out
  std::vector<BYTE> body;
};

// Returns a closure that creates a D on each call. It captures the mode and the setup by value,
// since it runs long after the table was filled. Nothing in the test deletes the dialog; the
// caller gets a bare pointer and shows it.
template <class D>
std::function<CCountdownDialog*()> Make(BYTE request, std::function<void(D&)> setup = nullptr) {
  return [request, setup]() -> CCountdownDialog* {
    auto* d = new D;
    // Mode 1 is the side that asks, mode 0 the side that answers.
    d->SetRequestMode(request);
    // Rows without a setup carry an empty std::function, and calling one would throw.
    if (setup) setup(*d);
    return d;
  };
}

// Seat 1, undo count 2 and 3 steps come back in that order as the first three words of the answer.
// The values all differ, so two swapped fields would show.
void UndoAnswerFields(CDialogBackPace& d) {
  d.SetPrompt("对方要悔棋，您同意么？");
  d.m_nRequesterSeat = 1;
  d.m_nRequesterUndoCount = 2;
  d.m_nSteps = 3;
}

// The proposal reads 1200, 5, 30, 3 in the message body, in the order total, spare, countdown,
// periods, which is not the order of the calls here. The time limit tests further down start from
// the same values.
void TimeProposal(CDialogConsuleTime& d) {
  d.SetTotalSeconds(1200);
  d.m_nPeriodCount = 3;
  d.SetCountdownSeconds(30);
  d.m_nSpare = 5;
}

// The rows follow one rule: a request that is cancelled or runs out sends nothing, while an answer
// that runs out sends a refusal. The place of the agree word differs by message: last for undo,
// draw and resume, second for exchange and time limits, third for the seal answer.
std::vector<SendCase> SendCases() {
  return {
      {"UndoRequestOk", Make<CDialogBackPace>(1, [](auto& d) { d.m_nSteps = 2; }), IDC_DLGBTN_OK, 30,
       TYPE_UNDOREQUEST, Words({0, 1, 2})},
      {"UndoRequestCancel", Make<CDialogBackPace>(1), IDC_DLGBTN_CANCEL, 30, 0, {}},
      {"UndoRequestTimeOut", Make<CDialogBackPace>(1), kTimeOut, 30, 0, {}},
      {"UndoAnswerAgree", Make<CDialogBackPace>(0, UndoAnswerFields), IDC_DLGBTN_OK, 30, TYPE_UNDOANSWER,
       Words({1, 2, 3, 1})},
      {"UndoAnswerRefuse", Make<CDialogBackPace>(0, UndoAnswerFields), IDC_DLGBTN_CANCEL, 30, TYPE_UNDOANSWER,
       Words({1, 2, 3, 0})},
      {"UndoAnswerTimeOut", Make<CDialogBackPace>(0, UndoAnswerFields), kTimeOut, 30, TYPE_UNDOANSWER,
       Words({1, 2, 3, 0})},
      {"DrawRequestOk", Make<CDialogPeace>(1), IDC_DLGBTN_OK, 30, TYPE_DRAWREQUEST, Words({0, 10, 0})},
      {"DrawRequestTimeOut", Make<CDialogPeace>(1), kTimeOut, 30, 0, {}},
      {"DrawAnswerAgree", Make<CDialogPeace>(0), IDC_DLGBTN_OK, 30, TYPE_DRAWANSWER, Words({0, 10, 1})},
      {"DrawAnswerCloseButton", Make<CDialogPeace>(0), IDC_DLGBTN_CANCEL, 30, TYPE_DRAWANSWER, Words({0, 10, 0})},
      {"DrawAnswerTimeOut", Make<CDialogPeace>(0), kTimeOut, 30, TYPE_DRAWANSWER, Words({0, 10, 0})},
      {"ExchangeRequestOk", Make<CDialogExchange>(1), IDC_DLGBTN_OK, 30, TYPE_EXCHANGEREQUEST, Words({0, 1})},
      {"ExchangeRequestCancel", Make<CDialogExchange>(1), IDC_DLGBTN_CANCEL, 30, 0, {}},
      {"ExchangeAnswerAgree", Make<CDialogExchange>(0), IDC_DLGBTN_OK, 30, TYPE_EXCHANGEANSWER, Words({0, 1, 1})},
      {"ExchangeAnswerTimeOut", Make<CDialogExchange>(0), kTimeOut, 30, TYPE_EXCHANGEANSWER, Words({0, 0, 1})},
      {"ResumeAnswerAgree", Make<CDialogResumeAnswer>(0), IDC_DLGBTN_OK, 30, TYPE_RESUMEANSWER, Words({0, 1})},
      {"ResumeAnswerTimeOut", Make<CDialogResumeAnswer>(0), kTimeOut, 30, TYPE_RESUMEANSWER, Words({0, 0})},
      {"SealRequestSeal", Make<CDialogResumeExit>(1), IDC_DLGBTN_OPTION2, 30, TYPE_SEALREQUEST, Words({0, 10, 0})},
      {"SealRequestTimeOut", Make<CDialogResumeExit>(1), kTimeOut, 30, 0, {}},
      {"SealAnswerAgree", Make<CDialogResumeExit>(0), IDC_DLGBTN_OK, 30, TYPE_SEALANSWER, Words({0, 10, 1, 0})},
      {"SealAnswerRefuse", Make<CDialogResumeExit>(0), IDC_DLGBTN_CANCEL, 30, TYPE_SEALANSWER,
       Words({0, 10, 0, 0})},
      {"TimeRequestOk", Make<CDialogConsuleTime>(1, TimeProposal), IDC_DLGBTN_OK, 60, TYPE_TIMEREQUEST,
       Words({0, 1200, 5, 30, 3, 0, 30, 3})},
      {"TimeRequestTimeOut", Make<CDialogConsuleTime>(1, TimeProposal), kTimeOut, 60, 0, {}},
      {"TimeAnswerAgree", Make<CDialogConsuleTime>(0, TimeProposal), IDC_DLGBTN_OK, 60, TYPE_TIMEANSWER,
       Words({0, 1, 1200, 5, 30, 3, 0, 30, 3})},
      {"TimeAnswerTimeOut", Make<CDialogConsuleTime>(0, TimeProposal), kTimeOut, 60, TYPE_TIMEANSWER,
       Words({0, 0, 1200, 5, 30, 3, 0, 30, 3})},
      {"QuitAnswerAgree", Make<CGameCloseDialog>(0, [](auto& d) { d.SetRequesterSeat(1); }), IDC_DLGBTN_OK, 30,
       TYPE_QUITANSWER, QuitAnswerBytes(0)},
      {"QuitAnswerTimeOut", Make<CGameCloseDialog>(0, [](auto& d) { d.SetRequesterSeat(1); }), kTimeOut, 30,
       TYPE_QUITANSWER, QuitAnswerBytes(1)},
      {"QuitRequestCancel", Make<CGameCloseDialog>(1), IDC_DLGBTN_CANCEL, 30, 0, {}},
      {"QuitRequestTimeOut", Make<CGameCloseDialog>(1), kTimeOut, 30, 0, {}},
  };
}

// WithParamInterface is mixed in instead of deriving from TestWithParam, because the fixture is
// already a googletest Test and a second Test base would clash.
class DialogSendTest : public DialogFixture, public ::testing::WithParamInterface<SendCase> {};

// Shows the row's dialog, ends it by its button or by the clock, and compares everything sent with
// the row. The frames are read only after a second full countdown, so a timer that outlived the
// window would be caught as an extra frame.
TEST_P(DialogSendTest, SendsExactlyItsOneMessage) {
  const SendCase& c = GetParam();
  GetPlayerManager()->SetTurnSeat(0);
  CCountdownDialog* dialog = c.make();
  ASSERT_TRUE(dialog->ShowModeless(nullptr));
  HWND h = OpenDialog();
  ASSERT_NE(h, nullptr);
  // The clock moves by exactly the countdown, so a dialog that needs one tick more fails the
  // window check below.
  if (c.button == kTimeOut)
    ui.Advance(static_cast<std::uint64_t>(c.seconds) * 1000);
  else
    ClickButton(h, c.button);
  EXPECT_FALSE(::IsWindow(h)) << "the dialog closes after its answer";
  ui.Advance(static_cast<std::uint64_t>(c.seconds) * 1000);  // nothing answers twice
  const std::vector<Frame> sent = Sent();
  // Type 0 marks a row that must stay silent, so its body is not looked at.
  if (!c.type) {
    EXPECT_TRUE(sent.empty());
    return;
  }
  // Has to be an ASSERT: with no frame sent, the reads of sent[0] below would run past the end.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, c.type);
  EXPECT_EQ(sent[0].body, c.body);
}

// The row's name becomes the end of the test's name, so names must be unique and hold only
// letters, digits and underscores; googletest rejects others.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogSendTest, ::testing::ValuesIn(SendCases()),
                         [](const ::testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

// The tests below take no parameter, so they need a suite of their own.
class DialogTest : public DialogFixture {};

// Follows the number in the prompt: 30 when shown, 29 after one second, 1 after 1 + 28 = 29
// seconds. The thirtieth second closes the window without ever showing 0.
TEST_F(DialogTest, ThirtySecondsShowTwentyNineFirstAndRefuseOnceAtTheThirtieth) {
  auto* dialog = new CDialogPeace;
  dialog->SetRequestMode(0);
  dialog->SetPrompt("“对手”要和棋，您同意么？");
  dialog->ShowModeless();
  HWND h = OpenDialog();
  EXPECT_EQ(PromptOf(h), "[30]“对手”要和棋，您同意么？");
  ui.Advance(1000);
  EXPECT_EQ(PromptOf(h), "[29]“对手”要和棋，您同意么？");
  ui.Advance(28000);
  EXPECT_EQ(PromptOf(h), "[1]“对手”要和棋，您同意么？");
  EXPECT_TRUE(Sent().empty());
  ui.Advance(1000);
  EXPECT_FALSE(::IsWindow(h));
  ASSERT_EQ(Sent().size(), 1u);
  // The last word is the agree flag, and 0 refuses.
  EXPECT_EQ(Sent()[0].body, Words({0, 10, 0}));
}

// The drag is measured as a difference between two window rectangles, so it holds wherever the
// dialog opened.
TEST_F(DialogTest, ABackgroundClickDragsTheWindowAndSendsNothing) {
  auto* dialog = new CDialogPeace;
  dialog->SetRequestMode(0);
  dialog->ShowModeless();
  HWND h = OpenDialog();
  RECT before;
  ::GetWindowRect(h, &before);
  // Centred on a 1024 x 768 screen: left is 804 / 2 = 402, top is 653 / 2 = 326 after integer
  // division.
  EXPECT_EQ(before.left, (1024 - 220) / 2);
  EXPECT_EQ(before.top, (768 - 115) / 2);
  ui.Drag(h, POINT{60, 20}, POINT{160, 70});
  RECT after;
  ::GetWindowRect(h, &after);
  EXPECT_EQ(after.left - before.left, 100);
  EXPECT_EQ(after.top - before.top, 50);
  // A click on the prompt line is a click on the background too.
  ui.Click(h, POINT{100, 60});
  EXPECT_TRUE(::IsWindow(h));
  EXPECT_TRUE(Sent().empty());
  // The resume answer cannot be dragged.
  auto* resume = new CDialogResumeAnswer;
  resume->SetRequestMode(0);
  resume->ShowModeless();
  // The draw dialog is still open, so this relies on OpenDialog giving the newer window; the older
  // one would move and fail the check below.
  HWND r = OpenDialog();
  ::GetWindowRect(r, &before);
  // The same gesture moved the draw dialog by 100 and 50, so standing still is the dialog's doing
  // and not a drag that was too short.
  ui.Drag(r, POINT{60, 20}, POINT{160, 70});
  ::GetWindowRect(r, &after);
  EXPECT_EQ(after.left, before.left);
}

// DoModal does not return until the dialog ends, so what happens inside is registered with OnModal
// first and runs while the dialog is up.
TEST_F(DialogTest, AModalDialogNeverTimesOut) {
  bool stillUp = false;
  ui.OnModal("提示", [&](HWND dlg) {
    // Four times the 30 seconds after which the modeless dialogs give up.
    ui.Advance(120000);
    // Noted inside the callback, because the window is gone once DoModal returns.
    stillUp = ::IsWindowVisible(dlg) != FALSE;
    ClickButton(dlg, IDC_DLGBTN_CLOSE);
  });
  CDialogInformation notice;
  notice.SetPrompt("对方不同意和棋！");
  EXPECT_EQ(notice.DoModal(), IDCANCEL);
  EXPECT_TRUE(stillUp);
  // The quit dialog run by the window's close: no countdown, and cancelling sends nothing.
  ui.OnModal("退出", [&](HWND dlg) {
    ui.Advance(60000);
    stillUp = ::IsWindowVisible(dlg) != FALSE;
    ClickButton(dlg, IDC_DLGBTN_CANCEL);
  });
  // State 2 is a game in progress, the state in which the quit dialog offers both of its ways to
  // leave.
  g_nGameState = 2;
  CGameCloseDialog quit;
  quit.SetRequestMode(1);
  quit.DoModal();
  EXPECT_TRUE(stillUp);
  EXPECT_TRUE(Sent().empty());
}

// Unlike the notices above, this modal dialog does run out. With a countdown of 3 the first tick
// still shows the full number: [3] after one second, [2] after two, [1] after three, and the
// fourth second ends it with result 0.
TEST_F(DialogTest, AConfirmationEndsAsCancelASecondAfterShowingOne) {
  CDialogVerify verify;
  verify.SetPrompt("保存棋谱吗？");
  verify.SetCountdown(3);
  verify.m_strOkCaption = "保存";
  verify.m_strCancelCaption = "放弃";
  std::vector<std::string> prompts;
  std::string okCaption;
  ui.OnModal("确认窗口", [&](HWND dlg) {
    // Read here because the button exists only while the dialog is up.
    okCaption = static_cast<const char*>(Button(dlg, IDC_DLGBTN_OK)->GetCaption());
    for (int i = 0; i < 3; ++i) {
      ui.Advance(1000);
      prompts.push_back(PromptOf(dlg));
    }
    // Nothing in this callback clicks a button, so DoModal returns only because this last second
    // ends the dialog.
    ui.Advance(1000);
  });
  verify.DoModal();
  EXPECT_EQ(okCaption, "保存");
  EXPECT_EQ(prompts, (std::vector<std::string>{"[3]保存棋谱吗？", "[2]保存棋谱吗？", "[1]保存棋谱吗？"}));
  EXPECT_EQ(verify.m_nResult, 0);
  // Agreeing reads 1.
  CDialogVerify again;
  ui.OnModal("确认窗口", [&](HWND dlg) { ClickButton(dlg, IDC_DLGBTN_OK); });
  again.DoModal();
  EXPECT_EQ(again.m_nResult, 1);
}

// Three attempts in a row: the first fails the range check, the second the round check, the third
// goes out. SetRequestMode is not called, so the dialogs run in their default mode.
TEST_F(DialogTest, AFailedUndoCheckSendsNothingAndARequestCountsOnce) {
  // Four steps with the limit of 3: the platform's range message, then nothing goes out.
  // While the message is up the countdown would run out: it has stopped, so nothing answers and
  // nothing touches the dialog behind the box.
  auto* dialog = new CDialogBackPace;
  dialog->m_nSteps = 4;
  dialog->ShowModeless();
  ui.OnModal("1 到 3", [&](HWND box) {
    // Longer than the 30 second countdown, so a timer still running behind the box would have
    // fired.
    ui.Advance(40000);
    ui::EndModalLoop(box, IDOK);
  });
  ClickButton(OpenDialog(), IDC_DLGBTN_OK);
  EXPECT_EQ(OpenDialog(), nullptr);
  EXPECT_TRUE(Sent().empty());
  // The counter moves only when a request really goes out.
  EXPECT_EQ(g_nUndoCount, 0);
  // Too early in the game: round 4 allows one step at most.
  GetDiagram()->SetRound(4);
  dialog = new CDialogBackPace;
  // Two steps pass the 1 to 3 range, so the refusal can only come from the round.
  dialog->m_nSteps = 2;
  dialog->ShowModeless();
  ui.AnswerMessageBox("悔棋步数太大，不能悔棋！", IDOK);
  ClickButton(OpenDialog(), IDC_DLGBTN_OK);
  EXPECT_TRUE(Sent().empty());
  // The step count is left at its default of 1, which round 4 still allows.
  dialog = new CDialogBackPace;
  dialog->ShowModeless();
  ClickButton(OpenDialog(), IDC_DLGBTN_OK);
  // A size of one also shows that the two refused attempts left nothing behind.
  ASSERT_EQ(Sent().size(), 1u);
  // Seat 0, undo count 1, one step; the count sent equals the counter after this request.
  EXPECT_EQ(Sent()[0].body, Words({0, 1, 1}));
  EXPECT_EQ(g_nUndoCount, 1);
}

// Each bad value is typed, refused with its own message and then put back, so that only one field
// is wrong at a time. The final OK then shows that the dialog still works after four refusals.
TEST_F(DialogTest, TimeLimitsRefuseBadFieldsAndStayOpen) {
  auto* dialog = new CDialogConsuleTime(0);
  dialog->SetRequestMode(1);
  TimeProposal(*dialog);
  dialog->ShowModeless();
  HWND h = OpenDialog();
  struct Bad {
    int field;
    const char* text;
    const char* message;
  };
  // The last row passes the range check of the first, as 1100 lies within 0 to 10000, but 1100 *
  // 60 = 66000 is above 65535, the most a 16-bit word holds.
  const Bad bad[] = {
      {IDC_TOTALMINUTES, "10001", "0 到 10000"},
      {IDC_KOMI, "12", "0 到 10"},
      {IDC_UNDOCOUNT, "101", "0 到 100"},
      // 1100 minutes: more seconds than the 16 bits of the message hold.
      {IDC_TOTALMINUTES, "1100", "时间太长"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    const std::string old = ::GetWindowTextString(::GetDlgItem(h, b.field));
    ui.TypeInto(h, b.field, b.text);
    // Queued before the click, because the message box opens inside the click and would wait there
    // for an answer.
    ui.AnswerMessageBox(b.message, IDOK);
    ClickButton(h, IDC_DLGBTN_OK);
    EXPECT_TRUE(::IsWindowVisible(h)) << "the dialog stays";
    EXPECT_TRUE(Sent().empty());
    ui.TypeInto(h, b.field, old);
  }
  // "不允许悔棋" sends 0 and locks the count until the box is cleared.
  ui.ClickChild(h, IDC_NOUNDO);
  EXPECT_TRUE(::GetWindowLongPtr(::GetDlgItem(h, IDC_UNDOCOUNT), GWL_STYLE) & ES_READONLY);
  ui.TypeInto(h, IDC_KOMI, "0.25");
  ClickButton(h, IDC_DLGBTN_OK);
  ASSERT_EQ(Sent().size(), 1u);
  // Komi travels in quarters: 0.25 * 4 = 1 in the seventh word. The total is 1200 again because
  // the old text, 20 minutes, was put back, and the closing 0 is the undo count.
  EXPECT_EQ(Sent()[0].body, Words({0, 1200, 5, 30, 3, 0, 1, 0}));
}

TEST_F(DialogTest, TheTimeAnswerShowsTheProposalIncludingItsUndoCount) {
  // The answer opener's order: the proposal's times, show, then undo count, handicap and komi.
  auto* dialog = new CDialogConsuleTime(0);
  dialog->SetRequestMode(0);
  TimeProposal(*dialog);
  dialog->ShowModeless();
  // These three setters run with the window already open, so they must reach the controls as well
  // as the stored values.
  dialog->SetUndoCount(5);
  dialog->SetHandicapIndex(2);
  dialog->SetKomi(0.5f);
  HWND h = OpenDialog();
  EXPECT_EQ(::GetWindowTextString(::GetDlgItem(h, IDC_UNDOCOUNT)), "5");
  EXPECT_EQ(::GetWindowTextString(::GetDlgItem(h, IDC_TOTALMINUTES)), "20");
  // The times cannot be edited in the answer, while the komi field stays open to typing.
  EXPECT_TRUE(::GetWindowLongPtr(::GetDlgItem(h, IDC_TOTALMINUTES), GWL_STYLE) & ES_READONLY);
  EXPECT_FALSE(::GetWindowLongPtr(::GetDlgItem(h, IDC_KOMI), GWL_STYLE) & ES_READONLY);
  ClickButton(h, IDC_DLGBTN_OK);
  ASSERT_EQ(Sent().size(), 1u);
  // Seat 0, agree 1, the times 1200, 5, 30, 3, then handicap index 2, komi 0.5 * 4 = 2 and undo
  // count 5.
  EXPECT_EQ(Sent()[0].body, Words({0, 1, 1200, 5, 30, 3, 2, 2, 5}));
}

// The game state decides the buttons, the width and what the first button means. The last part
// changes the state between show and click, to see which of the two moments counts.
TEST_F(DialogTest, QuitRequestButtonsFollowTheGameState) {
  struct Case {
    const char* name;
    SHORT gameState;
    int button;
    WORD type;
    std::vector<BYTE> body;
  };
  const Case cases[] = {
      // Forced quit during a game: reason 1.
      {"force", 2, IDC_DLGBTN_OPTION1, TYPE_QUIT, {0, 0, 0, 0, 0, 0, 0, 1}},
      {"ask", 2, IDC_DLGBTN_OPTION2, TYPE_QUITREQUEST, {0, 0, 0x03, 0xE9, 0, 0, 0, 1}},
      // Out of a game only "退出" shows; it quits with reason 0.
      {"leave", 0, IDC_DLGBTN_OPTION1, TYPE_QUIT, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case expects exactly one frame, so those of the case before must go.
    sock.frames.clear();
    g_nGameState = c.gameState;
    auto* dialog = new CGameCloseDialog;
    dialog->SetRequestMode(1);
    dialog->ShowModeless();
    HWND h = OpenDialog();
    RECT r;
    ::GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, c.gameState == 2 ? 270 : 200);
    // Button gives null for a button that the dialog did not create, which is how its absence is
    // checked.
    EXPECT_EQ(Button(h, IDC_DLGBTN_OPTION2) != nullptr, c.gameState == 2);
    ClickButton(h, c.button);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].type, c.type);
    EXPECT_EQ(Sent()[0].body, c.body);
  }
  // A consent request clicked after the game ended quits with 0 and the window stays.
  sock.frames.clear();
  g_nGameState = 2;
  auto* dialog = new CGameCloseDialog;
  dialog->SetRequestMode(1);
  dialog->ShowModeless();
  // The dialog was built in state 2 and so has its second button; the click then finds state 3.
  // The state at the click decides, so a plain quit goes out instead of a request for consent.
  g_nGameState = 3;
  ClickButton(OpenDialog(), IDC_DLGBTN_OPTION2);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].type, TYPE_QUIT);
  EXPECT_EQ(Sent()[0].body, (std::vector<BYTE>{0, 0, 0, 0, 0, 0, 0, 0}));
}

// Compare the SealRequestTimeOut row of the table, where local mode is not set and the same
// time-out sends nothing.
TEST_F(DialogTest, ALocalSealRequestAnswersAtOnce) {
  g_nLocalMode = 1;
  auto* dialog = new CDialogResumeExit;
  dialog->SetRequestMode(1);
  dialog->ShowModeless();
  ui.Advance(30000);  // the time-out refuses, as an answer
  EXPECT_EQ(OpenDialog(), nullptr);
}

// Draws the frame into a memory bitmap and reads single pixels back. Since each source pixel holds
// its own coordinates, a wrong pixel tells where it was copied from.
TEST_F(DialogTest, TheFrameTilesItsBitmapAcrossTheClientArea) {
  // A frame bitmap whose every pixel names its own place: red = x, green = y.
  HDC screen = ::GetDC(nullptr);
  // Made from the screen's DC, since a fresh memory DC holds a monochrome bitmap and one
  // compatible with it would lose the colours. 220 and 115 both fit a colour byte, so the
  // coordinates stay exact.
  HBITMAP tiles = ::CreateCompatibleBitmap(screen, 220, 115);
  HDC mem = ::CreateCompatibleDC(screen);
  // Kept to deselect the bitmap after the loop: a bitmap can be selected into only one DC at a
  // time, and the frame drawing needs this one.
  HGDIOBJ old = ::SelectObject(mem, tiles);
  for (int y = 0; y < 115; ++y)
    for (int x = 0; x < 220; ++x) ::SetPixel(mem, x, y, RGB(x, y, 0));
  ::SelectObject(mem, old);
  // The frame bitmap is a global that other dialogs share, so it is put back at the end, before
  // the test's own bitmap is deleted.
  HBITMAP saved = g_hbmDlgFrame;
  g_hbmDlgFrame = tiles;

  auto* dialog = new CDialogPeace;
  dialog->ShowModeless();
  HWND h = OpenDialog();
  ::MoveWindow(h, 0, 0, 272, 117, TRUE);  // a client area of 270 x 115
  RECT client;
  ::GetClientRect(h, &client);
  // The window is 272 x 117 and its border takes one pixel on each side. The probes below are
  // worked out for exactly this size.
  ASSERT_EQ(client.right, 270);
  ASSERT_EQ(client.bottom, 115);
  HBITMAP target = ::CreateCompatibleBitmap(screen, 270, 115);
  old = ::SelectObject(mem, target);
  CDC* dc = CDC::FromHandle(mem);
  dialog->DrawFrame(dc);
  struct Probe {
    POINT at;
    POINT from;  // the place in the frame bitmap it comes from
  };
  // Tiles are 45 pixels wide. x = 100 lies 10 into the tile starting at 90, so it comes from 45 +
  // 10 = 55; x = 200 lies 20 into the tile at 180, giving 65. The right corner starts at 270 - 45
  // = 225 and is read from 220 - 45 = 175, so 230 gives 180. The client is as high as the bitmap,
  // so y maps to itself.
  const Probe probes[] = {
      {{2, 40}, {2, 40}},      // top-left corner tile
      {{100, 50}, {55, 50}},   // middle: edge tiles from (45, 45)
      {{200, 20}, {65, 20}},   // top edge
      {{230, 20}, {180, 20}},  // the right corner replaces the last tile: from width - 45
      {{10, 80}, {10, 80}},    // bottom row from height - 45
      {{269, 114}, {219, 114}},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.at.x << "," << p.at.y);
    EXPECT_EQ(::GetPixel(mem, p.at.x, p.at.y), RGB(p.from.x, p.from.y, 0));
  }
  ::SelectObject(mem, old);
  ::DeleteObject(target);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  g_hbmDlgFrame = saved;
  ::DestroyWindow(h);
  ::DeleteObject(tiles);
}

// The whole path: a server frame arrives at the link, the installed hooks open the dialog, and its
// button sends the answer.
TEST_F(DialogTest, TheOpponentsQuitRequestReachesItsDialogAndTheAnswerGoesOut) {
  InstallLinkDialogs();
  link->OnSocketConnect(1);
  // Drops whatever connecting sent, so that the single frame counted below is the answer.
  sock.frames.clear();
  QuitRequestBody request;
  request.m_nUserId = kOpponentId;
  request.m_nSeat = 1;
  request.m_nField6 = 1;
  ServerSends(testsupport::BuildServerFrame(TYPE_QUITREQUEST, testsupport::BodyBytes(request)));
  HWND h = OpenDialog();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(::GetWindowTextString(h), "退出应答");
  EXPECT_EQ(PromptOf(h), "您真的要结束本局游戏么？");
  ClickButton(h, IDC_DLGBTN_OK);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].type, TYPE_QUITANSWER);
  // The requester's id and seat in the answer have to come from the request received, as the test
  // sets neither on the dialog.
  EXPECT_EQ(Sent()[0].body, QuitAnswerBytes(0));
  // The link's notices are the modal notice.
  bool shown = false;
  ui.OnModal("服务器已断开", [&](HWND dlg) {
    shown = true;
    ClickButton(dlg, IDC_DLGBTN_CLOSE);
  });
  GetLinkDialogs().notice("服务器已断开");
  EXPECT_TRUE(shown);
  // The hooks are global; empty ones keep the next test from inheriting these.
  GetLinkDialogs() = LinkDialogs();
}

// The texts of all child windows are joined, so the version line is found whichever control holds
// it.
TEST_F(DialogTest, TheAboutBoxIsItsOwnDialogAndEnterClosesIt) {
  std::string text;
  ui.OnModal("关于", [&](HWND dlg) {
    for (HWND c = ::GetWindow(dlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) text += ::GetWindowTextString(c);
    ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/dialog-about.png");
    ui.Key(VK_RETURN);
  });
  CAboutDlg about;
  EXPECT_EQ(about.DoModal(), IDOK);
  EXPECT_NE(text.find("翠岫围棋 1.5"), std::string::npos);
}

// Esc only hides the window. The dialog and its countdown live on, so the player who asked still
// gets a refusal when the 30 seconds are over.
TEST_F(DialogTest, EscHidesAModelessDialogWhoseCountdownStillRefusesAtTheEnd) {
  auto* dialog = new CDialogPeace;
  dialog->SetRequestMode(0);
  dialog->ShowModeless();
  HWND h = OpenDialog();
  ui.Key(VK_ESCAPE);
  EXPECT_TRUE(::IsWindow(h));
  EXPECT_FALSE(::IsWindowVisible(h));
  EXPECT_TRUE(Sent().empty());
  ui.Advance(30000);
  EXPECT_FALSE(::IsWindow(h));
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].body, Words({0, 10, 0}));
}

TEST_F(DialogTest, AButtonsTooltipShowsItsCaptionAfterTheDelay) {
  auto* dialog = new CDialogPeace;
  dialog->SetRequestMode(0);
  dialog->ShowModeless();
  CBitmapViewer* agree = Button(OpenDialog(), IDC_DLGBTN_OK);
  ASSERT_NE(agree, nullptr);
  ASSERT_NE(agree->GetToolTip(), nullptr);
  ui.MoveTo(agree->m_hWnd, POINT{10, 10});
  ui.MoveTo(agree->m_hWnd, POINT{12, 10});
  ui.Advance(600);
  HWND tip = agree->GetToolTip()->m_hWnd;
  EXPECT_TRUE(::IsWindowVisible(tip));
  ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/dialog-tooltip.png");
  // Leaves the button: the dialog sits centred with its corner near (402, 326), far from this
  // point.
  ui.MoveTo(POINT{5, 5});
  ui.Advance(200);
  EXPECT_FALSE(::IsWindowVisible(tip));
}

}  // namespace
}  // namespace dialogtest
