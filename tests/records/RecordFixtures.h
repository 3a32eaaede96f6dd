// The golden record of the record-file tests: a two-move game between "黑方" and "白方", as a
// GameRecord and as the bytes of its file, written out field by field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "records/GameRecord.h"

namespace recordtest {

inline std::vector<BYTE> Bytes(std::initializer_list<int> list) {
  std::vector<BYTE> v;
  for (int b : list) v.push_back(static_cast<BYTE>(b));
  return v;
}

inline MoveRecord Move(SHORT colour, std::int32_t point, SHORT round, SHORT seconds) {
  MoveRecord move{};
  move.m_nKind = 2;
  move.m_nColor = colour;
  move.m_nPieceKind = 1;
  move.m_nFrom = move.m_nTo = point;
  move.m_nRound = round;
  move.m_nSeconds = seconds;
  return move;
}

inline GameRecord GoldenRecord() {
  GameRecord r;
  r.m_nMySeat = 0;
  r.m_dwSaveTick = 0x01020304;
  r.m_nSeatCount = 2;
  r.m_nUserId[0] = 50001336;
  r.m_nUserId[1] = 1001;
  r.m_nOrder[0] = 0;
  r.m_nOrder[1] = 1;
  r.m_strName[0] = "黑方";
  r.m_strName[1] = "白方";
  r.m_nStartOrder = 0;
  r.m_nFirstOrder = 0;
  r.m_nTurnOrder = 1;
  r.m_nSpareSetting = 0;
  r.m_nBasicTime = 30;
  r.m_nPeriodCount = 3;
  r.m_nPeriodLength = 60;
  r.m_nUndoCount[0] = 1;
  r.m_nUndoCount[1] = 0;
  r.m_nHandicap = 0;
  r.m_nKomi = 7;
  r.m_nUndoLimit = 10;
  r.m_nMoveCount = 2;
  r.m_Moves = {Move(0, 303, 1, 5), Move(1, 1515, 1, 9)};
  return r;
}

inline std::vector<BYTE> kGoldenRecordBytes() {
  return Bytes({
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  //  0 version 1.0
      0x04, 0xBA, 0xDA, 0xB7, 0xBD,                    //  8 name of stored seat 0, "黑方"
      0x04, 0xB0, 0xD7, 0xB7, 0xBD,                    // 13 name of stored seat 1, "白方"
      0x07, 0x00,                                      // 18 komi 7
      0x00, 0x00,                                      // 20 handicap
      0x0A, 0x00,                                      // 22 undo limit 10
      0x00, 0x00,                                      // 24 my seat
      0x04, 0x03, 0x02, 0x01,                          // 26 save tick
      0x02, 0x00,                                      // 30 seat count 2
      0xB8, 0xF5, 0xFA, 0x02, 0x00, 0x00,              // 32 seat 0: user id 50001336, order 0
      0xE9, 0x03, 0x00, 0x00, 0x01, 0x00,              // 38 seat 1: user id 1001, order 1
      0x00, 0x00,                                      // 44 start order
      0x00, 0x00,                                      // 46 first order
      0x01, 0x00,                                      // 48 turn order
      0x01, 0x00,                                      // 50 undo count of seat 0
      0x00, 0x00,                                      // 52 undo count of seat 1
      0x00, 0x00,                                      // 54 spare time setting
      0x1E, 0x00,                                      // 56 basic time 30 s
      0x03, 0x00,                                      // 58 period count 3
      0x3C, 0x00,                                      // 60 period length 60 s
      0x02, 0x00,                                      // 62 move count 2
      // 64 move 1: kind 2, colour 0, piece kind 1, from 303, to 303, round 1, seconds 5
      0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x2F, 0x01, 0x00, 0x00, 0x2F, 0x01, 0x00, 0x00, 0x01, 0x00, 0x05, 0x00,
      // 82 move 2: kind 2, colour 1, piece kind 1, from 1515, to 1515, round 1, seconds 9
      0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0xEB, 0x05, 0x00, 0x00, 0xEB, 0x05, 0x00, 0x00, 0x01, 0x00, 0x09, 0x00,
  });
}

}  // namespace recordtest
