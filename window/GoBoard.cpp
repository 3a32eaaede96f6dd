/*
 * Paints the go board in layers and decides where a stone may be played. Each paint builds the
 * picture in memory and copies it to the window in one step, which avoids flicker; the rules come
 * from the CGoDiagram.
 */
#include "window/GoBoard.h"

#include "looks/DrawRoutines.h"
#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "model/GoDiagram.h"
#include "model/MoveNotation.h"
#include "model/Registries.h"
#include "table/PlayerManager.h"

void CGoBoard::OnPaint() {
  CPaintDC dc(this);
  const int W = m_nBoardWidth;
  const int H = m_nBoardHeight;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap canvas;
  // Made from the window's context: a new memory context is monochrome, and so would be the
  // canvas.
  canvas.CreateCompatibleBitmap(&dc, W, H);
  CBitmap* old = memory.SelectObject(&canvas);

  // The grid, the star points and the coordinates are part of the skin's background image.
  CSkinManager* skin = GetSkinManager();
  const RECT dest{0, 0, W, H};
  DrawBitmapToRect(memory.GetSafeHdc(), dest, skin->m_hbmFrameBack, skin->m_rcChessBoardRect, nullptr);
  DrawPieces(&memory);
  DrawMarks(&memory);
  DrawTerritory(&memory);

  dc.BitBlt(0, 0, W, H, &memory, 0, 0, SRCCOPY);
  // The canvas must be deselected before its destructor runs, as GDI does not delete a selected
  // bitmap.
  memory.SelectObject(old);
}

bool CGoBoard::IsValidPoint(CBasePoint point) {
  return point.GetX() >= 0 && point.GetX() <= 18 && point.GetY() >= 0 && point.GetY() <= 18;
}

BOOL CGoBoard::CanPlayAt(CBasePoint point) {
  if (HasPieceAt(point)) return FALSE;
  auto* diagram = dynamic_cast<CGoDiagram*>(GetDiagram());
  if (!diagram) return FALSE;
  // Reached for empty points of a go position, and judged for the side given by PlayingOrder.
  return !diagram->IsForbiddenMove(PlayingOrder(), point, this);
}

void CGoBoard::HandleGameMessage(const MessageHeader* header, const BYTE* body) {
  CBaseBoard::HandleGameMessage(header, body);
}

void CGoBoard::DrawGrid(CDC* pDC) { DrawGoGrid(pDC); }

void CGoBoard::DrawTerritory(CDC* pDC) {
  if (!g_bShowTerritory) return;
  if (auto* diagram = dynamic_cast<CGoDiagram*>(GetDiagram())) DrawOwnerMarks(pDC, *diagram);
}

void CGoBoard::DrawCoordinates(CDC* pDC) {
  if (GetPlayerManager()->GetFirstSeat() != -1) DrawGoCoordinates(pDC);
}
