#include "dialogs/DialogBackPace.h"

#include "dialogs/DialogSupport.h"
#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "res/ResourceIds.h"
#include "wire/GameBodies.h"

CDialogBackPace::CDialogBackPace(CWnd* parent)
    : CCountdownDialog(IDD_DIALOG_BACKPACE, parent, 30, CountShown::InPrompt, "悔棋请求") {
  m_strPrompt = "您真的要悔棋么？";
}

void CDialogBackPace::DoDataExchange(CDataExchange* dx) {
  CCountdownDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_UNDOSTEPS, m_nSteps);
  DDV_MinMaxInt(dx, m_nSteps, 1, g_nMaxUndoSteps);
}

BOOL CDialogBackPace::OnInitDialog() {
  // The prompt line is the label of the step field, whatever the opener asked.
  m_strPrompt = "悔棋的步数：";
  CCountdownDialog::OnInitDialog();
  if (CWnd* steps = GetDlgItem(IDC_UNDOSTEPS)) {
    steps->MoveWindow(146, 40, 36, 16);
    if (!m_bRequest) steps->SendMessage(EM_SETREADONLY, TRUE);
  }
  return TRUE;
}

BOOL CDialogBackPace::SendReply(int buttonId) {
  if (!m_bRequest) {
    // The answer carries the received request; the read-only field is not read back.
    UndoAnswerBody answer;
    answer.m_nSeat = m_nRequesterSeat;
    answer.m_nCounter = m_nRequesterUndoCount;
    answer.m_nSteps = static_cast<SHORT>(m_nSteps);
    answer.m_nAgree = buttonId == IDC_DLGBTN_OK ? 1 : 0;
    SendBody(TYPE_UNDOANSWER, answer);
    return TRUE;
  }
  if (buttonId != IDC_DLGBTN_OK) return TRUE;
  CWndGuard alive(this);
  // A step count outside the range has shown its message: nothing goes out.
  if (!UpdateData(TRUE) || !alive) return TRUE;
  if (m_nSteps < 1 || m_nSteps > 3) {
    MessageBox("悔棋步数必须大于1小于3！");
    return TRUE;
  }
  if (m_nSteps > CurrentRound() - 3) {
    MessageBox("悔棋步数太大，不能悔棋！");
    return TRUE;
  }
  // The request is counted here, once; the server's echo of it counts nothing more.
  ++g_nUndoCount;
  UndoRequestBody request;
  request.m_nSeat = MySeat();
  request.m_nCounter = g_nUndoCount;
  request.m_nSteps = static_cast<SHORT>(m_nSteps);
  SendBody(TYPE_UNDOREQUEST, request);
  return TRUE;
}

HBRUSH CDialogBackPace::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  // Only the label is transparent; the step field keeps its text colour on the solid brush.
  if (ctlColor == CTLCOLOR_STATIC) return CCountdownDialog::OnCtlColor(dc, wnd, ctlColor);
  return SolidBrush();
}
