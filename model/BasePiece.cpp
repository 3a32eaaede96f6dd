/*
 * Makes Go pieces, turning the factory's colour-first arguments into the constructor's kind-first
 * order.
 */
#include "model/BasePiece.h"

#include <new>

std::unique_ptr<CBasePiece> CGoPieceFactory::CreatePiece(SHORT colour, SHORT kind, SHORT imageStyle) {
  return std::unique_ptr<CBasePiece>(new (std::nothrow) CGoPiece(kind, colour, imageStyle));
}
