// The chat pane of the game window (child IDC_CHATPANE of the main view): it hosts the lobby's chat
// control through its room element, handles the control's events, and writes the system lines of
// arrivals, departures, lost links and play-time notices from the game messages it receives.
#pragma once

#include "platform/mfc/OleControlSite.h"
#include "platform/mfc/Wnd.h"
#include "social/GameMessagePane.h"
#include "social/PexChatImp.h"

class CBaseChatView : public CGameMessagePane {
 public:
  CBaseChatView();
  ~CBaseChatView() override;

  CPexChatImp& GetChatImp() { return m_ChatImp; }
  // The lobby's control (null when it could not be made).
  ChatControl* GetChatControl() { return m_ChatImp.GetControl(); }
  CEventSinkMap* GetEventSinkMap() override { return &m_EventSinks; }

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC* dc) override;

  // The control's events.
  void OnChatSend(ChatInfo* info, long ignored, const CString& text);
  void OnChatEvent2() { m_ChatImp.OnChatEvent2(); }
  void OnChatEvent3() { m_ChatImp.OnChatEvent3(); }
  void OnChatSendTemplate(ChatInfo* info, long ignored, const CString& key);
  void OnChatActionClick(void* action, HWND notify);

 private:
  void OnGameMessage(WORD type, const BYTE* body, DWORD length) override;
  // A system line in black or red.
  void SystemLine(const CString& text, bool red);

  CPexChatImp m_ChatImp;
  CEventSinkMap m_EventSinks;
  bool m_bNoticeSink = false;
};
