// Stand-in for the countdown dialog CDialogInformation: same construction and operations, shown as a plain
// message box until the dialog itself is built.
#pragma once

#include "dialogs/StandInNotice.h"
#include "platform/base/WinTypes.h"

class CWnd;

class CDialogInformation {
 public:
  explicit CDialogInformation(CWnd* parent = nullptr) { (void)parent; }
  virtual ~CDialogInformation() = default;

  void SetRequestMode(BYTE request) { m_bRequest = request; }
  void SetPrompt(const CString& prompt) { m_strPrompt = prompt; }
  // Shows the prompt; the dialog owns itself and is gone afterwards.
  void ShowModeless(CWnd* parent = nullptr) {
    (void)parent;
    ShowStandInNotice("提 示", m_strPrompt);
    delete this;
  }

  BYTE m_bRequest = 1;
  CString m_strPrompt;
};
