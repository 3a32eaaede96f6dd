#include "window/ButtonBoardDialogs.h"

#include "dialogs/DialogBackPace.h"
#include "dialogs/DialogExchange.h"
#include "dialogs/DialogInformation.h"
#include "dialogs/DialogPeace.h"
#include "dialogs/NoticeDialog.h"
#include "dialogs/StandInNotice.h"
#include "platform/ui/MessageBox.h"
#include "window/DialogAutoEyes.h"
#include "window/DialogCountEyes.h"
#include "wire/GameBodies.h"

namespace button_dialogs {

namespace {
template <class Dialog>
void ShowRequest() {
  auto* dialog = new Dialog(nullptr);
  dialog->SetRequestMode(1);
  dialog->ShowModeless(nullptr);
}
}  // namespace

void OpenTimeRequest() { ShowStandInNotice("设置时限", "设置时限"); }

void OpenExchangeRequest() { ShowRequest<CDialogExchange>(); }

void OpenUndoRequest() { ShowRequest<CDialogBackPace>(); }

void OpenDrawRequest() { ShowRequest<CDialogPeace>(); }

void OpenSealRequest() { ShowStandInNotice("续盘退出", "你真的请求封盘并结束本局游戏么？"); }

void OpenResume() { ShowStandInNotice("续盘", "续盘"); }

void OpenTimeAnswer(const TimeRequestBody& proposal) {
  CString text;
  text.Format("%d %d %d %d", proposal.m_nTotalTime, proposal.m_nSpare, proposal.m_nPeriodTime, proposal.m_nPeriods);
  ShowStandInNotice("设置时限", text);
}

void OpenSealAnswer(const CString& prompt) { ShowStandInNotice("续盘退出", prompt); }

bool AskVerify(const CString& prompt, int) {
  return ::MessageBox(nullptr, prompt, "确认提示", MB_OKCANCEL) == IDOK;
}

void ShowInformation(const CString& prompt) {
  auto* notice = new CDialogInformation(nullptr);
  notice->SetPrompt(prompt);
  notice->ShowModeless(nullptr);
}

void ShowTimedNotice(const CString& prompt) {
  auto* notice = new CDialogTest;
  notice->SetPrompt(prompt);
  notice->Create(CDialogTest::IDD, nullptr);
  notice->ShowWindow(SW_SHOW);
}

void LoadRecordForResume() { ShowStandInNotice("载入", "载入"); }

void OpenAutoCount(int blackTotal, int whiteTotal) {
  auto* dialog = new CDialogAutoEyes(nullptr);
  dialog->m_nBlackTotal = blackTotal;
  dialog->m_nWhiteTotal = whiteTotal;
  if (!dialog->ShowModeless(nullptr)) delete dialog;
}

void OpenCountAnswer(const CountResultBody& received) {
  auto* dialog = new CDialogCountEyes(nullptr);
  dialog->SetCountData(received);
  if (!dialog->ShowModeless(nullptr)) delete dialog;
}

}  // namespace button_dialogs
