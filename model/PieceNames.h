// The names of pieces as users read them ("黑子", "白子"). They belong to the piece look of the
// current game style, which installs its look-up when it is made; until then the Go names apply:
// black and white stones of kind 1, and no name for any other piece.
#pragma once

#include "model/BasePiece.h"
#include "platform/base/CString.h"

using PieceNameLookup = CString (*)(const CBasePiece& piece);
void SetPieceNameLookup(PieceNameLookup lookup);
CString LookUpPieceName(const CBasePiece& piece);
