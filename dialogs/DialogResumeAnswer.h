// The answer to the opponent's request to resume an adjourned game (TYPE_RESUMEREQUEST). Modeless,
// 30 seconds; it cannot be dragged.
#pragma once

#include "dialogs/CountdownDialog.h"

class CDialogResumeAnswer : public CCountdownDialog {
 public:
  explicit CDialogResumeAnswer(CWnd* parent = nullptr);
  BOOL SendReply(int buttonId) override;

 protected:
  CString WindowText() const override { return m_bRequest ? "" : "续盘应答"; }
  bool IsDraggable() const override { return false; }
};
