// The options dialog, opened modally by the main view's set button. Until the dialog is built the
// call only writes a debug line and reports Cancel, so nothing changes.
#pragma once

#include "platform/base/Debug.h"
#include "platform/ui/WinUser.h"

class CWnd;

class CDialogSet {
 public:
  explicit CDialogSet(CWnd* parent = nullptr) : m_pParent(parent) {}
  virtual ~CDialogSet() = default;

  int DoModal() {
    DebugPrintf("dialog options\n");
    return IDCANCEL;
  }

 private:
  [[maybe_unused]] CWnd* m_pParent;
};
