// The chat pane of the game window (child IDC_CHATPANE of the main view): it hosts the lobby's chat
// control through its room element and receives every game message. Until the control is hosted it
// shows an empty page and keeps the lines that others add.
#pragma once

#include "social/PaneFrame.h"
#include "social/PexChatImp.h"

class CBaseChatView : public CEmptyPane {
 public:
  CBaseChatView() = default;
  ~CBaseChatView() override = default;

  CPexChatImp& GetChatImp() { return m_ChatImp; }
  // The lobby's control (null until it exists).
  ChatControl* GetChatControl() { return m_ChatImp.GetControl(); }

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;

 private:
  CPexChatImp m_ChatImp;
};
