/*
 * Sends the request or the answer for swapping who moves first, with m_bRequest choosing the
 * message and the button captions. Both modes share the same button ids, so SendReply tests for
 * IDC_DLGBTN_OK in either case.
 */
#include "dialogs/DialogExchange.h"

#include "dialogs/DialogSupport.h"
#include "net/CommunicationLayer.h"
#include "res/ResourceIds.h"
#include "table/PlayerManager.h"
#include "wire/GameBodies.h"

CDialogExchange::CDialogExchange(CWnd* parent)
    : CCountdownDialog(IDD_DIALOG_EXCHANGE, parent, 30, CountShown::InPrompt, "交换先手") {
  m_strPrompt = "您真的要交换棋子么？";
}

void CDialogExchange::CreateButtons() {
  // The buttons keep their own hover colour.
  if (m_bRequest)
    CreateButtonRow(IDC_DLGBTN_OK, "确定", IDC_DLGBTN_CANCEL, "取消", 0, false);
  else
    CreateButtonRow(IDC_DLGBTN_OK, "同意", IDC_DLGBTN_CANCEL, "不同意", 0, false);
}

BOOL CDialogExchange::SendReply(int buttonId) {
  CPlayerManager* players = GetPlayerManager();
  if (m_bRequest) {
    // Backing out of one's own request sends nothing, whereas a refusal in answer mode is sent
    // with m_nAgree 0.
    if (buttonId != IDC_DLGBTN_OK) return TRUE;
    ExchangeRequestBody request;
    request.m_nSeat = MySeat();
    request.m_nNextSeat = players->NextSeat(request.m_nSeat, true);
    SendBody(TYPE_EXCHANGEREQUEST, request);
    return TRUE;
  }
  ExchangeAnswerBody answer;
  answer.m_nSeat = MySeat();
  answer.m_nAgree = buttonId == IDC_DLGBTN_OK ? 1 : 0;
  answer.m_nNextSeat = players->NextSeat(players->GetTurnSeat(), true);
  SendBody(TYPE_EXCHANGEANSWER, answer);
  return TRUE;
}
