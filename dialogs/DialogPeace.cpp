/*
 * Builds the draw offer or the reply to it, each stamped with the sender's seat and the current
 * round.
 */
#include "dialogs/DialogPeace.h"

#include "dialogs/DialogSupport.h"
#include "net/CommunicationLayer.h"
#include "res/ResourceIds.h"
#include "wire/GameBodies.h"

CDialogPeace::CDialogPeace(CWnd* parent)
    : CCountdownDialog(IDD_DIALOG_PEACE, parent, 30, CountShown::InPrompt, "和棋确认") {
  m_strPrompt = "您真的要和棋么？";
}

// Puts the count before the prompt from the start: with 30 seconds the line begins with "[30]".
CString CDialogPeace::InitialPromptText() const {
  CString text;
  text.Format("[%d]%s", m_nCountdown, static_cast<const char*>(m_strPrompt));
  return text;
}

BOOL CDialogPeace::SendReply(int buttonId) {
  if (m_bRequest) {
    // A cancelled offer sends nothing; in answer mode any button but OK sends a refusal.
    if (buttonId != IDC_DLGBTN_OK) return TRUE;
    DrawRequestBody request;
    request.m_nSeat = MySeat();
    request.m_nRound = CurrentRound();
    SendBody(TYPE_DRAWREQUEST, request);
    return TRUE;
  }
  DrawAnswerBody answer;
  answer.m_nSeat = MySeat();
  answer.m_nRound = CurrentRound();
  answer.m_nAgree = buttonId == IDC_DLGBTN_OK ? 1 : 0;
  SendBody(TYPE_DRAWANSWER, answer);
  return TRUE;
}
