// A notice with one button, "关闭". Modeless it closes itself after 20 seconds; modal (the link's
// notices) it waits for the button.
#pragma once

#include "dialogs/CountdownDialog.h"

class CDialogInformation : public CCountdownDialog {
 public:
  explicit CDialogInformation(CWnd* parent = nullptr);
  BOOL SendReply(int) override { return TRUE; }

 protected:
  CString WindowText() const override { return "提示"; }
  void CreateButtons() override;
  bool IsButtonId(UINT id) const override { return id == IDC_DLGBTN_CLOSE || id == IDC_DLGBTN_CANCEL; }
  void OnTimeOut() override {}
};
