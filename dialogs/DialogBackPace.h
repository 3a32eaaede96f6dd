// The undo dialog: a player asks to take back one to three moves (request mode, from the undo
// button), the opponent agrees or refuses (answer mode, opened for the opponent's TYPE_UNDOREQUEST).
// Modeless, 30 seconds, with the step count beside the prompt line.
#pragma once

#include "dialogs/CountdownDialog.h"

class CDialogBackPace : public CCountdownDialog {
 public:
  explicit CDialogBackPace(CWnd* parent = nullptr);
  BOOL SendReply(int buttonId) override;

  // Answer fields: the request being answered.
  SHORT m_nRequesterUndoCount = 0;
  SHORT m_nRequesterSeat = 0;
  int m_nSteps = 1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  CRect PromptRect() const override { return CRect(12, 40, 12 + 131, 40 + 16); }
  CString WindowText() const override { return m_bRequest ? "" : "悔棋应答"; }
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
};
