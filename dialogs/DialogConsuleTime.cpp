/*
 * Holds the clock, handicap, undo limit and komi in dialog fields and turns them into a
 * TimeRequestBody or a TimeAnswerBody, depending on m_bRequest. Times are kept as a minutes part
 * and a seconds part, which the setters split and the getters join again. On a button, SendReply
 * pulls the fields in through ReadFields, which relies on DoDataExchange for the ranges, then
 * fills and sends the body.
 */
#include "dialogs/DialogConsuleTime.h"

#include <limits>

#include "dialogs/DialogSupport.h"
#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "platform/mfc/Dc.h"
#include "res/ResourceIds.h"
#include "wire/GameBodies.h"

namespace {
// Times travel as SHORT, so 32767 seconds, or 546 minutes and 7 seconds, is the longest that can
// be sent.
constexpr int kMax16 = std::numeric_limits<SHORT>::max();
}

CDialogConsuleTime::CDialogConsuleTime(BYTE request, CWnd* parent)
    : CCountdownDialog(IDD_DIALOG_CONSULETIME, parent, 60, CountShown::InCountLine, "设置时限") {
  m_bRequest = request;
}

void CDialogConsuleTime::SetTotalSeconds(SHORT s) {
  m_nTotalMinutes = s / 60;
  m_nTotalSeconds = s % 60;
}

void CDialogConsuleTime::SetCountdownSeconds(SHORT s) {
  m_nCountdownMinutes = s / 60;
  m_nCountdownSeconds = s % 60;
}

// A negative part is set to 0 in the member itself, not just in the sum. The seconds part may
// exceed 59: 1 minute and 90 seconds give 150.
int CDialogConsuleTime::GetTotalSeconds() {
  if (m_nTotalMinutes < 0) m_nTotalMinutes = 0;
  if (m_nTotalSeconds < 0) m_nTotalSeconds = 0;
  return m_nTotalMinutes * 60 + m_nTotalSeconds;
}

int CDialogConsuleTime::GetCountdownSeconds() {
  if (m_nCountdownMinutes < 0) m_nCountdownMinutes = 0;
  if (m_nCountdownSeconds < 0) m_nCountdownSeconds = 0;
  return m_nCountdownMinutes * 60 + m_nCountdownSeconds;
}

// OnInitDialog replaces the count with g_nMaxUndoTimes, so a value that is to last must be set
// once the window is up.
void CDialogConsuleTime::SetUndoCount(SHORT count) {
  m_nUndoCount = count;
  if (CWnd* field = m_hWnd ? GetDlgItem(IDC_UNDOCOUNT) : nullptr) {
    CString text;
    text.Format("%d", m_nUndoCount);
    field->SetWindowText(text);
  }
}

void CDialogConsuleTime::SetHandicapIndex(SHORT index) {
  // Without the combo box's window, or with an index outside its list, the call leaves the
  // selection as it is.
  if (m_Handicap.m_hWnd && index >= 0 && m_Handicap.GetCount() > index) m_Handicap.SetCurSel(index);
}

void CDialogConsuleTime::SetKomi(float komi) {
  m_fKomi = komi;
  if (CWnd* field = m_hWnd ? GetDlgItem(IDC_KOMI) : nullptr) {
    CString text;
    text.Format("%g", static_cast<double>(m_fKomi));
    field->SetWindowText(text);
  }
}

void CDialogConsuleTime::DoDataExchange(CDataExchange* dx) {
  CCountdownDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_HANDICAP, m_Handicap);
  DDX_Control(dx, IDC_NOUNDO, m_NoUndo);
  DDX_Text(dx, IDC_PERIODMINUTES, m_nCountdownMinutes);
  // A DDV check must directly follow the DDX call of its field, because a failure returns the
  // focus to the control exchanged last.
  DDV_MinMaxInt(dx, m_nCountdownMinutes, 0, 10000);
  DDX_Text(dx, IDC_PERIODSECONDS, m_nCountdownSeconds);
  DDV_MinMaxInt(dx, m_nCountdownSeconds, 0, 600000);
  DDX_Text(dx, IDC_PERIODCOUNT, m_nPeriodCount);
  DDV_MinMaxInt(dx, m_nPeriodCount, 0, 10000);
  DDX_Text(dx, IDC_TOTALMINUTES, m_nTotalMinutes);
  DDV_MinMaxInt(dx, m_nTotalMinutes, 0, 10000);
  DDX_Text(dx, IDC_TOTALSECONDS, m_nTotalSeconds);
  DDV_MinMaxInt(dx, m_nTotalSeconds, 0, 600000);
  DDX_Text(dx, IDC_UNDOCOUNT, m_nUndoCount);
  DDV_MinMaxInt(dx, m_nUndoCount, 0, 100);
  DDX_Text(dx, IDC_KOMI, m_fKomi);
  DDV_MinMaxFloat(dx, m_fKomi, 0, 10);
}

BOOL CDialogConsuleTime::OnInitDialog() {
  CCountdownDialog::OnInitDialog();
  m_nElapsed = 0;
  // An index outside the list falls back to the first entry.
  if (m_Handicap.GetCount() > g_nHandicap && g_nHandicap >= 0)
    m_Handicap.SetCurSel(g_nHandicap);
  else if (m_Handicap.GetCount() > 0)
    m_Handicap.SetCurSel(0);
  m_nUndoCount = g_nMaxUndoTimes;
  // The answering side can't edit the clock; handicap, undo count and komi are not locked here.
  if (!m_bRequest) {
    for (int id : {IDC_TOTALMINUTES, IDC_TOTALSECONDS, IDC_PERIODMINUTES, IDC_PERIODSECONDS, IDC_PERIODCOUNT})
      if (CWnd* field = GetDlgItem(id)) field->SendMessage(EM_SETREADONLY, TRUE);
  }
  PlaceCountLine(IDC_COUNTLINE, 20);
  return TRUE;
}

void CDialogConsuleTime::CreateButtons() {
  if (m_bRequest)
    CreateButtonRow(IDC_DLGBTN_OK, "确定", IDC_DLGBTN_CANCEL, "取消", RGB(200, 200, 200), true, 47);
  else
    CreateButtonRow(IDC_DLGBTN_OK, "同意", IDC_DLGBTN_CANCEL, "不同意", RGB(200, 200, 200), true, 47);
}

BOOL CDialogConsuleTime::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_NOUNDO && HIWORD(wParam) == BN_CLICKED) {
    // No undo allowed: the count is locked while the box is checked.
    if (CWnd* field = GetDlgItem(IDC_UNDOCOUNT))
      field->SendMessage(EM_SETREADONLY, m_NoUndo.GetCheck() == BST_CHECKED);
    return TRUE;
  }
  return CCountdownDialog::OnCommand(wParam, lParam);
}

bool CDialogConsuleTime::ReadFields() {
  // A failed check opens a message box that runs its own message loop, so the window may be gone
  // when UpdateData returns; the guard is tested before members are used again.
  CWndGuard alive(this);
  if (!UpdateData(TRUE)) return false;
  if (!alive) return false;
  // The ranges alone are not enough: 10000 minutes pass DoDataExchange but make 600000 seconds.
  if (GetTotalSeconds() > kMax16 || GetCountdownSeconds() > kMax16) {
    MessageBox("设定的时间太长，请重新输入！");
    return false;
  }
  return true;
}

BOOL CDialogConsuleTime::SendReply(int buttonId) {
  const bool agree = buttonId != IDC_DLGBTN_CANCEL;
  if (m_bRequest && !agree) return TRUE;
  // A refusal carries the fields as they were last read; only what is proposed or agreed is checked.
  if (agree && !ReadFields()) return FALSE;
  // This comes after ReadFields, which would otherwise overwrite the 0 with the number still in
  // the locked field.
  if (m_NoUndo.m_hWnd && m_NoUndo.GetCheck() == BST_CHECKED) m_nUndoCount = 0;
  const int sel = m_Handicap.m_hWnd ? m_Handicap.GetCurSel() : -1;
  const SHORT handicap = static_cast<SHORT>(sel < 0 ? 0 : sel);
  // The komi is sent in quarter points. The factor slightly above 4 keeps the truncating cast from
  // losing one to rounding: 7.5 gives 30.00075, sent as 30.
  const SHORT komi4 = static_cast<SHORT>(m_fKomi * 4.0001);
  // The proposal's fields, the same in both bodies.
  auto fill = [&](auto& body) {
    body.m_nSeat = MySeat();
    body.m_nTotalTime = static_cast<SHORT>(GetTotalSeconds());
    body.m_nSpare = static_cast<SHORT>(m_nSpare);
    body.m_nPeriodTime = static_cast<SHORT>(GetCountdownSeconds());
    body.m_nPeriods = static_cast<SHORT>(m_nPeriodCount);
    body.m_nHandicap = handicap;
    body.m_nKomi4 = komi4;
    body.m_nUndoLimit = static_cast<SHORT>(m_nUndoCount);
  };
  if (m_bRequest) {
    TimeRequestBody request;
    fill(request);
    SendBody(TYPE_TIMEREQUEST, request);
    return TRUE;
  }
  TimeAnswerBody answer;
  fill(answer);
  answer.m_nAgree = agree ? 1 : 0;
  SendBody(TYPE_TIMEANSWER, answer);
  return TRUE;
}

HBRUSH CDialogConsuleTime::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_EDIT) {
    dc->SetTextColor(RGB(225, 20, 20));
    return SolidBrush();
  }
  if (ctlColor == CTLCOLOR_BTN) {
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  }
  return CCountdownDialog::OnCtlColor(dc, wnd, ctlColor);
}
