// The in-memory record of a finished, interrupted or adjourned game. The record file form (the
// archive serialisation and the packing of its moves for a resume request) comes with the record
// files; this is the record as the board fills and reads it.
#pragma once

#include <vector>

#include "model/MoveRecord.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct GameRecord {
  SHORT m_nMySeat = 0;      // seat of the local user when the record was made
  DWORD m_dwSaveTick = 0;   // tick count when the record was made
  SHORT m_nSeatCount = 0;   // seats stored (2 for Go)
  LONG m_nUserId[2] = {};   // user ids of stored seats 0 and 1
  SHORT m_nOrder[2] = {};   // orders (colours) of stored seats 0 and 1
  CString m_strName[2];     // nicknames of stored seats 0 and 1
  double m_dVersion = 1.0;  // record version, always 1.0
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
};

// The game that an agreed resume restores; owned through this pointer.
extern GameRecord* g_pResumeRecord;
