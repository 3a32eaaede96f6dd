// The modal confirmation: a question with "确定" and "取消" (or the opener's captions) and a
// countdown that cancels it. The opener reads m_nResult (1 OK, 0 Cancel) after DoModal.
#pragma once

#include "dialogs/CountdownDialog.h"

class CDialogVerify : public CCountdownDialog {
 public:
  explicit CDialogVerify(CWnd* parent = nullptr);
  BOOL SendReply(int) override { return TRUE; }
  void SetCountdown(SHORT seconds) { m_nLeft = seconds; }

  int m_nResult = 0;
  CString m_strCancelCaption = "取消";
  CString m_strOkCaption = "确定";

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnTimer(UINT_PTR id) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  CString WindowText() const override { return "确认窗口"; }
  void CreateButtons() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

 private:
  int m_nLeft = 20;
};
