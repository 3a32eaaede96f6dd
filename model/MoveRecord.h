// The 20-byte move record: the body of the move message, the unit of game records and of the move
// lists of resumed and recovered games. In memory in host order; on the wire big-endian, field by field.
//
//   offset size field
//        0    2 kind: 1 pass, 2 move and pass the turn, 3 move and keep the turn; -1 not to be stored
//        2    2 colour: 0 black, 1 white
//        4    2 piece kind of the piece that moves (1 for a newly placed stone)
//        6    2 reserved, 0
//        8    4 from-point (PointCode); for a placement the point played
//       12    4 to-point (PointCode); for a placement the same as from
//       16    2 seconds used on the half-move
//       18    2 round (from 1)
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/WireBody.h"

struct MoveRecord : WireBody<MoveRecord, 20> {
  std::int16_t m_nKind = 0;
  std::int16_t m_nColor = 0;
  std::int16_t m_nPieceKind = 0;
  BYTE m_Reserved[2] = {};
  std::int32_t m_nFrom = 0;
  std::int32_t m_nTo = 0;
  std::int16_t m_nSeconds = 0;
  std::int16_t m_nRound = 0;

  template <class V>
  void Fields(V&& v) {
    v(m_nKind), v(m_nColor), v(m_nPieceKind), v(m_nFrom), v(m_nTo), v(m_nSeconds), v(m_nRound);
  }
};
static_assert(sizeof(MoveRecord) == 20);
static_assert(offsetof(MoveRecord, m_nFrom) == 8 && offsetof(MoveRecord, m_nSeconds) == 16);
