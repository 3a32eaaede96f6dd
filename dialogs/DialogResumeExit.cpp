/*
 * Serves both sides of a seal negotiation, with m_bRequest choosing the button set and the message
 * sent. CreateButtons reads the mode when the buttons are made, and SendReply reads it again on a
 * click, after local mode may have changed it.
 */
#include "dialogs/DialogResumeExit.h"

#include "dialogs/DialogSupport.h"
#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "res/ResourceIds.h"
#include "wire/GameBodies.h"

CDialogResumeExit::CDialogResumeExit(CWnd* parent)
    : CCountdownDialog(IDD_DIALOG_RESUMEEXIT, parent, 30, CountShown::InCountLine, "续盘退出") {}

BOOL CDialogResumeExit::OnInitDialog() {
  CCountdownDialog::OnInitDialog();
  PlaceCountLine(IDC_COUNTDOWN, 10);
  return TRUE;
}

void CDialogResumeExit::CreateButtons() {
  const CRect rc = ClientRect();
  if (m_bRequest) {
    const int x = (rc.Width() - 138) / 2, y = rc.Height() - 45;
    CBitmapViewer* seal = AddButton(IDC_DLGBTN_OPTION2, CRect(x, y, x + 58, y + 30), "封盘保存",
                                    "封盘保存,进入下一局", RGB(200, 20, 20));
    seal->SetTextPlacement(1);
    CBitmapViewer* cancel =
        AddButton(IDC_DLGBTN_CANCEL, CRect(x + 80, y, x + 138, y + 30), "取消", "取消", RGB(200, 20, 20));
    cancel->SetTextPlacement(1);
    return;
  }
  const int x = (rc.Width() - 136) / 2, y = rc.Height() - 50;
  AddButton(IDC_DLGBTN_OK, CRect(x, y, x + 68, y + 48), "同意", "同意", RGB(200, 200, 200));
  AddButton(IDC_DLGBTN_CANCEL, CRect(x + 80, y, x + 148, y + 48), "不同意", "不同意", RGB(200, 200, 200));
}

BOOL CDialogResumeExit::SendReply(int buttonId) {
  // This must come before the mode test: in local mode the seal button then takes the answer path
  // and goes out as an agreement.
  if (g_nLocalMode == 1) m_bRequest = 0;
  if (m_bRequest) {
    // Cancelling a request tells the opponent nothing.
    if (buttonId == IDC_DLGBTN_CANCEL) return TRUE;
    SealRequestBody request;
    request.m_nSeat = MySeat();
    request.m_nRound = CurrentRound();
    request.m_nQuit = buttonId == IDC_DLGBTN_OPTION1 ? 1 : 0;
    SendBody(TYPE_SEALREQUEST, request);
    return TRUE;
  }
  SealAnswerBody answer;
  answer.m_nSeat = MySeat();
  answer.m_nRound = CurrentRound();
  // Only Cancel refuses. Testing for OK instead would turn the local seal button, which arrives as
  // OPTION2, into a refusal.
  answer.m_nAgree = buttonId == IDC_DLGBTN_CANCEL ? 0 : 1;
  answer.m_nFlag = m_nFourth;
  SendBody(TYPE_SEALANSWER, answer);
  return TRUE;
}
