// Stand-in for the countdown dialog CDialogBackPace: same construction and operations, shown as a plain
// message box until the dialog itself is built.
#pragma once

#include "dialogs/StandInNotice.h"
#include "platform/base/WinTypes.h"

class CWnd;

class CDialogBackPace {
 public:
  explicit CDialogBackPace(CWnd* parent = nullptr) { (void)parent; }
  virtual ~CDialogBackPace() = default;

  void SetRequestMode(BYTE request) { m_bRequest = request; }
  void SetPrompt(const CString& prompt) { m_strPrompt = prompt; }
  // Shows the prompt; the dialog owns itself and is gone afterwards.
  void ShowModeless(CWnd* parent = nullptr) {
    (void)parent;
    ShowStandInNotice("悔棋请求", m_strPrompt);
    delete this;
  }

  // Answer fields: the request being answered.
  SHORT m_nRequesterUndoCount = 0;
  SHORT m_nRequesterSeat = 0;
  int m_nSteps = 1;

  BYTE m_bRequest = 1;
  CString m_strPrompt;
};
