// The draw dialog: a player offers a draw (request mode, from the draw button), the opponent agrees
// or refuses (answer mode, for the opponent's TYPE_DRAWREQUEST). Modeless, 30 seconds.
#pragma once

#include "dialogs/CountdownDialog.h"

class CDialogPeace : public CCountdownDialog {
 public:
  explicit CDialogPeace(CWnd* parent = nullptr);
  BOOL SendReply(int buttonId) override;

 protected:
  CString InitialPromptText() const override;
  CString WindowText() const override { return m_bRequest ? "" : "和棋应答"; }
};
