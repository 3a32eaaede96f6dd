/*
 * Makes the single game style on demand and routes piece-name lookups to its piece look.
 * Construction installs the lookup and destruction removes it. Construction loads no images or
 * names.
 */
#include "looks/GameStyle.h"

#include "looks/ResourceImages.h"
#include "model/GlobalState.h"
#include "model/PieceNames.h"
#include "res/ResourceIds.h"

CGameStyle* g_pGameStyle = nullptr;

namespace {

CString NameFromPieceLook(const CBasePiece& piece) {
  return g_pGameStyle ? g_pGameStyle->GetPieceStyle()->GetPieceName(&piece) : CString();
}

}  // namespace

void CBaseBoardShowElements::LoadBitmaps(void*) {
  m_hbmFirst = LoadResourceBitmap(IDB_BOARD_LOOK);
  m_hbmSecond = LoadResourceBitmap(IDB_BOARD_LOOK);
}

CGameStyle::CGameStyle() { CreateElements(); }

CGameStyle::~CGameStyle() {
  // The lookup reaches the piece look through the global pointer, so it is removed before the
  // piece look is deleted.
  SetPieceNameLookup(nullptr);
  delete m_pBoardElements;
  delete m_pPieceStyle;
}

void CGameStyle::CreateElements() {
  m_pBoardElements = new CChnChessBoardShowElements;
  m_pPieceStyle = new CGoPieceStyle;
  SetPieceNameLookup(&NameFromPieceLook);
}

CGameStyle* GetGameStyle() {
  if (!g_pGameStyle) g_pGameStyle = new CGameStyle;
  return g_pGameStyle;
}

void DestroyGameStyle() {
  delete g_pGameStyle;
  g_pGameStyle = nullptr;
}
