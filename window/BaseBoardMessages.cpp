// The board's handling of the table's game messages: moves, the start and end of games, the
// negotiations' answers, resuming adjourned games and the recovery after a (re)connection.
#include <algorithm>
#include <cstring>
#include <memory>

#include "dialogs/DialogBackPace.h"
#include "dialogs/DialogExchange.h"
#include "dialogs/DialogInformation.h"
#include "dialogs/DialogPeace.h"
#include "dialogs/DialogResult.h"
#include "dialogs/DialogResumeAnswer.h"
#include "dialogs/NoticeDialog.h"
#include "model/GlobalState.h"
#include "model/Registries.h"
#include "net/LinkHost.h"
#include "net/MessageRev.h"
#include "platform/base/Clock.h"
#include "platform/base/FixedString.h"
#include "platform/com/ComError.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/OneOfAKind.h"
#include "records/GameRecord.h"
#include "records/ResumeManager.h"
#include "res/ResourceIds.h"
#include "table/PlayerManager.h"
#include "window/BaseBoard.h"
#include "window/BoardSupport.h"
#include "window/PlayerTimeControl.h"
#include "wire/GameBodies.h"
#include "wire/MessageTypes.h"

using namespace board_detail;

namespace {

// The mode goes to the manager unchanged: 0 for an agreed seal, 1 from the draw, resignation,
// game-end and time-out cases.
void SaveGame(SHORT mode) {
  CResumeManager manager;
  manager.SaveGame(mode);
}

// The nickname of the player at a seat, empty when nobody sits there.
CString NicknameAtSeat(SHORT seat) {
  PersonRecord* person = GetPlayerManager()->FindBySeat(seat);
  return person ? FixedToString(person->nickname) : CString();
}

// Posts one move, its 20 bytes already in network order, to every listener through the main
// frame's link.
void PostMove(ILinkHost* frame, const BYTE* networkBytes) {
  // The header announces the length of one record, so a caller that holds several moves has to
  // post them one at a time.
  const MessageHeader header(TYPE_MOVE, MoveRecord::Size());
  frame->PostToListeners(header, networkBytes);
}
}  // namespace

// The message's wParam is a pointer to the envelope, and ownership comes with it: OnGameMessage
// releases it, so the sender must not touch it after this call.
LRESULT CBaseBoard::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GAMEMESSAGE) {
    OnGameMessage(reinterpret_cast<CMessageRev*>(wParam));
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CBaseBoard::OnGameMessage(CMessageRev* envelope) {
  if (!envelope) return;
  const EnvelopeRelease release(envelope);  // once, on every path out
  HandleGameMessage(&envelope->GetHeader(), envelope->GetBody());
}

// Restarts g_dwStartTick on every message that has a header, before the dispatch. Only _com_error
// stops here; another exception goes on to OnGameMessage, whose release object still runs while
// the stack unwinds.
void CBaseBoard::HandleGameMessage(const MessageHeader* header, const BYTE* body) {
  if (!header) return;
  g_dwStartTick = ::GetTickCount();
  try {
    DispatchGameMessage(header, body);
  } catch (const _com_error&) {
    // A failing COM call ends the handling of this message silently.
  }
}

// Each case that needs a body first copies it into a zeroed local with ReadBody and leaves on
// failure, so an unreadable body changes no game state. When g_nLocalMode is 1 there is no
// opponent to ask, so the requests are granted or answered right here instead of opening a dialog.
void CBaseBoard::DispatchGameMessage(const MessageHeader* header, const BYTE* body) {
  CPlayerManager* players = GetPlayerManager();
  const SHORT mySeat = players->GetMySeat();
  const DWORD length = header->m_nLength;
  switch (header->m_nType) {
    case TYPE_NEWGAME: {
      g_bResumedGame = 0;
      g_nUndoCount = 0;
      Reset();
      // State 0 keeps clicks from sending moves until TYPE_GAMEBEGIN, a resume or a recovery sets
      // it to 2.
      g_nGameState = 0;
      ReadyBody ready{};
      ready.m_nSeat = mySeat;
      ready.m_nReady = 1;
      Send(TYPE_READY, ready);
      break;
    }
    case TYPE_READY:
    case TYPE_START:
      break;
    case TYPE_GAMEINFO: {
      GameInfoBody info{};
      if (!ReadBody(body, length, info)) break;
      if (CBaseDiagram* diagram = GetDiagram()) diagram->SetState(-1);
      Repaint();
      break;
    }
    case TYPE_EXCHANGEREQUEST: {
      ExchangeRequestBody request{};
      if (!ReadBody(body, length, request)) break;
      // A request also comes back to the seat that sent it; that player must not be asked to agree
      // to the own wish.
      if (g_nLocalMode == 1 || request.m_nSeat == mySeat) break;
      auto* dialog = new CDialogExchange(nullptr);
      dialog->SetRequestMode(0);
      dialog->SetPrompt("对方想要交换棋子,您同意么?");
      ShowModelessOnce("exchange request", dialog);
      break;
    }
    case TYPE_EXCHANGEANSWER: {
      ExchangeAnswerBody answer{};
      if (!ReadBody(body, length, answer)) break;
      if (answer.m_nAgree) {
        // The first seat is set before AssignOrders, the same order of calls as in the resume and
        // the recovery.
        players->SetFirstSeat(answer.m_nNextSeat);
        players->SetTurnSeat(answer.m_nNextSeat);
        players->AssignOrders(g_nStartOrder);
        Repaint();
      } else if (answer.m_nSeat != mySeat) {
        ShowNoticeOnce("对方不同意交换！");
      }
      break;
    }
    case TYPE_RESUMEREQUEST:
      HandleResumeRequest(body, length);
      break;
    case TYPE_RESUMEANSWER:
      HandleResumeAnswer(body, length);
      break;
    case TYPE_GAMEBEGIN: {
      GameBeginBody begin{};
      if (!ReadBody(body, length, begin)) break;
      // State 2 and a cleared m_bBusy are both conditions of MayPlayNow, so the board takes moves
      // from here on if the turn seat is the own one.
      g_nGameState = 2;
      players->SetTurnSeat(begin.m_nTurnSeat);
      m_bBusy = false;
      Repaint();
      break;
    }
    case TYPE_MOVE:
      HandleMove(body, length);
      break;
    case TYPE_UNDOREQUEST: {
      UndoRequestBody request{};
      if (!ReadBody(body, length, request)) break;
      if (g_nLocalMode == 1) {
        UndoRounds(request.m_nSteps, request.m_nCounter, request.m_nSeat);
      } else if (request.m_nSeat != mySeat) {
        // (The own request coming back counts nothing: the undo dialog counted it when it went out.)
        auto* dialog = new CDialogBackPace(nullptr);
        dialog->SetRequestMode(0);
        dialog->SetPrompt("对方要悔棋，您同意么？");
        // Nothing is undone yet. The rounds go back when an agreeing TYPE_UNDOANSWER arrives,
        // which brings its own steps, counter and seat.
        dialog->m_nRequesterSeat = request.m_nSeat;
        dialog->m_nRequesterUndoCount = request.m_nCounter;
        dialog->m_nSteps = request.m_nSteps;
        ShowModelessOnce("undo request", dialog);
      }
      break;
    }
    case TYPE_UNDOANSWER: {
      UndoAnswerBody answer{};
      if (!ReadBody(body, length, answer)) break;
      if (answer.m_nAgree) {
        UndoRounds(answer.m_nSteps, answer.m_nCounter, answer.m_nSeat);
      } else if (answer.m_nSeat == mySeat) {
        // The seat in this answer is the requester's, unlike in the exchange and draw answers,
        // where it is the seat that answered. So here the notice is for the equal seat, there for
        // the other one.
        ShowNoticeOnce("对方不同意悔棋！");
      }
      break;
    }
    case TYPE_DRAWREQUEST: {
      DrawRequestBody request{};
      if (!ReadBody(body, length, request)) break;
      if (g_nLocalMode == 1) {
        // A local draw is sent as a resignation with m_nDecided -1; the TYPE_RESIGN case then
        // saves the game and asks for the next one.
        ResignBody resign{};
        resign.m_nDecided = -1;
        Send(TYPE_RESIGN, resign);
      } else if (request.m_nSeat != mySeat) {
        CString prompt;
        prompt.Format("“%s”要和棋，您同意么？", static_cast<const char*>(NicknameAtSeat(request.m_nSeat)));
        auto* dialog = new CDialogPeace(nullptr);
        dialog->SetRequestMode(0);
        dialog->SetPrompt(prompt);
        ShowModelessOnce("draw request", dialog);
      }
      break;
    }
    case TYPE_DRAWANSWER: {
      DrawAnswerBody answer{};
      if (!ReadBody(body, length, answer)) break;
      if (answer.m_nAgree) {
        SaveGame(1);
      } else if (answer.m_nSeat != mySeat) {
        ShowNoticeOnce("对方不同意和棋！");
      }
      break;
    }
    case TYPE_SEALANSWER: {
      SealAnswerBody answer{};
      if (!ReadBody(body, length, answer)) break;
      if (answer.m_nAgree != 1) break;
      // The save comes first, while the clock and the game state still describe the game being
      // adjourned.
      SaveGame(0);
      GetPlayerTimeControl()->Reset();
      g_nGameState = 0;
      Repaint();
      break;
    }
    case TYPE_RESIGN: {
      ResignBody resign{};
      if (!ReadBody(body, length, resign)) break;
      g_bShowTerritory = 0;
      // With state 3 a click is refused by sound alone; the notice to press the start button is
      // kept for states below 2.
      g_nGameState = 3;
      SaveGame(1);
      if (g_nLocalMode == 1) {
        NewGameBody next{};
        Send(TYPE_NEWGAME, next);
      }
      break;
    }
    case TYPE_GAMEEND: {
      GameEndBody end{};
      if (!ReadBody(body, length, end)) break;
      SaveGame(1);
      if (g_nLocalMode == 1) {
        NewGameBody next{};
        Send(TYPE_NEWGAME, next);
      }
      break;
    }
    case TYPE_TIMEOUT: {
      TimeoutBody timeout{};
      if (!ReadBody(body, length, timeout)) break;
      // The state changes before the box opens, because the box runs its own message loop and
      // other game messages can be handled while it is up. They must already find the game over.
      g_nGameState = 3;
      if (COneOfAKind once("timeout"); once) {
        CWndGuard alive(this);
        AfxMessageBox("超时判输");
        if (!alive) break;  // the window went while the box was up
      }
      SaveGame(1);
      break;
    }
    case TYPE_RESULT: {
      ResultBody result{};
      if (!ReadBody(body, length, result)) break;
      g_bShowTerritory = 0;
      // The dialog is modeless and outlives this handler, so it is made on the heap and the state
      // is set without waiting for the player to close it.
      auto* dialog = new CDialogResult(result, nullptr);
      dialog->ShowModeless(nullptr);
      g_nGameState = 3;
      break;
    }
    case TYPE_RECOVERWAIT: {
      // Recovery state 2 makes MayPlayNow false, so the player cannot move into a half-restored
      // position. TYPE_RECOVEREND sets it to 1 and also lifts the busy lock.
      g_nRecoverState = 2;
      ReadyBody ready{};
      ready.m_nSeat = mySeat;
      ready.m_nReady = 1;
      Send(TYPE_READY, ready);
      if (g_nLocalMode == 1) {
        GameBeginBody begin{};
        begin.m_nTurnSeat = 0;
        Send(TYPE_GAMEBEGIN, begin);
      }
      break;
    }
    case TYPE_RECOVERREADY:
      g_nRecoverState = 2;
      break;
    case TYPE_RECOVERPLAY:
      HandleRecoverPlay(body, length);
      break;
    case TYPE_RECOVEREND:
      m_bBusy = false;
      g_nRecoverState = 1;
      break;
    case TYPE_COUNTREQUEST: {
      CountRequestBody request{};
      if (!ReadBody(body, length, request)) break;
      if (g_nLocalMode == 1) {
        CountAgreeBody agree{};
        // The agreement is given in the name of seat 1, the absent opponent. Without a diagram the
        // round falls back to 1.
        agree.m_nSeat = 1;
        CBaseDiagram* diagram = GetDiagram();
        agree.m_nRound = diagram ? diagram->GetRound() : 1;
        agree.m_nAgree = 1;
        Send(TYPE_COUNTAGREE, agree);
      } else if (request.m_nSeat == mySeat) {
        g_bCounting = 1;
      }
      break;
    }
    case TYPE_COUNTAGREE: {
      CountAgreeBody agree{};
      if (!ReadBody(body, length, agree)) break;
      // The territory shows on both sides, so this comes before the test for the own seat.
      // Example: seat 0 asks and has g_bCounting 1, which blocks its clicks. If seat 1 agrees, it
      // stays 1; if seat 1 refuses, seat 0 goes back to 0 and gets the notice.
      if (agree.m_nAgree == 1) g_bShowTerritory = 1;
      if (agree.m_nSeat == mySeat) break;
      if (agree.m_nAgree == 1) {
        g_bCounting = 1;
      } else {
        g_bCounting = 0;
        auto* notice = new CDialogTest;
        notice->SetPrompt("对方不同意点目，请继续下棋");
        notice->Create(CDialogTest::IDD, nullptr);
        notice->ShowWindow(SW_SHOW);
      }
      break;
    }
    case TYPE_RECOVERMOVES:
      HandleRecoverMoves(body, length);
      break;
    default:
      break;
  }
}

// Handles live moves and replayed ones alike. The move coming back releases the lock that
// SendMoveFromSelection set, and the kind decides on marks and turn.
void CBaseBoard::HandleMove(const BYTE* body, DWORD length) {
  MoveRecord record{};
  if (!ReadBody(body, length, record)) return;
  m_bBusy = false;
  // Counted before the test below: with a replay count of 40 and a counter that started at 0,
  // moves 1 to 40 are silent and the 41st sounds.
  ++m_nMoveCounter;
  // Moves fed back during a replay are silent.
  if (m_nMoveCounter > g_nReplayMoveCount) PlaySound(IDR_WAVE_MOVE);

  CPlayerManager* players = GetPlayerManager();
  // Advances the round once for each pair of moves. At a table the own colour does it: with own
  // order 0, a move of colour 0 counts and the reply of colour 1 does not. In local mode it is the
  // other colour. It runs after ApplyMoveMessage, so the move is applied while the diagram is
  // still in the old round.
  auto roundRule = [&] {
    CBaseDiagram* diagram = GetDiagram();
    if (!diagram) return;
    const bool own = record.m_nColor == players->GetMyOrder();
    if (g_nLocalMode == 1 ? !own : own) diagram->NextRound();
  };
  switch (record.m_nKind) {
    case 1:
      players->AdvanceTurn(true);
      ApplyMoveMessage(record);
      roundRule();
      break;
    // Both kinds mark their two points, but only kind 2 passes the turn on; after kind 3 the same
    // seat stays on turn. For a one-click move both marks are the same point, as the sender sets
    // from and to alike.
    case 2:
    case 3:
      m_SelectionMarks.clear();
      m_LastMoveMarks = {record.m_nFrom, record.m_nTo};
      ApplyMoveMessage(record);
      m_bBusy = false;
      roundRule();
      if (record.m_nKind == 2) players->AdvanceTurn(true);
      break;
    default:
      break;
  }
  Repaint();
}

void CBaseBoard::ApplyMoveMessage(const MoveRecord& received) {
  // The rule and the diagram get a pointer to this copy, so the caller's record stays as received;
  // HandleMove still reads its colour afterwards.
  MoveRecord record = received;
  CBasePoint from;
  from.SetCode(record.m_nFrom);
  CBaseDiagram* diagram = GetDiagram();
  if (!IsValidPoint(from)) {
    // A pass is not stored, but it was a half-move: an undo must count it.
    if (diagram) diagram->NoteUnstoredHalfMove(record.m_nRound, record.m_nColor);
    return;
  }
  CBaseRuleFactory* factory = GetRuleFactory();
  if (!diagram || !factory) return;
  std::unique_ptr<CBaseRule> rule = factory->CreateRule(from, diagram);
  // The rule is asked before the move is applied, so it judges the move against the position it
  // was played in. The result is sent only once the diagram has the move.
  const bool winning = rule && rule->IsWinningMoveRecord(&record, this);
  diagram->ApplyMoveRecord(&record, this);
  if (winning) {
    PersonRecord* winner = GetPlayerManager()->FindByOrder(record.m_nColor);
    // The winner's seat is looked up by the colour that moved; -1 goes out when nobody has that
    // order.
    SendResign(1, winner ? winner->seatno : -1);
  }
  Repaint();
}

// Keeps the offered game for HandleResumeAnswer. The sender's own copy skips the question but is
// stored too, because both sides rebuild the position from g_pResumeRecord when the answer comes.
void CBaseBoard::HandleResumeRequest(const BYTE* body, DWORD length) {
  ResumeRequestBody head{};
  if (!ReadBody(body, length, head)) return;
  CPlayerManager* players = GetPlayerManager();
  const SHORT mySeat = players->GetMySeat();
  if (head.m_nField0 != mySeat) {
    CString prompt;
    prompt.Format("%s[%d][me:%d]请求续盘，你同意么？",
                  static_cast<const char*>(NicknameAtSeat(head.m_nField0)), head.m_nField0, mySeat);
    auto* dialog = new CDialogResumeAnswer(nullptr);
    dialog->SetRequestMode(0);
    dialog->SetPrompt(prompt);
    ShowModelessOnce("resume request", dialog);
  }

  auto record = std::make_unique<GameRecord>();
  record->TakeResumeHead(head);

  // The count is the sender's word; only the moves the body really holds are taken.
  const DWORD held = (length - ResumeRequestBody::Size()) / MoveRecord::Size();
  const SHORT claimed = head.m_nWords[14];
  // The smaller number wins: 45 claimed with 30 in the body gives 30, and a negative claim gives
  // 0.
  const SHORT count =
      static_cast<SHORT>(std::min<DWORD>(claimed < 0 ? 0 : static_cast<DWORD>(claimed), held));
  g_nReplayMoveCount = count;
  const BYTE* moves = body + ResumeRequestBody::Size();
  for (SHORT i = 0; i < count; ++i) {
    MoveRecord move{};
    ReadBody(moves + i * MoveRecord::Size(), MoveRecord::Size(), move);
    record->m_Moves.push_back(move);
  }
  // Keeps the count equal to the moves actually stored; HandleResumeAnswer takes its number of
  // silent moves from it.
  record->m_nMoveCount = count;

  // The global owns the record. The new one is complete before the old one is deleted, so a
  // failure while building it leaves the earlier offer in place.
  delete g_pResumeRecord;
  g_pResumeRecord = record.release();
}

// Turns the stored offer into the running game: players first, then rules and clock, then the
// empty board with its handicap stones, and last the moves.
void CBaseBoard::HandleResumeAnswer(const BYTE* body, DWORD length) {
  ResumeAnswerBody answer{};
  if (!ReadBody(body, length, answer)) return;
  CPlayerManager* players = GetPlayerManager();
  const SHORT mySeat = players->GetMySeat();
  if (!answer.m_nAgree) {
    if (answer.m_nSeat != mySeat) ShowNoticeOnce("别人不同意你的续盘请求！");
    return;
  }
  GameRecord* record = g_pResumeRecord;
  if (!record) return;

  g_bResumedGame = 1;
  // The record has undo counts for seats 0 and 1 only; any other seat starts from 0.
  g_nUndoCount = (mySeat == 0 || mySeat == 1) ? record->m_nUndoCount[mySeat] : 0;
  g_nStartOrder = record->m_nStartOrder;
  // The record has room for two seats, whatever count it carries.
  const int seats = std::clamp<int>(record->m_nSeatCount, 0, 2);
  for (int i = 0; i < seats; ++i) {
    // Players are matched by user id, not by seat, so the two may sit the other way round than in
    // the adjourned game.
    const DWORD id = static_cast<DWORD>(record->m_nUserId[i]);
    if (!players->HasPerson(id)) {
      AfxMessageBox("用户不正确，续盘失败！");
      return;
    }
    players->SetOrderById(id, record->m_nOrder[i]);
  }
  // The opening seat is found through the order just given out, since the record's first order
  // says who begins but not where that player sits now.
  PersonRecord* first = players->FindByOrder(record->m_nFirstOrder);
  if (!first) {
    AfxMessageBox("续盘失败");
    return;
  }
  players->SetFirstSeat(first->seatno);
  players->SetTurnSeat(first->seatno);
  players->AssignOrders(record->m_nFirstOrder);

  g_nGameState = 2;
  g_nReplayMoveCount = record->m_nMoveCount;
  CPlayerTimeControl* clock = GetPlayerTimeControl();
  clock->m_nBasicTime = record->m_nBasicTime;
  clock->m_nSpareSetting = record->m_nSpareSetting;
  clock->m_nPeriodLength = record->m_nPeriodLength;
  clock->m_nPeriodCount = record->m_nPeriodCount;
  g_nMaxUndoTimes = record->m_nUndoLimit;
  g_fKomi = record->m_nKomi;
  g_nHandicap = record->m_nHandicap;
  // The replay needs the starting position: an empty diagram, then the handicap stones, and only
  // then the first move.
  if (CBaseDiagram* diagram = GetDiagram()) diagram->Reset();
  PlaceHandicapStones();

  ILinkHost* frame = GetLinkHost();
  if (!frame) return;
  for (const MoveRecord& stored : record->m_Moves) {
    // Swaps a copy, so the stored record keeps its host byte order. The moves go out as ordinary
    // TYPE_MOVE messages in their stored order, and HandleMove then does turn, round and marks as
    // in live play.
    MoveRecord move = stored;
    BYTE bytes[20];
    move.Read();  // the swap is the same in both directions
    std::memcpy(bytes, &move, sizeof bytes);
    PostMove(frame, bytes);
  }
}

// Restores the settings and the turn of a game in progress before its moves arrive. The busy lock
// is cleared here, but recovery state 2 still keeps the player from moving until TYPE_RECOVEREND.
void CBaseBoard::HandleRecoverPlay(const BYTE* body, DWORD length) {
  RecoverPlayBody play{};
  if (!ReadBody(body, length, play)) return;
  g_nRecoverState = 2;
  g_nMaxUndoSteps = play.m_nMaxUndoSteps;
  g_nMaxUndoTimes = play.m_nMaxUndoTimes;
  g_nGameState = 2;
  CPlayerManager* players = GetPlayerManager();
  players->SetFirstSeat(play.m_nFirstSeat);
  players->AssignOrders(g_nStartOrder);
  players->SetTurnSeat(play.m_nFirstSeat);
  CPlayerTimeControl* clock = GetPlayerTimeControl();
  clock->m_nBasicTime = play.m_nTotalTime;
  clock->m_nSpareSetting = play.m_nSpare;
  clock->m_nPeriodLength = play.m_nPeriodTime;
  clock->m_nPeriodCount = play.m_nPeriods;
  // Lets HandleMove keep quiet for the moves fed back next.
  g_nReplayMoveCount = play.m_nMoveCount;
  m_bBusy = false;
  ClearHoverState();
}

void CBaseBoard::HandleRecoverMoves(const BYTE* body, DWORD length) {
  // The body is a bare row of 20-byte records with no head. The division drops an incomplete tail:
  // 65 bytes give 3 moves and 5 bytes are ignored.
  const DWORD n = length / MoveRecord::Size();
  if (n == 0 || !body) return;
  ILinkHost* frame = GetLinkHost();
  if (!frame) return;
  for (DWORD i = 0; i < n; ++i) {
    // These bytes are still in network order as they came in, so they are passed on without the
    // swap that the resume needs.
    PostMove(frame, body + i * MoveRecord::Size());
    Repaint();
  }
}
