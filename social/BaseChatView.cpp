/*
 * Joins the lobby's chat control to the game's messages. Events of the control arrive through the
 * sink map and are mostly passed on to m_ChatImp, while game messages are parsed, matched to a
 * person in the player table and written as system lines. A message that does not parse, or names
 * an unknown person where the table is needed, writes nothing. The pane also holds the process's
 * table notice sink from OnCreate until OnDestroy.
 */
#include "social/BaseChatView.h"

#include "model/GlobalState.h"
#include "net/MainFrame.h"
#include "net/MessageRev.h"
#include "net/TableNotice.h"
#include "res/ResourceIds.h"
#include "social/PaneIds.h"
#include "table/PlayerManager.h"
#include "wire/MessageTypes.h"
#include "wire/TableBodies.h"

CBaseChatView::CBaseChatView() {
  // Arguments are taken by position, so the indexes and types here must match what the control
  // sends for each event number.
  m_EventSinks.On(IDC_CHATCTRL, 1, [this](const CEventArgs& a) {
    OnChatSend(a.Pointer<ChatInfo>(0), static_cast<long>(a.Number(1)), a.Text(2));
  });
  m_EventSinks.On(IDC_CHATCTRL, 2, [this](const CEventArgs&) { OnChatEvent2(); });
  m_EventSinks.On(IDC_CHATCTRL, 3, [this](const CEventArgs&) { OnChatEvent3(); });
  m_EventSinks.On(IDC_CHATCTRL, 4, [this](const CEventArgs& a) {
    OnChatSendTemplate(a.Pointer<ChatInfo>(0), static_cast<long>(a.Number(1)), a.Text(2));
  });
  m_EventSinks.On(IDC_CHATCTRL, 7, [this](const CEventArgs& a) {
    OnChatActionClick(a.Pointer<void>(0), reinterpret_cast<HWND>(a.Number(1)));
  });
}

CBaseChatView::~CBaseChatView() {
  // Does nothing after a normal OnDestroy, which has already cleared the flag; it covers a pane
  // deleted without one.
  if (m_bNoticeSink) SetTableNoticeSink(nullptr);
}

int CBaseChatView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_ChatImp.Create(this, this);
  m_ChatImp.Initialize();
  if (CMainFrame* frame = GetGameFrame(GetSafeHwnd())) frame->AddListener(GetSafeHwnd());
  // The link's notices ("没能成功连上游戏服务器！！" ...) become red lines here.
  const HWND self = GetSafeHwnd();
  // Captures the window handle, not the object: each notice looks the pane up again, so one that
  // comes after the window has gone finds no pane and is dropped.
  SetTableNoticeSink([self](const char* text) {
    auto* pane = dynamic_cast<CBaseChatView*>(CWnd::FromHandlePermanent(self));
    if (!pane || !text) return;
    ChatInfo info;
    info.m_crColor = RGB(255, 0, 0);
    // SystemLine leaves these style words 0, so a link notice looks different from its red lines.
    info.m_nStyle[0] = info.m_nStyle[1] = 1;
    pane->m_ChatImp.AddReceivedLine(&info, text);
  });
  m_bNoticeSink = true;
  return 0;
}

void CBaseChatView::OnDestroy() {
  if (m_bNoticeSink) SetTableNoticeSink(nullptr);
  m_bNoticeSink = false;
  CWnd::OnDestroy();
}

void CBaseChatView::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  m_ChatImp.MoveTo(0, 0, cx, cy);
}

BOOL CBaseChatView::OnEraseBkgnd(CDC*) { return FALSE; }  // the control covers the pane

void CBaseChatView::OnChatSend(ChatInfo* info, long ignored, const CString& text) {
  m_ChatImp.SendChat(info, ignored, text);
}

void CBaseChatView::OnChatSendTemplate(ChatInfo* info, long ignored, const CString& key) {
  m_ChatImp.SendTemplate(info, ignored, key);
}

// Posted, not sent, so the control's event returns before the window acts on it. Only the pointer
// travels: the action must still exist when the message is handled.
void CBaseChatView::OnChatActionClick(void* action, HWND notify) {
  ::PostMessage(notify, WM_ACTIONCHOSEN, reinterpret_cast<WPARAM>(action), 0);
}

void CBaseChatView::SystemLine(const CString& text, bool red) {
  ChatInfo info;
  if (red) info.m_crColor = RGB(255, 0, 0);
  m_ChatImp.AddLine(&info, text);
}

void CBaseChatView::OnGameMessage(WORD type, const BYTE* body, DWORD length) {
  CPlayerManager* players = GetPlayerManager();
  PersonRecord* me = players->GetMe();
  CString line;
  switch (type) {
    case TYPE_USERSTATE: {
      UserStateBody state;
      PersonRecord* person = nullptr;
      if (!state.ReadFrom(body, length) || !me || !(person = players->FindById(state.m_nUserId))) return;
      // Takes back the flag that TYPE_USERBREAK sets, but only for someone other than me whose
      // record has status 4.
      if (person != me && person->status == 4) g_bOpponentOffline = 0;
      line.Format("%s 进来了!", FixedToString(person->username).GetString());
      SystemLine(line, false);
      return;
    }
    case TYPE_USERBREAK: {
      UserBreakBody lost;
      PersonRecord* person = nullptr;
      if (!lost.ReadFrom(body, length) || !(person = players->FindById(lost.m_nUserId))) return;
      if (person->status == 4) g_bOpponentOffline = 1;
      line.Format("%s断线了，请稍候……", FixedToString(person->username).GetString());
      SystemLine(line, true);
      return;
    }
    case TYPE_CHAT:
      m_ChatImp.OnMessage(type, length, 0, body, length);
      return;
    case TYPE_USERLEAVE: {
      UserLeaveBody leave;
      PersonRecord* person = nullptr;
      // The name comes from the player table, so this has to run before the info pane's
      // OnUserLeave takes the person out; otherwise the line may be lost.
      if (!leave.ReadFrom(body, length) || !(person = players->FindById(leave.m_nUserId))) return;
      line.Format("%s 离开了!", FixedToString(person->username).GetString());
      SystemLine(line, false);
      return;
    }
    case TYPE_ANTIADDICT: {
      AntiAddictBody notice;
      // Only a notice for my own seat counts, and only while my watchno is negative: with seatno 1
      // and watchno 0, a notice for seat 1 is ignored.
      if (!notice.ReadFrom(body, length) || !me || me->watchno >= 0 || notice.m_nSeat != me->seatno) return;
      if (notice.m_nKind == 1)
        SystemLine("防沉迷提示：您连续游戏时间累计大于三小时，接下来的赢分减半！", true);
      if (notice.m_nKind == 2)
        SystemLine("防沉迷提示：您连续游戏时间累计大于三小时，接下来的赢分为0！", true);
      return;
    }
    case TYPE_USERENTER: {
      UserInfoBody enter;
      // The name is read from the message itself, so the line does not depend on the info pane
      // having added the person yet. My own entry writes no line.
      if (!enter.ReadFrom(body, length) || !me || enter.id == me->id) return;
      line.Format("%s 进来了!", FixedToString(enter.username).GetString());
      SystemLine(line, false);
      return;
    }
    default:
      return;
  }
}
