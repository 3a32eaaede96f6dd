/*
 * Asks a question under its own one-second timer and ends through OnOK or OnCancel, whether by
 * button or by time-out. Both set m_nResult before the dialog closes.
 */
#include "dialogs/DialogVerify.h"

#include "platform/mfc/Dc.h"
#include "res/ResourceIds.h"

namespace {
constexpr UINT_PTR IDT_VERIFY = 1;
}

CDialogVerify::CDialogVerify(CWnd* parent)
    : CCountdownDialog(IDD_DIALOG_VERIFY, parent, 20, CountShown::InPrompt, "确认提示") {}

BOOL CDialogVerify::OnInitDialog() {
  CCountdownDialog::OnInitDialog();
  SetTimer(IDT_VERIFY, 1000);
  return TRUE;
}

void CDialogVerify::CreateButtons() {
  CreateButtonRow(IDC_DLGBTN_OK, m_strOkCaption, IDC_DLGBTN_CANCEL, m_strCancelCaption, RGB(200, 200, 200));
}

void CDialogVerify::OnOK() {
  m_nResult = 1;
  CDialog::OnOK();
}

void CDialogVerify::OnCancel() {
  m_nResult = 0;
  CDialog::OnCancel();
}

void CDialogVerify::OnTimer(UINT_PTR id) {
  if (id != IDT_VERIFY) {
    CCountdownDialog::OnTimer(id);
    return;
  }
  // Starting from 20, the first tick shows [20] and the twentieth [1]; the twenty-first takes the
  // count below zero and cancels.
  if (--m_nLeft < 0) {
    KillTimer(IDT_VERIFY);
    OnCancel();
    return;
  }
  CString text;
  text.Format("[%d]%s", m_nLeft + 1, static_cast<const char*>(m_strPrompt));
  if (m_PromptLine.m_hWnd) {
    m_PromptLine.SetWindowText(text);
    CRect r;
    m_PromptLine.GetWindowRect(&r);
    // GetWindowRect gives screen coordinates but InvalidateRect wants client ones. Erasing the
    // area clears the old number.
    ScreenToClient(&r);
    InvalidateRect(&r, TRUE);
  }
}

void CDialogVerify::OnLButtonDown(UINT flags, CPoint point) {
  // A press on a button arrives with the button's id in flags; other presses go to the base class.
  if (flags == IDC_DLGBTN_OK || flags == IDC_DLGBTN_CANCEL) {
    KillTimer(IDT_VERIFY);
    if (flags == IDC_DLGBTN_OK)
      OnOK();
    else
      OnCancel();
    return;
  }
  CCountdownDialog::OnLButtonDown(flags, point);
}

HBRUSH CDialogVerify::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_BTN) {
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  }
  return CCountdownDialog::OnCtlColor(dc, wnd, ctlColor);
}
