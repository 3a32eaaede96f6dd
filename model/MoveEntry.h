// The half-move key and the stored form of a move record.
#pragma once

#include <cstdint>

#include "model/BasePoint.h"
#include "model/MoveRecord.h"
#include "platform/base/WinTypes.h"

// round * g_nSeatCount + colour; every history map is keyed by it, in ascending order.
using MoveKey = std::int32_t;

// Move record kinds.
constexpr SHORT MOVEKIND_SKIP = -1;  // not to be stored
constexpr SHORT MOVEKIND_PASS = 1;   // nothing is placed; the turn passes
constexpr SHORT MOVEKIND_MOVE = 2;   // a move after which the turn passes
constexpr SHORT MOVEKIND_AGAIN = 3;  // a move after which the same side moves again (study window)

// Stored form of a move record in the position's move map: round comes before seconds here.
struct MoveEntry {
  SHORT kind = 0;
  PointCode from = NO_POINT;
  PointCode to = NO_POINT;
  SHORT colour = 0;
  SHORT pieceKind = 0;
  SHORT round = 0;
  SHORT seconds = 0;

  static MoveEntry FromRecord(const MoveRecord& record) {
    return MoveEntry{record.m_nKind,      record.m_nFrom,  record.m_nTo,     record.m_nColor,
                     record.m_nPieceKind, record.m_nRound, record.m_nSeconds};
  }
  MoveRecord ToRecord() const {
    MoveRecord record;
    record.m_nKind = kind;
    record.m_nColor = colour;
    record.m_nPieceKind = pieceKind;
    record.m_nFrom = from;
    record.m_nTo = to;
    record.m_nSeconds = seconds;
    record.m_nRound = round;
    return record;
  }
  bool operator==(const MoveEntry&) const = default;
};
