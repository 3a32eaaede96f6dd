// Makes a game record from a move list written as text:
//
//   # a comment
//   black 黑方          the nicknames (UTF-8 in the file)
//   white 白方
//   komi 7
//   P16 D4 P3 ...       the moves, black first, as the board labels points: column letter (A to S)
//                       and row (1 to 19, 1 at the bottom); "pass" passes. An optional ":seconds"
//                       gives the time the move took.
//
// Every move is played on a Go position of the model: a move onto a stone, a suicide or a ko
// recapture is an error naming the move.
#pragma once

#include <string>

#include "records/GameRecord.h"

// Fills `record` from the text; false with `error` set on a bad line or an illegal move.
bool MakeRecordFromMoveList(const std::string& text, GameRecord* record, std::string* error);
// Writes the record file at an on-disk path; false when it cannot be written.
bool WriteRecordFile(GameRecord& record, const std::string& path);
