// CDialogInput: the small modal dialog that asks for the name of a game being sealed (template 219,
// title "请输入续盘名称"): one edit exchanged with m_strName and an OK button.
#pragma once

#include "platform/base/CString.h"
#include "platform/mfc/Dialog.h"

constexpr UINT IDD_DIALOG_INPUT = 219;
constexpr int IDC_INPUT_NAME = 220;

class CDialogInput : public CDialog {
 public:
  explicit CDialogInput(CWnd* parent = nullptr);

  CString m_strName;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
