// Stand-in for the one-line timed notice CDialogTest: the opener sets the prompt, creates the
// window from the template and shows it; here the prompt goes into a plain message box.
#pragma once

#include "dialogs/StandInNotice.h"
#include "platform/base/WinTypes.h"

class CWnd;

class CDialogTest {
 public:
  static constexpr UINT IDD = 5;

  CDialogTest() = default;
  virtual ~CDialogTest() = default;

  void SetPrompt(const CString& prompt) { m_strText = prompt; }
  BOOL Create(UINT, CWnd*) { return TRUE; }
  // Shows the prompt; the notice owns itself and is gone afterwards.
  BOOL ShowWindow(int) {
    ShowStandInNotice("CDialogTest", m_strText);
    delete this;
    return TRUE;
  }

  CString m_strText;
};
