/*
 * Sends the user's agreement or refusal over the wire; any button id other than OK counts as a
 * refusal.
 */
#include "dialogs/DialogResumeAnswer.h"

#include "dialogs/DialogSupport.h"
#include "net/CommunicationLayer.h"
#include "res/ResourceIds.h"
#include "wire/GameBodies.h"

CDialogResumeAnswer::CDialogResumeAnswer(CWnd* parent)
    : CCountdownDialog(IDD_DIALOG_RESUMEANSWER, parent, 30, CountShown::InPrompt, "续盘应答") {
  m_strPrompt = "您真的要悔棋么？";  // every opener sets its own
}

BOOL CDialogResumeAnswer::SendReply(int buttonId) {
  // A dialog in request mode has no answer to give, so nothing is sent.
  if (m_bRequest) return TRUE;
  ResumeAnswerBody answer;
  answer.m_nSeat = MySeat();
  answer.m_nAgree = buttonId == IDC_DLGBTN_OK ? 1 : 0;
  SendBody(TYPE_RESUMEANSWER, answer);
  return TRUE;
}
