// The main view's part of every game message: the panel state (colours, move numbers, used
// seconds), the clock tick and the turn indicator, and the glue of magic actions and avatar data to
// their managers and to the chat pane.
#include <algorithm>
#include <vector>

#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "model/MoveRecord.h"
#include "net/MessageRev.h"
#include "platform/base/Debug.h"
#include "platform/base/FixedString.h"
#include "platform/base/WideChar.h"
#include "platform/com/ComError.h"
#include "platform/lobby/ChatRecords.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OneOfAKind.h"
#include "shows/ActionManager.h"
#include "shows/ActionMessage.h"
#include "shows/AvactManager.h"
#include "social/BaseChatView.h"
#include "table/PlayerManager.h"
#include "window/MainView.h"
#include "window/MainViewSupport.h"
#include "window/PlayerTimeControl.h"
#include "wire/GameBodies.h"
#include "wire/MessageTypes.h"
#include "wire/TableBodies.h"

using main_view_detail::Shifted;

namespace {

// A copy of a received body in host order; false for a body shorter than the record.
template <class Body>
bool ReadCopy(const BYTE* body, DWORD length, Body& out) {
  return out.ReadFrom(body, length);
}

int Utf16Length(const char* text) { return static_cast<int>(Cp936ToUtf16(text ? text : "").size()); }

}  // namespace

void CMainView::OnGameMessage(CMessageRev* envelope) {
  if (!envelope) return;
  EnvelopeRelease release(envelope);
  try {
    HandleGameMessage(envelope->GetType(), envelope->GetLength(), envelope->GetBody());
  } catch (const _com_error& e) {
    // A failing call of the lobby's chat control loses its line, nothing else.
    DebugPrintf("main view: chat control failed: %s\n", e.ErrorMessage().c_str());
  }
}

void CMainView::RestartClocks() {
  KillTimer(IDT_CLOCK);
  SetTimer(IDT_CLOCK, CLOCK_PERIOD_MS, nullptr);
  KillTimer(IDT_TURNINDICATOR);
  m_nIndicatorStep = 0;
  SetTimer(IDT_TURNINDICATOR, TURNINDICATOR_PERIOD_MS, nullptr);
}

void CMainView::RefreshPanels() {
  // Each panel shows the colour its player holds in the restored game.
  const SHORT mine = GetPlayerManager()->GetMyOrder();
  if (mine == 0 || mine == 1) {
    m_nBottomOrder = mine;
    m_nTopOrder = static_cast<SHORT>(1 - mine);
  }
  // A resumed game whose record has no move still starts the clock.
  if (g_bResumedGame && g_nGameState == 2) RestartClocks();
  Invalidate(TRUE);
}

void CMainView::SetColoursBySeat(int seat) {
  if (seat == GetPlayerManager()->GetMySeat()) {
    m_nBottomOrder = 0;
    m_nTopOrder = 1;
  } else {
    m_nTopOrder = 0;
    m_nBottomOrder = 1;
  }
}

void CMainView::HandleGameMessage(WORD type, DWORD length, const BYTE* body) {
  CPlayerManager* players = GetPlayerManager();
  CPlayerTimeControl* clock = GetPlayerTimeControl();
  switch (type) {
    case TYPE_NEWGAME:
      KillTimer(IDT_CLOCK);
      m_nMoveCount = 0;
      break;
    case TYPE_GAMEINFO: {
      GameInfoBody info;
      if (!ReadCopy(body, length, info)) break;
      KillTimer(IDT_CLOCK);
      clock->Reset();
      ResetClock();
      const SHORT first = info.m_nFirstSeat;
      SetColoursBySeat(first);
      players->SetFirstSeat(first);
      players->SetTurnSeat(first);
      players->AssignOrders(g_nStartOrder);
      Invalidate(TRUE);
      break;
    }
    case TYPE_EXCHANGEANSWER: {
      ExchangeAnswerBody answer;
      if (!ReadCopy(body, length, answer) || answer.m_nAgree == 0) break;
      std::swap(m_nTopOrder, m_nBottomOrder);
      if (players->GetMe()) {
        if (answer.m_nNextSeat == players->GetMySeat()) {
          m_nBottomOrder = 0;
          m_nTopOrder = 1;
        } else {
          m_nBottomOrder = 1;
          m_nTopOrder = 0;
        }
        Invalidate(TRUE);
      }
      break;
    }
    case TYPE_GAMEBEGIN: {
      GameBeginBody begin;
      if (!ReadCopy(body, length, begin)) break;
      m_nMoveCount = 0;
      clock->SetMoveSeconds(0);
      // A new game starts from clean panels; a recovery before it no longer applies.
      m_nRecoverMoveCount = 0;
      m_nRecoverUsedTime = 0;
      if (!g_bResumedGame) {
        m_nTopLastRound = m_nBottomLastRound = 0;
        m_nTopUsedSeconds = m_nBottomUsedSeconds = 0;
      }
      if (g_nLocalMode == 1) {
        const SHORT x = begin.m_nTurnSeat;
        if (players->GetSeatOrder(x) == x) {
          m_nBottomOrder = 0;
          m_nTopOrder = 1;
        } else {
          m_nBottomOrder = 1;
          m_nTopOrder = 0;
        }
      }
      KillTimer(IDT_TURNINDICATOR);
      m_nIndicatorStep = 0;
      SetTimer(IDT_TURNINDICATOR, TURNINDICATOR_PERIOD_MS, nullptr);
      SetTimer(IDT_CLOCK, CLOCK_PERIOD_MS, nullptr);
      Invalidate(TRUE);
      break;
    }
    case TYPE_MOVE:
      HandleMove(body, length);
      break;
    case TYPE_UNDOREQUEST: {
      UndoRequestBody request;
      if (g_nLocalMode != 1 || !ReadCopy(body, length, request)) break;
      TakeBackMoveNumbers(request.m_nSteps);
      Invalidate(TRUE);
      break;
    }
    case TYPE_UNDOANSWER: {
      UndoAnswerBody answer;
      if (!ReadCopy(body, length, answer)) break;
      if (answer.m_nAgree != 0) {
        TakeBackMoveNumbers(answer.m_nSteps);
      }
      Invalidate(TRUE);
      break;
    }
    case TYPE_RECOVERREADY: {
      RecoverReadyBody ready;
      if (!ReadCopy(body, length, ready)) break;
      m_nMoveCount = 0;
      g_nRecoverState = 2;
      SetColoursBySeat(ready.m_nFirstSeat);
      Invalidate(TRUE);
      break;
    }
    case TYPE_RESUMEANSWER: {
      ResumeAnswerBody answer;
      if (!ReadCopy(body, length, answer) || answer.m_nAgree != 1) break;
      // The board restores the game's orders after this view has seen the message.
      m_nTopLastRound = m_nBottomLastRound = 0;
      m_nTopUsedSeconds = m_nBottomUsedSeconds = 0;
      PostMessage(WM_REFRESHPANELS);
      break;
    }
    case TYPE_RECOVERPLAY:
      HandleRecoverPlay(body, length);
      break;
    case TYPE_COUNTAGREE: {
      CountAgreeBody agree;
      if (ReadCopy(body, length, agree) && agree.m_nAgree == 1) KillTimer(IDT_CLOCK);
      break;
    }
    case TYPE_COUNTCONFIRM: {
      CountConfirmBody confirm;
      if (ReadCopy(body, length, confirm) && confirm.m_nAgree == 0) RestartClocks();
      break;
    }
    case TYPE_COUNTANSWER: {
      CountAnswerBody answer;
      if (ReadCopy(body, length, answer) && answer.m_nAgree == 0) RestartClocks();
      break;
    }
    case TYPE_SEQUENCE:
      m_bActionsAllowed = 1;
      break;
    case TYPE_ACTION:
      HandleAction(body, length);
      break;
    case TYPE_ACTIONFAIL:
      HandleActionFail(body, length);
      break;
    case TYPE_AVATARLIST:
    case TYPE_AVATARUPDATE:
      if (m_pAvactManager && body && length) {
        // The manager converts the records in place: it gets its own copy, so that the envelope's
        // bytes stay in network order for the other listeners (the person list reads them too).
        std::vector<BYTE> copy(body, body + length);
        m_pAvactManager->OnAvatarData(copy.data(), length);
      }
      break;
    default:
      break;
  }
}

// Both colour rectangles and both clock areas, and the capture counts too: a move may capture, and
// the counts would otherwise show their old values until the next full repaint.
void CMainView::InvalidateClockAreas() {
  CSkinManager* skin = GetSkinManager();
  RECT area = Shifted(skin->m_rcTopColorRect);
  const RECT parts[] = {Shifted(skin->m_rcBottomColorRect), ClockArea(true), ClockArea(false),
                        Shifted(skin->m_rcTopCutPieceRect), Shifted(skin->m_rcBottomCutPieceRect)};
  for (const RECT& r : parts) ::UnionRect(&area, &area, &r);
  InvalidateRect(&area, TRUE);
}

void CMainView::BringMainWindowForward() {
  CWnd* main = AfxGetMainWnd();
  if (!main || ::GetForegroundWindow() == main->GetSafeHwnd()) return;
  if (main->IsIconic()) main->ShowWindow(SW_SHOWMAXIMIZED);
  main->SetForegroundWindow();
}

void CMainView::TakeBackMoveNumbers(int steps) {
  if (steps < 1) return;
  for (std::int16_t* number : {&m_nTopLastRound, &m_nBottomLastRound}) {
    *number = static_cast<std::int16_t>(std::max(0, *number - steps));
  }
}

void CMainView::HandleMove(const BYTE* body, DWORD length) {
  MoveRecord move;
  if (!ReadCopy(body, length, move)) return;
  CPlayerManager* players = GetPlayerManager();
  CPlayerTimeControl* clock = GetPlayerTimeControl();
  ++m_nMoveCount;
  const bool mine = move.m_nColor == players->GetMyOrder();
  if (m_nMoveCount == m_nRecoverMoveCount) {
    // The last move that a recovery replays: the clock takes over the elapsed time of the move
    // that is now being thought about. It counts once, in the move's seconds, as the time-out
    // check counts it; the used seconds hold the finished moves only.
    clock->SetMoveSeconds(static_cast<SHORT>(m_nRecoverUsedTime > 30 ? m_nRecoverUsedTime : 30));
  } else {
    clock->SetMoveSeconds(0);
  }
  if (mine) {
    m_nBottomLastRound = move.m_nRound;
    m_nBottomUsedSeconds = static_cast<std::int16_t>(m_nBottomUsedSeconds + move.m_nSeconds);
  } else {
    m_nTopLastRound = move.m_nRound;
    m_nTopUsedSeconds = static_cast<std::int16_t>(m_nTopUsedSeconds + move.m_nSeconds);
    BringMainWindowForward();
  }
  InvalidateClockAreas();
  RestartClocks();
}

void CMainView::HandleRecoverPlay(const BYTE* body, DWORD length) {
  m_nMoveCount = 0;
  RecoverPlayBody play;
  if (!ReadCopy(body, length, play)) return;
  SetColoursBySeat(play.m_nFirstSeat);
  m_nRecoverMoveCount = play.m_nMoveCount;
  m_nRecoverUsedTime = play.m_nUsedTime;
  // The restored game's panels: every move of it is replayed onto fresh counters.
  m_nTopLastRound = m_nBottomLastRound = 0;
  m_nTopUsedSeconds = m_nBottomUsedSeconds = 0;
  PostMessage(WM_REFRESHPANELS);
  if (m_nRecoverMoveCount != 0) return;  // the last replayed move takes the elapsed time over
  GetPlayerTimeControl()->SetMoveSeconds(
      static_cast<SHORT>(m_nRecoverUsedTime > 30 ? m_nRecoverUsedTime : 30));
  SetTimer(IDT_CLOCK, CLOCK_PERIOD_MS, nullptr);
  KillTimer(IDT_TURNINDICATOR);
  m_nIndicatorStep = 0;
  SetTimer(IDT_TURNINDICATOR, TURNINDICATOR_PERIOD_MS, nullptr);
}

void CMainView::HandleAction(const BYTE* body, DWORD length) {
  ActionMessage action;
  if (!m_pActionManager || !action.ReadFrom(body, length)) return;
  m_pActionManager->OnActionMessage(&action);

  CPlayerManager* players = GetPlayerManager();
  const PersonRecord* sender = players->FindById(action.m_nSenderId);
  const PersonRecord* receiver = players->FindById(action.m_nReceiverId);
  CString announcement;
  if (sender && receiver) {
    if (action.m_nSenderId == action.m_nReceiverId) {
      announcement.Format("%s发送了一个魔法动作", static_cast<const char*>(FixedToString(sender->nickname)));
    } else {
      announcement.Format("%s向%s发送了一个魔法动作",
                          static_cast<const char*>(FixedToString(sender->nickname)),
                          static_cast<const char*>(FixedToString(receiver->nickname)));
    }
  } else if (sender) {
    announcement.Format("%s向大家发送了一个魔法动作",
                        static_cast<const char*>(FixedToString(sender->nickname)));
  }

  const ActionItem* item = m_pActionManager->FindItem(action.m_nTypeIndex, action.m_nItemId);
  if (!item) return;
  ChatActionLine line;
  line.m_nKind = 1;
  line.m_hNotify = GetSafeHwnd();
  CString text;
  text.Format("%s (%s) ！", static_cast<const char*>(announcement),
              static_cast<const char*>(item->m_strName));
  CopyToFixed(line.m_szText, text);
  line.m_nFirstLength = static_cast<SHORT>(Utf16Length(announcement));
  line.m_nTotalLength = static_cast<SHORT>(line.m_nFirstLength + Utf16Length(item->m_strName) + 4);
  line.m_pAction =
      m_pActionManager->FindStoredAction(action.m_nSerial, action.m_nTypeIndex, action.m_nItemId);
  ChatControl* control = m_pChatView ? m_pChatView->GetChatControl() : nullptr;
  ThrowIfFailed(InterfaceOrThrow(control, IID_ChatControl).AddActionLine(&line, 0), IID_ChatControl);
}

void CMainView::HandleActionFail(const BYTE* body, DWORD length) {
  if (COneOfAKind once("action failed"); once) {  // one such box at a time, whatever the server sends
    CWndGuard alive(this);
    ::MessageBox(GetSafeHwnd(), "动作发送失败", AfxGetAppName(), MB_OK);
    if (!alive) return;  // the table was left while the box was up
  }
  ActionFailBody fail;
  if (!ReadCopy(body, length, fail)) return;
  const char* text = "魔法动作发送失败！";
  switch (fail.m_nReason) {
    case 1:
      text = "魔法动作发送失败，可能您不是会员或者泡点不够！";
      break;
    case 3:
      text = "发送频率太高,魔法动作发送失败！";
      break;
    case 4:
      text = "发送频率太高,超出本局上限！";
      break;
    case 7:
      text = "本游戏不支持魔法动作！";
      break;
    default:
      break;
  }
  if (!m_pChatView) return;
  ChatInfo info;
  info.m_crColor = RGB(255, 0, 0);
  info.m_nStyle[0] = info.m_nStyle[1] = 1;
  m_pChatView->GetChatImp().AddReceivedLine(&info, text);
}

void CMainView::OnActionChosen(ActionMessage* action) {
  if (!action) return;
  DebugPrintf("wParam=%d", static_cast<int>(reinterpret_cast<std::intptr_t>(action)));
  if (m_pActionManager) m_pActionManager->OnActionMessage(action);
}
