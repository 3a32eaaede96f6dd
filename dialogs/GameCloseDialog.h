// The quit dialog, with which a player asks the opponent to leave a running game (request mode) or
// answers such a request. The opener creates it on the heap and shows it modeless; it frees itself.
// Until the dialog is built, showing it only writes a debug line: nothing is sent and the window
// stays open.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Debug.h"
#include "platform/base/WinTypes.h"

class CWnd;

class CGameCloseDialog {
 public:
  explicit CGameCloseDialog(CWnd* parent = nullptr) : m_pParent(parent) {}
  virtual ~CGameCloseDialog() = default;

  void SetRequestMode(BOOL request) { m_bRequest = request; }
  void SetRequesterSeat(SHORT seat) { m_nRequesterSeat = seat; }
  void SetPrompt(const CString& prompt) { m_strPrompt = prompt; }
  void ShowModeless() {
    DebugPrintf("dialog quit (%s): %s\n", m_bRequest ? "request" : "answer",
                static_cast<const char*>(m_strPrompt));
    delete this;
  }

 private:
  [[maybe_unused]] CWnd* m_pParent;
  BOOL m_bRequest = TRUE;
  [[maybe_unused]] SHORT m_nRequesterSeat = -1;
  CString m_strPrompt;
};
