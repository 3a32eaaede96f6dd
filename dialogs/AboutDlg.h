// The About box, shown modally by the application's About command.
#pragma once

#include "platform/mfc/Dialog.h"

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* parent = nullptr);
};
