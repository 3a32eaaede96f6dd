/*
 * Turns board indexes and move records into display text, giving an empty string for a null record
 * or an index outside 0..18.
 */
#include "model/MoveNotation.h"

#include "model/PieceNames.h"

CString CoordinateLabel(int isRow, int index) {
  if (index < 0 || index > 18) return CString();
  if (isRow == 0) return CString(static_cast<char>('A' + index));
  CString label;
  label.Format("%d", index + 1);
  return label;
}

CString FormatMoveText(const MoveRecord* record, IGameBoard*) {
  if (!record) return CString();
  const CBasePoint from = CBasePoint::FromCode(record->m_nFrom);
  const CString name = LookUpPieceName(CBasePiece(record->m_nPieceKind, record->m_nColor, 1));
  CString text;
  // Row y counts from the top, so it is flipped: a black stone at x = 3, y = 3 gives D and 15 + 1,
  // "黑子:D16".
  text.Format("%s:%s%s", name.GetString(), CoordinateLabel(0, from.GetX()).GetString(),
              CoordinateLabel(1, 18 - from.GetY()).GetString());
  return text;
}

CString FormatMoveEntryText(const MoveEntry* entry, IGameBoard* studyBoard) {
  if (!entry) return CString();
  const MoveRecord record = entry->ToRecord();
  return FormatMoveText(&record, studyBoard);
}
