// The seal dialog: a player asks to adjourn the game and go on to the next one (request mode, from
// the seal button); the opponent agrees or refuses (answer mode, for TYPE_SEALREQUEST). Modeless,
// 30 seconds, counted in a hidden line; it cannot be dragged. In local mode every button and the
// time-out answer at once (an agreement for the seal button), which the send path loops back.
#pragma once

#include "dialogs/CountdownDialog.h"

class CDialogResumeExit : public CCountdownDialog {
 public:
  explicit CDialogResumeExit(CWnd* parent = nullptr);
  BOOL SendReply(int buttonId) override;

  SHORT m_nFourth = 0;  // the answer's fourth value, always 0

 protected:
  BOOL OnInitDialog() override;
  CString WindowText() const override { return m_bRequest ? "封盘" : "封盘应答"; }
  void CreateButtons() override;
  bool IsButtonId(UINT id) const override {
    return id == IDC_DLGBTN_OK || id == IDC_DLGBTN_CANCEL || id == IDC_DLGBTN_OPTION1 || id == IDC_DLGBTN_OPTION2;
  }
  bool IsDraggable() const override { return false; }
};
