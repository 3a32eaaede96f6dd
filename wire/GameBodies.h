// Bodies of the game messages (6xx). Each record's layout in memory is its wire layout; every field is
// big-endian on the wire and 16-bit fields are signed. Pad and unset fields go out as 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/MoveRecord.h"
#include "platform/base/WireBody.h"
#include "wire/MessageHeader.h"

using i16 = std::int16_t;
using i32 = std::int32_t;

// TYPE_NEWGAME 601: {not read, pad, not read}.
struct NewGameBody : WireBody<NewGameBody, 6> {
  i16 m_nField0 = 0;
  BYTE m_Pad[2] = {};
  i16 m_nField4 = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nField0), v(m_nField4);
  }
};

// TYPE_READY 602: {the sender's seat, 1}.
struct ReadyBody : WireBody<ReadyBody, 4> {
  i16 m_nSeat = 0;
  i16 m_nReady = 1;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nReady);
  }
};

// TYPE_GAMEINFO 606: the settings of the coming game, eleven 16-bit fields.
struct GameInfoBody : WireBody<GameInfoBody, 22> {
  i16 m_nField0 = 0;
  i16 m_nTotalTime = 0;     // clock: total seconds of basic time
  i16 m_nSpare = 0;         // clock: the spare setting
  i16 m_nPeriodTime = 0;    // clock: seconds of one countdown period
  i16 m_nPeriods = 0;       // clock: number of countdown periods
  i16 m_nHandicap = 0;      // handicap stones
  i16 m_nField12 = 0;       // not read
  i16 m_nField14 = 0;       // kept by the button board, used nowhere
  i16 m_nMaxUndoTimes = 0;  // most undo requests a player may make in the game
  i16 m_nMaxUndoSteps = 0;  // most moves one undo request may take back
  i16 m_nFirstSeat = 0;     // the seat that moves first; also the seat whose turn it is
  template <class V>
  void Fields(V&& v) {
    v(m_nField0), v(m_nTotalTime), v(m_nSpare), v(m_nPeriodTime), v(m_nPeriods), v(m_nHandicap),
        v(m_nField12), v(m_nField14), v(m_nMaxUndoTimes), v(m_nMaxUndoSteps), v(m_nFirstSeat);
  }
};

// TYPE_TIMEREQUEST 611: the time limits the sender proposes.
struct TimeRequestBody : WireBody<TimeRequestBody, 16> {
  i16 m_nSeat = 0;
  i16 m_nTotalTime = 0;
  i16 m_nSpare = 0;
  i16 m_nPeriodTime = 0;
  i16 m_nPeriods = 0;
  i16 m_nHandicap = 0;
  i16 m_nKomi4 = 0;  // komi x 4
  i16 m_nUndoLimit = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nTotalTime), v(m_nSpare), v(m_nPeriodTime), v(m_nPeriods), v(m_nHandicap), v(m_nKomi4),
        v(m_nUndoLimit);
  }
};

// TYPE_TIMEANSWER 612: the request's values with the answer after the seat.
struct TimeAnswerBody : WireBody<TimeAnswerBody, 18> {
  i16 m_nSeat = 0;
  i16 m_nAgree = 0;  // 1 yes, 0 no
  i16 m_nTotalTime = 0;
  i16 m_nSpare = 0;
  i16 m_nPeriodTime = 0;
  i16 m_nPeriods = 0;
  i16 m_nHandicap = 0;
  i16 m_nKomi4 = 0;
  i16 m_nUndoLimit = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nAgree), v(m_nTotalTime), v(m_nSpare), v(m_nPeriodTime), v(m_nPeriods), v(m_nHandicap),
        v(m_nKomi4), v(m_nUndoLimit);
  }
};

// TYPE_EXCHANGEREQUEST 616: {the sender's seat, the seat after it}.
struct ExchangeRequestBody : WireBody<ExchangeRequestBody, 4> {
  i16 m_nSeat = 0;
  i16 m_nNextSeat = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nNextSeat);
  }
};

// TYPE_EXCHANGEANSWER 617: {the sender's seat, agree, the seat after the side to move}.
struct ExchangeAnswerBody : WireBody<ExchangeAnswerBody, 6> {
  i16 m_nSeat = 0;
  i16 m_nAgree = 0;
  i16 m_nNextSeat = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nAgree), v(m_nNextSeat);
  }
};

// TYPE_RESUMEREQUEST 621: 52 bytes, then the game's moves as MoveRecords in network order.
struct ResumeRequestBody : WireBody<ResumeRequestBody, 52> {
  i16 m_nField0 = 0;
  BYTE m_Pad2[2] = {};
  i32 m_nField4 = 0;
  i16 m_nField8 = 0;
  BYTE m_Pad10[2] = {};
  i32 m_nField12 = 0;
  i32 m_nField16 = 0;
  i16 m_nWords[15] = {};  // offsets 20 to 48
  BYTE m_Pad50[2] = {};
  template <class V>
  void Fields(V&& v) {
    v(m_nField0), v(m_nField4), v(m_nField8), v(m_nField12), v(m_nField16), v(m_nWords);
  }
};

// TYPE_RESUMEANSWER 623: {seat, agree}; the requester sends {-1, 1}.
struct ResumeAnswerBody : WireBody<ResumeAnswerBody, 4> {
  i16 m_nSeat = 0;
  i16 m_nAgree = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nAgree);
  }
};

// TYPE_START 626: {the sender's seat, 1}.
struct StartBody : WireBody<StartBody, 4> {
  i16 m_nSeat = 0;
  i16 m_nStart = 1;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nStart);
  }
};

// TYPE_GAMEBEGIN 627: {the seat whose turn it is first, 0}.
struct GameBeginBody : WireBody<GameBeginBody, 4> {
  i16 m_nTurnSeat = 0;
  i16 m_nField2 = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nTurnSeat), v(m_nField2);
  }
};

// TYPE_UNDOREQUEST 636: {the sender's seat, request counter, moves to take back}.
struct UndoRequestBody : WireBody<UndoRequestBody, 6> {
  i16 m_nSeat = 0;
  i16 m_nCounter = 0;
  i16 m_nSteps = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nCounter), v(m_nSteps);
  }
};

// TYPE_UNDOANSWER 637: {the requester's seat, request counter, moves to take back, agree}.
struct UndoAnswerBody : WireBody<UndoAnswerBody, 8> {
  i16 m_nSeat = 0;
  i16 m_nCounter = 0;
  i16 m_nSteps = 0;
  i16 m_nAgree = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nCounter), v(m_nSteps), v(m_nAgree);
  }
};

// TYPE_DRAWREQUEST 641: {the sender's seat, round, 0}.
struct DrawRequestBody : WireBody<DrawRequestBody, 6> {
  i16 m_nSeat = 0;
  i16 m_nRound = 0;
  i16 m_nField4 = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nRound), v(m_nField4);
  }
};

// TYPE_DRAWANSWER 642: {the sender's seat, round, agree}.
struct DrawAnswerBody : WireBody<DrawAnswerBody, 6> {
  i16 m_nSeat = 0;
  i16 m_nRound = 0;
  i16 m_nAgree = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nRound), v(m_nAgree);
  }
};

// TYPE_SEALREQUEST 646: {the sender's seat, round, 1 when the requester also leaves}.
struct SealRequestBody : WireBody<SealRequestBody, 6> {
  i16 m_nSeat = 0;
  i16 m_nRound = 0;
  i16 m_nQuit = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nRound), v(m_nQuit);
  }
};

// TYPE_SEALANSWER 647: {the sender's seat, round, agree, the dialog's flag}.
struct SealAnswerBody : WireBody<SealAnswerBody, 8> {
  i16 m_nSeat = 0;
  i16 m_nRound = 0;
  i16 m_nAgree = 0;
  i16 m_nFlag = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nRound), v(m_nAgree), v(m_nFlag);
  }
};

// TYPE_RESIGN 651: {not read, decided (non-zero when the seat names one), a seat}.
struct ResignBody : WireBody<ResignBody, 6> {
  i16 m_nField0 = 0;
  i16 m_nDecided = 0;
  i16 m_nSeat = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nField0), v(m_nDecided), v(m_nSeat);
  }
};

// TYPE_GAMEEND 652: {the game's decided seat, not read}.
struct GameEndBody : WireBody<GameEndBody, 4> {
  i16 m_nSeat = 0;
  i16 m_nField2 = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nField2);
  }
};

// TYPE_TIMEOUT 653: {the seat whose time ran out, 1}.
struct TimeoutBody : WireBody<TimeoutBody, 4> {
  i16 m_nSeat = 0;
  i16 m_nField2 = 1;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nField2);
  }
};

// TYPE_RESULT 656: five pairs of 32-bit values, seat 0 first.
struct ResultBody : WireBody<ResultBody, 40> {
  i32 m_nValues[10] = {};
  template <class V>
  void Fields(V&& v) {
    v(m_nValues);
  }
};

// TYPE_RECOVERWAIT 661: read as a fixed 40-byte body that no receiver reads.
struct RecoverWaitBody : WireBody<RecoverWaitBody, 40> {
  i16 m_nField0 = 0;
  BYTE m_Pad2[2] = {};
  i32 m_nValues[8] = {};  // offsets 4 to 32
  i16 m_nField36 = 0;
  i16 m_nField38 = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nField0), v(m_nValues), v(m_nField36), v(m_nField38);
  }
};

// TYPE_RECOVERREADY 662: the table's game is set up but not started.
struct RecoverReadyBody : WireBody<RecoverReadyBody, 24> {
  i16 m_nField0 = 0;
  i16 m_nFirstSeat = 0;  // also the seat whose turn it is
  i16 m_nTotalTime = 0;
  i16 m_nSpare = 0;
  i16 m_nPeriodTime = 0;
  i16 m_nPeriods = 0;
  i16 m_nMaxUndoTimes = 0;
  i16 m_nMaxUndoSteps = 0;
  i16 m_nField16 = 0;
  i16 m_nField18 = 0;
  i16 m_nHandicap = 0;
  i16 m_nField22 = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nField0), v(m_nFirstSeat), v(m_nTotalTime), v(m_nSpare), v(m_nPeriodTime), v(m_nPeriods),
        v(m_nMaxUndoTimes), v(m_nMaxUndoSteps), v(m_nField16), v(m_nField18), v(m_nHandicap), v(m_nField22);
  }
};

// TYPE_RECOVERPLAY 663: a game in progress; its moves follow as TYPE_RECOVERMOVES.
struct RecoverPlayBody : WireBody<RecoverPlayBody, 34> {
  i16 m_nField0 = 0;
  i16 m_nFirstSeat = 0;  // also the seat whose turn it is
  i16 m_nField4 = 0;
  i16 m_nTotalTime = 0;
  i16 m_nSpare = 0;
  i16 m_nPeriodTime = 0;
  i16 m_nPeriods = 0;
  i16 m_nMaxUndoTimes = 0;
  i16 m_nMaxUndoSteps = 0;
  i16 m_nSeatValues[2] = {};  // one value per seat, kept for that seat's panel
  i16 m_nField22 = 0;
  i16 m_nField24 = 0;
  i16 m_nUsedTime = 0;   // seconds already used on the current move
  i16 m_nMoveCount = 0;  // MoveRecords that follow
  i16 m_nHandicap = 0;
  i16 m_nField32 = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nField0), v(m_nFirstSeat), v(m_nField4), v(m_nTotalTime), v(m_nSpare), v(m_nPeriodTime),
        v(m_nPeriods), v(m_nMaxUndoTimes), v(m_nMaxUndoSteps), v(m_nSeatValues), v(m_nField22), v(m_nField24),
        v(m_nUsedTime), v(m_nMoveCount), v(m_nHandicap), v(m_nField32);
  }
};
constexpr size_t RECOVERPLAY_MOVECOUNT_OFFSET = 28;

// TYPE_COUNTREQUEST 670: {the sender's seat, round, -1}.
struct CountRequestBody : WireBody<CountRequestBody, 6> {
  i16 m_nSeat = 0;
  i16 m_nRound = 0;
  i16 m_nField4 = -1;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nRound), v(m_nField4);
  }
};

// TYPE_COUNTAGREE 671: {the sender's seat, round, agree}.
struct CountAgreeBody : WireBody<CountAgreeBody, 6> {
  i16 m_nSeat = 0;
  i16 m_nRound = 0;
  i16 m_nAgree = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nRound), v(m_nAgree);
  }
};

// TYPE_COUNTRESULT 672: the manual count, one 32-bit and one 16-bit value per point of the board.
struct CountResultBody : WireBody<CountResultBody, 2180> {
  static constexpr int POINTS = 361;
  i16 m_nHeader[4] = {};
  i32 m_nPointValues[POINTS] = {};  // offset 8
  i16 m_nPointWords[POINTS] = {};   // offset 1452, same point order
  i16 m_nSummary1 = 0;              // offset 2174
  i16 m_nSummary2 = 0;              // offset 2176
  BYTE m_Pad[2] = {};
  template <class V>
  void Fields(V&& v) {
    v(m_nHeader), v(m_nPointValues), v(m_nPointWords), v(m_nSummary1), v(m_nSummary2);
  }
};

// TYPE_COUNTCONFIRM 673: {the sender's seat, round, agree, the type answered: 672 or 674}.
struct CountConfirmBody : WireBody<CountConfirmBody, 8> {
  i16 m_nSeat = 0;
  i16 m_nRound = 0;
  i16 m_nAgree = 0;
  i16 m_nAnsweredType = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nRound), v(m_nAgree), v(m_nAnsweredType);
  }
};

// TYPE_COUNTANSWER 674: {the sender's seat, round, has a winner, the winner's colour or -1, agree}.
struct CountAnswerBody : WireBody<CountAnswerBody, 10> {
  i16 m_nSeat = 0;
  i16 m_nRound = 0;
  i16 m_nHasWinner = 0;
  i16 m_nWinnerColor = -1;
  i16 m_nAgree = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nRound), v(m_nHasWinner), v(m_nWinnerColor), v(m_nAgree);
  }
};

static_assert(offsetof(ResumeRequestBody, m_nField4) == 4 && offsetof(ResumeRequestBody, m_nField12) == 12 &&
              offsetof(ResumeRequestBody, m_nWords) == 20 && offsetof(ResumeRequestBody, m_Pad50) == 50);
static_assert(offsetof(RecoverWaitBody, m_nValues) == 4 && offsetof(RecoverWaitBody, m_nField36) == 36);
static_assert(offsetof(RecoverPlayBody, m_nMoveCount) == RECOVERPLAY_MOVECOUNT_OFFSET);
static_assert(offsetof(CountResultBody, m_nPointValues) == 8 &&
              offsetof(CountResultBody, m_nPointWords) == 1452 &&
              offsetof(CountResultBody, m_nSummary1) == 2174 &&
              offsetof(CountResultBody, m_nSummary2) == 2176);
