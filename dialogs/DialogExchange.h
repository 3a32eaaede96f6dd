// The colour-exchange dialog: a player asks to exchange who plays first (request mode), the opponent
// agrees or refuses (answer mode, for the opponent's TYPE_EXCHANGEREQUEST). Modeless, 30 seconds.
#pragma once

#include "dialogs/CountdownDialog.h"

class CDialogExchange : public CCountdownDialog {
 public:
  explicit CDialogExchange(CWnd* parent = nullptr);
  BOOL SendReply(int buttonId) override;

 protected:
  CString WindowText() const override { return m_bRequest ? "交换" : "交换应答"; }
  void CreateButtons() override;
};
