// The button board's part of every game message: which commands the local player may give now,
// the game settings that arrive (clock limits, undo limits, handicap), the answer dialogs of the
// time-limit and seal negotiations, and the client side of counting.
#include "dialogs/DialogSupport.h"
#include "model/GlobalState.h"
#include "model/GoDiagram.h"
#include "model/Registries.h"
#include "platform/base/Debug.h"
#include "table/PlayerManager.h"
#include "window/BaseBoard.h"
#include "window/BoardRegistry.h"
#include "window/BoardSupport.h"
#include "window/ButtonBoard.h"
#include "window/ButtonBoardDialogs.h"
#include "window/Counting.h"
#include "window/PlayerTimeControl.h"
#include "wire/GameBodies.h"
#include "wire/MessageTypes.h"

using board_detail::ReadBody;
using board_detail::Send;

namespace {

// Writes only the four settings of the shared clock; nothing here starts, stops or rewinds it.
void SetClock(int basic, SHORT spare, int period, SHORT periods) {
  CPlayerTimeControl* clock = GetPlayerTimeControl();
  clock->m_nBasicTime = basic;
  clock->m_nSpareSetting = spare;
  clock->m_nPeriodLength = period;
  clock->m_nPeriodCount = periods;
}

void RepaintGoBoard() {
  if (CBaseBoard* board = GetBoard(); board && board->GetSafeHwnd()) board->Invalidate(TRUE);
}

// Judges the game's position and repaints the board; the counts when there is a Go position.
CountFigures JudgeAndCount() {
  CountFigures figures;
  if (CGoDiagram* position = GetGoDiagram()) {
    // CountPosition reads the owner map, so the judging has to come first. Without a Go position
    // both figures stay 0.
    position->JudgeTerritory();
    figures = CountPosition(*position);
  }
  RepaintGoBoard();
  return figures;
}

// The game's position back to empty, ready for a replayed or a new game.
void ResetPosition() {
  if (CBaseDiagram* diagram = GetDiagram()) {
    diagram->Reset();
    diagram->SetState(-1);
  }
}

// Ends a counted game in local mode, where there is no second player whose confirmation could
// settle it.
void SendLocalResign() {
  ResignBody resign;
  resign.m_nField0 = 0;
  resign.m_nDecided = -1;
  resign.m_nSeat = 0;
  Send(TYPE_RESIGN, resign);
}

}  // namespace

// Acts on the message type. Each case that needs the body reads it into a typed struct first, and
// a body that ReadBody refuses leaves buttons, settings and position as they were. The own seat is
// looked up once at the top, because many messages must act differently on the client that caused
// them.
void CButtonBoard::HandleGameMessage(const MessageHeader* header, const BYTE* body) {
  if (!header) return;
  CPlayerManager* players = GetPlayerManager();
  const SHORT mySeat = players->GetMySeat();
  const bool local = g_nLocalMode == 1;
  const DWORD length = header->m_nLength;
  switch (header->m_nType) {
    case TYPE_NEWGAME:
      EnableOnly({IDC_BTN_PACE});
      ClearSeatFlags();
      Repaint(TRUE);
      break;
    case TYPE_READY: {
      ReadyBody ready;
      if (!ReadBody(body, length, ready)) break;
      // Local mode does not wait for a second seat, so the buttons come on with the first ready
      // message.
      if (local) {
        EnableSome({IDC_BTN_TIME, IDC_BTN_EXCHANGE, IDC_BTN_LOAD, IDC_BTN_AGREE});
        break;
      }
      SetSeatFlag(ready.m_nSeat);
      if (ready.m_nSeat == mySeat) g_nGameState = 1;
      // The flags gather one message from each seat. Ready from seat 0 gives {1, 0} and opens
      // nothing; ready from seat 1 makes it {1, 1} and the buttons come on. They are cleared at
      // once because TYPE_START gathers its two messages in the same flags, and a leftover would
      // let one start count for both.
      if (BothSeatsFlagged()) {
        EnableSome({IDC_BTN_TIME, IDC_BTN_EXCHANGE, IDC_BTN_LOAD, IDC_BTN_AGREE});
        ClearSeatFlags();
      }
      Repaint(FALSE);
      break;
    }
    case TYPE_GAMEINFO: {
      GameInfoBody info;
      if (!ReadBody(body, length, info)) break;
      // Must be stored before PlaceHandicapStones, which works out the komi and the stones from
      // it.
      g_nHandicap = info.m_nHandicap;
      PlaceHandicapStones();
      g_nMaxUndoSteps = info.m_nMaxUndoSteps;
      g_nMaxUndoTimes = info.m_nMaxUndoTimes;
      players->SetFirstSeat(info.m_nFirstSeat);
      players->SetTurnSeat(info.m_nFirstSeat);
      players->AssignOrders(g_nStartOrder);
      SetClock(info.m_nTotalTime, info.m_nSpare, info.m_nPeriodTime, info.m_nPeriods);
      break;
    }
    case TYPE_TIMEREQUEST: {
      TimeRequestBody request;
      if (!ReadBody(body, length, request) || g_nMyStatus == 5) break;
      // In local mode nobody has to agree, so the proposed limits take effect straight away.
      if (local) {
        SetClock(request.m_nTotalTime, request.m_nSpare, request.m_nPeriodTime, request.m_nPeriods);
        g_nMaxUndoTimes = request.m_nUndoLimit;
        g_nHandicap = request.m_nHandicap;
        PlaceHandicapStones();
      } else if (request.m_nSeat != mySeat) {
        // A request with the own seat in it is passed over, so the proposer is not asked to answer
        // itself.
        button_dialogs::OpenTimeAnswer(request);
      }
      break;
    }
    case TYPE_TIMEANSWER: {
      TimeAnswerBody answer;
      if (!ReadBody(body, length, answer)) break;
      // On agreement the values are taken from the answer and not from the earlier request, so
      // every client that reads this message sets the same limits.
      if (answer.m_nAgree != 0) {
        SetClock(answer.m_nTotalTime, answer.m_nSpare, answer.m_nPeriodTime, answer.m_nPeriods);
        g_nMaxUndoTimes = answer.m_nUndoLimit;
        g_nHandicap = answer.m_nHandicap;
        // Komi follows from the handicap; the negotiated komi is not applied, as the peers expect.
        PlaceHandicapStones();
      } else if (answer.m_nSeat != mySeat) {
        button_dialogs::ShowInformation("对方不同意你提议的时间");
      }
      break;
    }
    case TYPE_RESUMEANSWER: {
      ResumeAnswerBody answer;
      if (!ReadBody(body, length, answer)) break;
      // An accepted resume goes straight into play, with the same buttons as after a start by both
      // seats. Flags left from the ready phase would spoil the next gathering and are dropped.
      if (answer.m_nAgree == 1) {
        EnableOnly({IDC_BTN_PACE, IDC_BTN_SAVE, IDC_BTN_MANUAL});
        ClearSeatFlags();
        Repaint(TRUE);
        Repaint(FALSE);
      } else {
        EnableSome({IDC_BTN_TIME, IDC_BTN_EXCHANGE, IDC_BTN_LOAD});
        Repaint(FALSE);
      }
      break;
    }
    case TYPE_START: {
      StartBody start;
      if (!ReadBody(body, length, start)) break;
      SetSeatFlag(start.m_nSeat);
      // The own start has gone through, so its button goes off while the other seat is still
      // awaited.
      if (start.m_nSeat == mySeat && start.m_nStart != 0) EnableButton(IDC_BTN_AGREE, 0);
      if (local) EnableOnly({IDC_BTN_PACE, IDC_BTN_SAVE, IDC_BTN_MANUAL});
      if (BothSeatsFlagged()) {
        EnableOnly({IDC_BTN_PACE, IDC_BTN_SAVE, IDC_BTN_MANUAL});
        ClearSeatFlags();
      }
      Repaint(FALSE);
      break;
    }
    case TYPE_GAMEBEGIN:
      // A resumed game already has its moves on the position; the reset below would wipe them and
      // leave only the handicap stones.
      if (g_bResumedGame) break;
      if (CBaseDiagram* diagram = GetDiagram()) diagram->Reset();
      PlaceHandicapStones();
      EnableButton(IDC_BTN_MANUAL, 1);
      Repaint(FALSE);
      break;
    case TYPE_MOVE:
      HandleMoveButtons(body, length);
      break;
    case TYPE_SEALREQUEST: {
      SealRequestBody request;
      if (!ReadBody(body, length, request) || request.m_nSeat == mySeat) break;
      button_dialogs::OpenSealAnswer(request.m_nQuit == 1 ? "对方请求封盘并退出游戏，你同意么？"
                                                          : "对方请求封盘进入下一局，你同意么？");
      break;
    }
    case TYPE_SEALANSWER: {
      SealAnswerBody answer;
      if (!ReadBody(body, length, answer)) break;
      if (local) {
        // In local mode the answer's content does not matter: the table goes back to the buttons
        // for setting up a game.
        EnableOnly({IDC_BTN_TIME, IDC_BTN_EXCHANGE, IDC_BTN_LOAD, IDC_BTN_AGREE});
        Repaint(FALSE);
      } else if (answer.m_nAgree == 0) {
        if (answer.m_nSeat != mySeat) button_dialogs::ShowInformation("对方不同意你的续盘退出请求！");
      } else if (answer.m_nAgree == 1) {
        // The sealed game is over, so the flags start from zero for the next pair of ready
        // messages. Values of m_nAgree other than 0 and 1 change nothing.
        EnableOnly({IDC_BTN_PACE});
        Repaint(FALSE);
        ClearSeatFlags();
      }
      break;
    }
    case TYPE_RECOVERWAIT:
      ClearSeatFlags();
      break;
    case TYPE_RECOVERREADY: {
      RecoverReadyBody ready;
      if (!ReadBody(body, length, ready)) break;
      ClearSeatFlags();
      EnableSome({IDC_BTN_TIME, IDC_BTN_EXCHANGE, IDC_BTN_LOAD, IDC_BTN_AGREE});
      Repaint(FALSE);
      g_nMaxUndoSteps = ready.m_nMaxUndoSteps;
      g_nMaxUndoTimes = ready.m_nMaxUndoTimes;
      players->SetFirstSeat(ready.m_nFirstSeat);
      players->AssignOrders(g_nStartOrder);
      players->SetTurnSeat(ready.m_nFirstSeat);
      SetClock(ready.m_nTotalTime, ready.m_nSpare, ready.m_nPeriodTime, ready.m_nPeriods);
      g_nHandicap = ready.m_nHandicap;
      // The position has to be emptied before the handicap stones are laid; in the other order the
      // reset would take them off again.
      ResetPosition();
      RepaintGoBoard();
      PlaceHandicapStones();
      break;
    }
    case TYPE_RECOVERPLAY: {
      RecoverPlayBody play;
      if (!ReadBody(body, length, play)) break;
      EnableOnly({IDC_BTN_PACE, IDC_BTN_SAVE, IDC_BTN_MANUAL});
      Repaint(FALSE);
      g_nMaxUndoTimes = play.m_nMaxUndoTimes;
      g_nHandicap = play.m_nHandicap;
      // The moves that follow are replayed onto an empty position, so that it equals the server's.
      ResetPosition();
      PlaceHandicapStones();
      RepaintGoBoard();
      break;
    }
    case TYPE_COUNTREQUEST: {
      CountRequestBody request;
      if (!ReadBody(body, length, request)) break;
      // Goes off on both sides, the asking one included, before the question opens, so that no
      // second request is made from here while the first is pending.
      EnableButton(IDC_BTN_COUNT, 0);
      if (request.m_nSeat == mySeat) break;
      // This call blocks until the player decides. Seat and round are read only afterwards, so the
      // answer carries the round that is current at that moment.
      const bool agree = button_dialogs::AskVerify("对方要求点目，如果同意请点击‘确定’按钮！", 0);
      CountAgreeBody answer;
      answer.m_nSeat = MySeat();
      answer.m_nRound = CurrentRound();
      answer.m_nAgree = agree ? 1 : 0;
      Send(TYPE_COUNTAGREE, answer);
      break;
    }
    case TYPE_COUNTAGREE:
      HandleCountAgree(body, length);
      break;
    case TYPE_COUNTRESULT: {
      CountResultBody result;
      if (!ReadBody(body, length, result)) break;
      if (local) {
        SendLocalResign();
        break;
      }
      // The owner marks of the automatic judgement are removed before the other player's manual
      // count is shown.
      if (CGoDiagram* position = GetGoDiagram()) position->ClearOwners();
      if (result.m_nHeader[0] == mySeat) break;
      button_dialogs::OpenCountAnswer(result);
      break;
    }
    case TYPE_COUNTCONFIRM: {
      CountConfirmBody confirm;
      if (!ReadBody(body, length, confirm)) break;
      // The counting display ends with either answer; only a refusal by the other seat brings up a
      // notice as well.
      g_bShowTerritory = 0;
      g_bCounting = 0;
      if (confirm.m_nSeat != mySeat && confirm.m_nAgree == 0) {
        button_dialogs::ShowTimedNotice("对方不同意点目结果,请继续下棋!");
      }
      RepaintGoBoard();
      break;
    }
    case TYPE_COUNTANSWER:
      HandleCountAnswer(body, length);
      break;
    case TYPE_JOINRESULT: {
      // Reads the 16-bit field at offset 2 straight from the network-order bytes, high byte first:
      // 00 01 gives 1. The length check covers both bytes.
      if (body && length >= 4 && (body[2] << 8 | body[3]) == 1) Repaint(FALSE);
      break;
    }
    default:
      break;
  }
}

// Sets the command buttons after a move, by whose turn it now is and how far the game has gone.
void CButtonBoard::HandleMoveButtons(const BYTE* body, DWORD length) {
  MoveRecord move;
  if (!ReadBody(body, length, move)) return;
  // One client plays for both sides here, so neither turn nor round restricts the commands.
  if (g_nLocalMode == 1) {
    EnableOnly({IDC_BTN_BACK, IDC_BTN_PEACE, IDC_BTN_PACE, IDC_BTN_SAVE, IDC_BTN_DEFEATED, IDC_BTN_COUNT,
                IDC_BTN_MANUAL});
    Repaint(TRUE);
    return;
  }
  CPlayerManager* players = GetPlayerManager();
  const PersonRecord* mover = players->FindByOrder(move.m_nColor);
  if (!mover) {
    DebugPrintf("!!!!!!!!!!!!!!!!!!!!mvPer==NULL movemessage.m_nPieceColor=%d\n", move.m_nColor);
    return;
  }
  const SHORT round = move.m_nRound;
  // The turn passes to the seat after the mover's. If that is the own seat, this player may give
  // commands; otherwise counting, undo and draw go off until the reply.
  if (players->NextSeat(mover->seatno, true) == players->GetMySeat()) {
    // Undo and draw need a few moves on the board: round 3 does not switch them on, round 4 does.
    if (round > 3) EnableSome({IDC_BTN_BACK, IDC_BTN_PEACE});
    EnableSome({IDC_BTN_PACE, IDC_BTN_COUNT});
  } else {
    for (int id : {IDC_BTN_COUNT, IDC_BTN_BACK, IDC_BTN_PEACE}) EnableButton(id, 0);
  }
  // Resigning depends on the round alone and not on the turn: off at round 5, on from round 6.
  EnableButton(IDC_BTN_DEFEATED, round > 5 ? 1 : 0);
  EnableButton(IDC_BTN_MANUAL, 1);
  Repaint(FALSE);
}

void CButtonBoard::HandleCountAgree(const BYTE* body, DWORD length) {
  CountAgreeBody agree;
  if (!ReadBody(body, length, agree)) return;
  // The client that gave the answer only judges and repaints; the dialog with the figures belongs
  // to the one that asked. Local mode is let through because the same client is both.
  if (agree.m_nSeat == GetPlayerManager()->GetMySeat() && g_nLocalMode != 1) {
    JudgeAndCount();
    return;
  }
  if (agree.m_nAgree != 1) return;
  const CountFigures figures = JudgeAndCount();
  // Black's figure goes over with komi still in it, since the dialog takes it off itself.
  button_dialogs::OpenAutoCount(figures.black, figures.white);
}

void CButtonBoard::HandleCountAnswer(const BYTE* body, DWORD length) {
  CountAnswerBody answer;
  if (!ReadBody(body, length, answer)) return;
  CPlayerManager* players = GetPlayerManager();
  const SHORT mySeat = players->GetMySeat();
  if (answer.m_nSeat < 0) {
    // The count is settled: the winner's client resigns the game to itself.
    const CountFigures figures = JudgeAndCount();
    // The comparison is strict. With black 40, white 36 and a komi of 3.5, 36.5 beats 36 and the
    // winner is 0; with a komi of 4 the sides are equal and the result is 1.
    const int winner = figures.black - g_fKomi > figures.white ? 0 : 1;
    // Only the client whose order matches the winner sends, which keeps both clients from
    // reporting the same result.
    if (winner == players->GetMyOrder()) board_detail::SendResign(1, mySeat);
    return;
  }
  // A refused count switches the counting display off on both sides, but the notice appears only
  // for the player who did not refuse.
  if (answer.m_nAgree == 0) {
    g_bShowTerritory = 0;
    g_bCounting = 0;
    if (g_nLocalMode != 1 && answer.m_nSeat != mySeat) button_dialogs::ShowTimedNotice("对方取消了点目,继续下棋!");
    return;
  }
  if (g_nLocalMode == 1) {
    g_bShowTerritory = 0;
    g_bCounting = 0;
    SendLocalResign();
    return;
  }
  if (answer.m_nSeat == mySeat) return;
  // The figures in the question are counted afresh from this client's own position; the message's
  // own result is not used.
  const CountFigures figures = JudgeAndCount();
  CString prompt;
  prompt.Format("点目结果：黑方：%.1f，白方：%d", figures.black - g_fKomi, figures.white);
  // The question runs with a countdown of 30 seconds. Anything but OK goes out as a refusal, so
  // the other side gets a reply either way.
  const bool agreed = button_dialogs::AskVerify(prompt, 30);
  CountConfirmBody confirm;
  confirm.m_nSeat = GetPlayerManager()->GetMySeat();
  confirm.m_nRound = CurrentRound();
  confirm.m_nAgree = agreed ? 1 : 0;
  confirm.m_nAnsweredType = TYPE_COUNTANSWER;
  Send(TYPE_COUNTCONFIRM, confirm);
}
