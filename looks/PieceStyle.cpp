/*
 * Fills lookup tables with stone images and names, then answers queries by walking a table from
 * the front until a key piece matches. Names come from a load step of their own. The stone files
 * go into separate image holders, which these lookups do not touch.
 */
#include "looks/PieceStyle.h"

#include <algorithm>

#include "looks/ResourceImages.h"
#include "looks/SkinManager.h"
#include "res/ResourceIds.h"

CBasePieceShowElements::CBasePieceShowElements() = default;
CBasePieceShowElements::~CBasePieceShowElements() = default;

SHORT CBasePieceShowElements::GetPieceExtra(const CBasePiece* piece) const {
  return piece ? piece->GetImageStyle() : 0;
}

HGDIOBJ CBasePieceShowElements::GetPieceImage(const CBasePiece* piece, int size) const {
  if (!piece) return nullptr;
  if (piece->GetImageStyle() == 0) {
    for (const auto& [colour, image] : m_ColorImages)
      if (colour == piece->GetColor()) return image;
    return nullptr;
  }
  // A size of 28 gives class 1 and 27 gives class 2; the piece's own kind plays no part in this
  // match.
  const SHORT sizeClass = size >= 28 ? 1 : 2;
  for (const auto& [key, image] : m_Images)
    if (key->GetColor() == piece->GetColor() && key->GetKind() == sizeClass) return image;
  return nullptr;
}

CString CBasePieceShowElements::GetPieceName(const CBasePiece* piece) const {
  if (!piece) return CString();
  for (const auto& [key, name] : m_Names)
    if (key->GetColor() == piece->GetColor() && key->GetKind() == piece->GetKind()) return name;
  return CString();
}

// The colour table is separate, so pieces of image style 0 still find their image afterwards.
void CBasePieceShowElements::ClearImages() { m_Images.clear(); }

HBITMAP CBasePieceShowElements::GetPieceBitmap(const CBasePiece* piece) const {
  if (!piece) return nullptr;
  for (const auto& [key, bitmap] : m_Bitmaps)
    if (key->GetColor() == piece->GetColor() && key->GetKind() == piece->GetKind()) return bitmap;
  return nullptr;
}

CGoPieceStyle::~CGoPieceStyle() = default;

void CGoPieceStyle::LoadImages() {
  CSkinManager* skin = GetSkinManager();
  m_imgBlack.LoadFromFile(skin->m_strBlackPieceFile);
  m_imgWhite.LoadFromFile(skin->m_strWhitePieceFile);
  m_imgFrame.LoadFromFile(skin->m_strPieceBorderFile);
  SetDrawMode(1);
  HBITMAP blackLarge = LoadResourceBitmap(IDB_BLACK_LARGE);
  HBITMAP whiteLarge = LoadResourceBitmap(IDB_WHITE_LARGE);
  HBITMAP blackSmall = LoadResourceBitmap(IDB_BLACK_SMALL);
  HBITMAP whiteSmall = LoadResourceBitmap(IDB_WHITE_SMALL);
  auto add = [&](SHORT sizeClass, SHORT colour, HBITMAP image) {
    // The first argument lands in the key's kind, which is where GetPieceImage looks for the size
    // class.
    m_Images.emplace_back(std::make_unique<CGoPiece>(sizeClass, colour, 1), image);
  };
  add(1, 0, blackLarge);
  add(1, 1, whiteLarge);
  add(2, 0, blackSmall);
  add(2, 1, whiteSmall);
  // These are the same handles as the large images above, not further copies.
  m_ColorImages = {{0, blackLarge}, {1, whiteLarge}};
}

void CGoPieceStyle::LoadNames() {
  // Only kind 1 is named here, so GetPieceName finds nothing for other kinds.
  m_Names.emplace_back(std::make_unique<CGoPiece>(1, 0, 1), CString("黑子"));
  m_Names.emplace_back(std::make_unique<CGoPiece>(1, 1, 1), CString("白子"));
}
