/*
 * Opens the dialogs of the button board, one call for each occasion. Most of them are modeless:
 * the object is made on the heap, filled in, shown and left to itself, so the call returns at once
 * without a result. AskVerify, OpenResume and the record file chooser are modal and hold the
 * caller until the user is done. Request mode 1 is set on the side that asks, mode 0 on the side
 * that answers.
 */
#include "window/ButtonBoardDialogs.h"

#include <memory>

#include "dialogs/DialogBackPace.h"
#include "dialogs/DialogConsuleTime.h"
#include "dialogs/DialogExchange.h"
#include "dialogs/DialogInformation.h"
#include "dialogs/DialogPeace.h"
#include "dialogs/DialogResumeExit.h"
#include "dialogs/DialogVerify.h"
#include "dialogs/NoticeDialog.h"
#include "dialogs/StandInNotice.h"
#include "model/GlobalState.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/FileApi.h"
#include "platform/ui/MessageBox.h"
#include "records/DialogResume.h"
#include "records/GameRecord.h"
#include "records/ResumeManager.h"
#include "window/DialogAutoEyes.h"
#include "window/DialogCountEyes.h"
#include "window/PlayerTimeControl.h"
#include "wire/GameBodies.h"

namespace button_dialogs {

namespace {
// Serves the requests that carry no values of their own. The dialog must live on the heap because
// it outlasts this call.
template <class Dialog>
void ShowRequest() {
  auto* dialog = new Dialog(nullptr);
  dialog->SetRequestMode(1);
  dialog->ShowModeless(nullptr);
}
}  // namespace

void OpenTimeRequest() {
  // The clock's limits, then, with the window up, the undo count, handicap and komi of this table.
  const CPlayerTimeControl* clock = GetPlayerTimeControl();
  auto* dialog = new CDialogConsuleTime(0, nullptr);
  dialog->SetRequestMode(1);
  dialog->m_nSpare = clock->GetSpareSetting();
  dialog->SetTotalSeconds(static_cast<SHORT>(clock->GetBasicTime()));
  dialog->m_nPeriodCount = clock->GetPeriodCount();
  dialog->SetCountdownSeconds(static_cast<SHORT>(clock->GetPeriodLength()));
  // What stands above is stored before the window exists; the setters below work on the open
  // window, so a failed creation ends here.
  if (!dialog->ShowModeless(nullptr)) return;
  dialog->SetUndoCount(g_nMaxUndoTimes);
  dialog->SetHandicapIndex(g_nHandicap);
  // The cast through int drops the fraction: a komi of 6.5 is offered as 6.0.
  dialog->SetKomi(static_cast<float>(static_cast<int>(g_fKomi)));  // the komi cut to a whole number
  dialog->UpdateData(FALSE);
}

void OpenExchangeRequest() { ShowRequest<CDialogExchange>(); }

void OpenUndoRequest() { ShowRequest<CDialogBackPace>(); }

void OpenDrawRequest() { ShowRequest<CDialogPeace>(); }

void OpenSealRequest() {
  auto* dialog = new CDialogResumeExit(nullptr);
  dialog->SetRequestMode(1);
  dialog->SetPrompt("你真的请求封盘并结束本局游戏么？");
  dialog->ShowModeless(nullptr);
}

void OpenResume() {
  CDialogResume dialog;
  dialog.DoModal();
}

void OpenTimeAnswer(const TimeRequestBody& proposal) {
  auto* dialog = new CDialogConsuleTime(0, nullptr);
  dialog->SetRequestMode(0);
  dialog->SetTotalSeconds(proposal.m_nTotalTime);
  dialog->m_nSpare = proposal.m_nSpare;
  dialog->SetCountdownSeconds(proposal.m_nPeriodTime);
  dialog->m_nPeriodCount = proposal.m_nPeriods;
  if (!dialog->ShowModeless(nullptr)) return;
  dialog->SetUndoCount(proposal.m_nUndoLimit);
  dialog->SetHandicapIndex(proposal.m_nHandicap);
  // Komi comes over the wire as a whole number of quarters: 15 becomes 3.75 and 26 becomes 6.5.
  dialog->SetKomi(static_cast<float>(proposal.m_nKomi4) / 4.0f);
}

void OpenSealAnswer(const CString& prompt) {
  auto* dialog = new CDialogResumeExit(nullptr);
  dialog->SetRequestMode(0);
  dialog->SetPrompt(prompt);
  dialog->ShowModeless(nullptr);
}

bool AskVerify(const CString& prompt, int countdownSeconds) {
  CDialogVerify verify(nullptr);
  verify.SetPrompt(prompt);
  if (countdownSeconds > 0) verify.SetCountdown(static_cast<SHORT>(countdownSeconds));
  verify.DoModal();
  // Every way of ending the dialog that does not leave 1 in m_nResult counts as a no.
  return verify.m_nResult == 1;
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

namespace {
// The open-file dialog for a record, in the record folder; the current directory stays as it was.
bool ChooseRecordFile(CString& path) {
  path.Empty();
  // Browsing in the file dialog can change the directory of the whole process, which would
  // misdirect relative paths elsewhere. It is therefore put back before the answer is looked at,
  // on cancel as well.
  const CString before = GetCurrentDirectoryString();
  CFileDialog dialog(TRUE, "gor", "*.gor", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kRecordFilter);
  dialog.m_ofn.strInitialDir = g_strManualPath;
  const INT_PTR answer = dialog.DoModal();
  SetCurrentDirectory(before);
  if (answer != IDOK) return false;
  path = dialog.GetPathName();
  return true;
}
}  // namespace

void LoadRecordForResume() {
  CString path;
  if (!ChooseRecordFile(path) || path.IsEmpty()) return;
  ResumeEntry entry;
  entry.m_strPath = path;
  auto record = std::make_unique<GameRecord>();
  // A cancelled choice or a record that does not load ends the call without a message; only a
  // record without moves is reported.
  if (!CResumeManager().LoadGameForResume(entry, record.get())) return;
  g_nReplayMoveCount = record->m_nMoveCount;
  if (record->m_Moves.empty()) {
    AfxMessageBox("不存在走子纪录，不能续盘！");
    return;
  }
  // Ownership of the record is given up here, so it must not be used after this line.
  StartLocalResume(std::move(record));
}

void OpenAutoCount(int blackTotal, int whiteTotal) {
  auto* dialog = new CDialogAutoEyes(nullptr);
  dialog->m_nBlackTotal = blackTotal;
  dialog->m_nWhiteTotal = whiteTotal;
  // With its window up the dialog deletes itself when that window is destroyed. If no window came
  // up, nobody else would free it.
  if (!dialog->ShowModeless(nullptr)) delete dialog;
}

void OpenCountAnswer(const CountResultBody& received) {
  auto* dialog = new CDialogCountEyes(nullptr);
  dialog->SetCountData(received);
  if (!dialog->ShowModeless(nullptr)) delete dialog;
}

}  // namespace button_dialogs
