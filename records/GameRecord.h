// The in-memory record of a finished, interrupted or adjourned game, and its `.gor` file form: one
// archive stream, little-endian, with no header. Fields in file order (sizes in bytes):
//
//    size field
//       8 version, a double, 1.0 (00 00 00 00 00 00 F0 3F)
//     var name of stored seat 0 (archive string)
//     var name of stored seat 1
//       2 komi as an integer       2 handicap      2 undo limit      2 my seat
//       4 save tick                2 seat count N (0 to 2)
//   N × 6 per stored seat: user id (4), order (2)
//       2 start order    2 first order    2 turn order    2 undo count of seat 0    2 of seat 1
//       2 spare time setting    2 basic time (s)    2 period count    2 period length (s)
//       2 move count M (0 or more)
//  M × 18 per move: kind, colour, piece kind (2 each), from, to (4 each), round, seconds (2 each)
//
// The move in the file is the 20-byte MoveRecord without its padding, with the round before the
// seconds used.
#pragma once

#include <vector>

#include "model/MoveRecord.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CArchive;
struct ResumeRequestBody;

// Bytes of one move in a record file.
constexpr int kRecordMoveBytes = 2 + 2 + 2 + 4 + 4 + 2 + 2;
static_assert(kRecordMoveBytes == 18);
// The only record version there is.
constexpr double kRecordVersion = 1.0;
// The record has room for two seats.
constexpr SHORT kRecordSeats = 2;
// Longest text a record or the index may hold; longer ones mark a damaged file.
constexpr DWORD kMaxRecordText = 4096;

struct GameRecord {
  SHORT m_nMySeat = 0;      // seat of the local user when the record was made
  DWORD m_dwSaveTick = 0;   // tick count when the record was made
  SHORT m_nSeatCount = 0;   // seats stored (2 for Go)
  LONG m_nUserId[2] = {};   // user ids of stored seats 0 and 1
  SHORT m_nOrder[2] = {};   // orders (colours) of stored seats 0 and 1
  CString m_strName[2];     // nicknames of stored seats 0 and 1
  double m_dVersion = kRecordVersion;
  SHORT m_nStartOrder = 0;
  SHORT m_nFirstOrder = 0;  // order of the player at the first seat
  SHORT m_nTurnOrder = 0;   // order of the player at the seat to move
  SHORT m_nSpareSetting = 0;
  SHORT m_nBasicTime = 0;  // seconds
  SHORT m_nPeriodCount = 0;
  SHORT m_nPeriodLength = 0;   // seconds
  SHORT m_nUndoCount[2] = {};  // undo requests used, by absolute seat number
  SHORT m_nHandicap = 0;
  SHORT m_nKomi = 0;       // komi truncated toward zero
  SHORT m_nUndoLimit = 0;  // g_nMaxUndoSteps when saved
  SHORT m_nMoveCount = 0;
  std::vector<MoveRecord> m_Moves;

  // Stores or loads the file form, by the archive's direction. Loading throws CArchiveException
  // for a damaged file: one that ends early, a seat count outside 0 to 2, a negative move count or
  // a text longer than kMaxRecordText. The record may be half filled then.
  void Serialize(CArchive& ar);

  // The head of a resume request made from this record, with `requesterSeat` as its first field.
  ResumeRequestBody MakeResumeHead(SHORT requesterSeat) const;
  // Takes the fields the head carries (the requester's seat becomes my seat); names and moves are
  // not carried.
  void TakeResumeHead(const ResumeRequestBody& head);
  // Writes the moves to `buffer` (room for 20 bytes each) as MoveRecords in network order;
  // returns the number of bytes.
  DWORD PackMoves(BYTE* buffer) const;
  // The body of a resume request (TYPE_RESUMEREQUEST): the head in network order, then the moves.
  std::vector<BYTE> MakeResumeRequestBody(SHORT requesterSeat) const;
};

// The game that an agreed resume restores; owned through this pointer.
extern GameRecord* g_pResumeRecord;
