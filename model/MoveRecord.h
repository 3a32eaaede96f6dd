// The half-move key, the move record that travels on the wire and in record files, and its stored form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/BasePoint.h"
#include "platform/base/WinTypes.h"

// round * g_nSeatCount + colour; every history map is keyed by it, in ascending order.
using MoveKey = std::int32_t;

// Move record kinds.
constexpr SHORT MOVEKIND_SKIP = -1;  // not to be stored
constexpr SHORT MOVEKIND_PASS = 1;   // nothing is placed; the turn passes
constexpr SHORT MOVEKIND_MOVE = 2;   // a move after which the turn passes
constexpr SHORT MOVEKIND_AGAIN = 3;  // a move after which the same side moves again (study window)

// 20 bytes, host order in memory; the wire codec converts field by field.
struct MoveRecord {
  SHORT kind = 0;
  SHORT colour = 0;
  SHORT pieceKind = 0;  // kind of the piece that moves; 1 for a newly placed stone
  SHORT reserved = 0;
  PointCode from = NO_POINT;  // for a placement the point played
  PointCode to = NO_POINT;    // for a placement the same as from
  SHORT seconds = 0;          // seconds the mover used for this half-move
  SHORT round = 0;            // round of the half-move, from 1
};
static_assert(sizeof(MoveRecord) == 20);
static_assert(offsetof(MoveRecord, from) == 8 && offsetof(MoveRecord, to) == 12);
static_assert(offsetof(MoveRecord, seconds) == 16 && offsetof(MoveRecord, round) == 18);

// Stored form of a move record: round comes before seconds here.
struct MoveEntry {
  SHORT kind = 0;
  PointCode from = NO_POINT;
  PointCode to = NO_POINT;
  SHORT colour = 0;
  SHORT pieceKind = 0;
  SHORT round = 0;
  SHORT seconds = 0;

  static MoveEntry FromRecord(const MoveRecord& record) {
    return MoveEntry{record.kind,      record.from,  record.to,     record.colour,
                     record.pieceKind, record.round, record.seconds};
  }
  MoveRecord ToRecord() const {
    MoveRecord record;
    record.kind = kind;
    record.colour = colour;
    record.pieceKind = pieceKind;
    record.from = from;
    record.to = to;
    record.seconds = seconds;
    record.round = round;
    return record;
  }
  bool operator==(const MoveEntry&) const = default;
};
