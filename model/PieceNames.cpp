/*
 * Names a piece through one replaceable function pointer.
 */
#include "model/PieceNames.h"

namespace {
PieceNameLookup g_pfnPieceNameLookup = nullptr;

CString GoPieceName(const CBasePiece& piece) {
  if (piece.GetKind() != 1) return CString();
  if (piece.GetColor() == 0) return CString("黑子");
  if (piece.GetColor() == 1) return CString("白子");
  return CString();
}
}  // namespace

// Passing null brings the built-in Go names back.
void SetPieceNameLookup(PieceNameLookup lookup) { g_pfnPieceNameLookup = lookup; }

CString LookUpPieceName(const CBasePiece& piece) {
  return g_pfnPieceNameLookup ? g_pfnPieceNameLookup(piece) : GoPieceName(piece);
}
