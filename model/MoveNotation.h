// The texts users see for points and moves: edge labels and move-list lines. Columns are letters
// from the left, all nineteen from A to S (I is not skipped); rows are numbers from the bottom edge.
#pragma once

#include "model/GameBoard.h"
#include "model/MoveEntry.h"
#include "platform/base/CString.h"

// Column letter (isRow 0) or row number index + 1 (isRow non-zero) for an index 0..18; else empty.
// The board labels columns with (0, x) and rows with (1, 18 - y).
CString CoordinateLabel(int isRow, int index);
// "<piece name>:<column><row>" of the record's from point. The study board is not used.
CString FormatMoveText(const MoveRecord* record, IGameBoard* studyBoard);
CString FormatMoveEntryText(const MoveEntry* entry, IGameBoard* studyBoard);
