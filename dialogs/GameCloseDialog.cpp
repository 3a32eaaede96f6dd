/*
 * Lets a player leave the table, or answers an opponent who asked to leave. NegotiatedQuitApplies
 * decides the number of buttons, and through it the window width, while SendReply looks at the
 * game state afresh on the click. That choice leads to one of four messages: an answer, a leave, a
 * request or a quit.
 */
#include "dialogs/GameCloseDialog.h"

#include "dialogs/DialogSupport.h"
#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "net/MainFrame.h"
#include "res/ResourceIds.h"
#include "table/PlayerManager.h"
#include "wire/TableBodies.h"

bool NegotiatedQuitApplies() {
  return g_nGameState == 2 && g_nMyStatus != 5 && g_bReconnecting == 0 && g_nLocalMode != 1;
}

CGameCloseDialog::CGameCloseDialog(CWnd* parent)
    : CCountdownDialog(IDD_GAMECLOSE_DIALOG, parent, 30, CountShown::InCountLine, "关 闭") {}

int CGameCloseDialog::ButtonCount() const { return NegotiatedQuitApplies() ? 3 : 2; }

BOOL CGameCloseDialog::OnInitDialog() {
  CCountdownDialog::OnInitDialog();
  PlaceCountLine(IDC_COUNTDOWN, 10);
  return TRUE;
}

void CGameCloseDialog::CreateButtons() {
  const CRect rc = ClientRect();
  if (!m_bRequest) {
    const int x = (rc.Width() - 148) / 2, y = rc.Height() - 40;
    AddButton(IDC_DLGBTN_OK, CRect(x, y, x + 68, y + 35), "同意", "同意", RGB(200, 20, 14));
    AddButton(IDC_DLGBTN_CANCEL, CRect(x + 80, y, x + 148, y + 35), "不同意", "不同意", RGB(200, 20, 14));
    return;
  }
  const bool negotiated = NegotiatedQuitApplies();
  // Each button takes 58 pixels plus a gap of 12, and the 12 added back is the gap that the last
  // one lacks. In a client width of 270, three buttons start at 36, 106 and 176, with 36 left over
  // on the right.
  int x = (rc.Width() - 70 * ButtonCount() + 12) / 2;
  const int y = rc.Height() - 45;
  auto next = [&] {
    CRect r(x, y, x + 58, y + 30);
    x += 70;
    return r;
  };
  if (negotiated)
    AddButton(IDC_DLGBTN_OPTION1, next(), "强退", "强行退出", 0, false);
  else
    AddButton(IDC_DLGBTN_OPTION1, next(), "退出", "正常退出", 0, false);
  if (negotiated) AddButton(IDC_DLGBTN_OPTION2, next(), "请求退出", "请求退出", 0, false);
  AddButton(IDC_DLGBTN_CANCEL, next(), "取消", "取消", RGB(200, 20, 14));
}

BOOL CGameCloseDialog::SendReply(int buttonId) {
  CPlayerManager* players = GetPlayerManager();
  const PersonRecord* me = players->GetMe();
  const SHORT mySeat = MySeat();
  if (!m_bRequest) {
    QuitAnswerBody answer;
    answer.m_nUserId = me ? me->id : 0;
    answer.m_nSeat = mySeat;
    const PersonRecord* requester = players->FindBySeat(m_nRequesterSeat);
    answer.m_nRequesterId = requester ? requester->id : 0;
    answer.m_nRequesterSeat = m_nRequesterSeat;
    // The wire value is a refusal flag, so OK sends 0 and any other id sends 1.
    answer.m_nRefused = buttonId == IDC_DLGBTN_OK ? 0 : 1;
    SendBody(TYPE_QUITANSWER, answer);
    return TRUE;
  }
  // Cancelling a request sends nothing and the game goes on.
  if (buttonId != IDC_DLGBTN_OPTION1 && buttonId != IDC_DLGBTN_OPTION2) return TRUE;
  // Status 5 reports a leave and returns before any quit message; without a player record the body
  // keeps its default values.
  if (g_nMyStatus == 5) {
    UserLeaveBody leave;
    if (me) {
      leave.m_nUserId = me->id;
      leave.m_nSeat = me->seatno;
      leave.m_nWatchNo = me->watchno;
    }
    SendBody(TYPE_USERLEAVE, leave);
    return TRUE;
  }
  // The game may end while the dialog is open. A click on OPTION2 then sends a plain quit with
  // reason 0 instead of a request nobody needs to answer.
  const bool running = g_nGameState == 2;
  if (buttonId == IDC_DLGBTN_OPTION2 && running) {
    QuitRequestBody request;
    request.m_nUserId = me ? me->id : 0;
    request.m_nSeat = mySeat;
    request.m_nField6 = 1;
    SendBody(TYPE_QUITREQUEST, request);
    return TRUE;
  }
  QuitBody quit;
  quit.m_nSeat = mySeat;
  quit.m_nReason = (buttonId == IDC_DLGBTN_OPTION1 && running) ? 1 : 0;
  SendBody(TYPE_QUIT, quit);
  // The quit message goes out before the window closes. Only OPTION1 closes it.
  if (buttonId == IDC_DLGBTN_OPTION1) {
    if (CMainFrame* frame = GetMainFrame()) frame->CloseGame();
  }
  return TRUE;
}
