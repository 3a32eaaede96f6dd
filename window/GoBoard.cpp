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
  memory.SelectObject(old);
}

bool CGoBoard::IsValidPoint(CBasePoint point) {
  return point.GetX() >= 0 && point.GetX() <= 18 && point.GetY() >= 0 && point.GetY() <= 18;
}

BOOL CGoBoard::CanPlayAt(CBasePoint point) {
  if (HasPieceAt(point)) return FALSE;
  auto* diagram = dynamic_cast<CGoDiagram*>(GetDiagram());
  if (!diagram) return FALSE;
  return !diagram->IsForbiddenMove(PlayingOrder(), point, this);
}

void CGoBoard::HandleGameMessage(const MessageHeader* header, const BYTE* body) {
  CBaseBoard::HandleGameMessage(header, body);
}

void CGoBoard::DrawGrid(CDC* pDC) {
  if (!pDC) return;
  for (SHORT i = 0; i <= 18; ++i) DrawGridLine(pDC, CBasePoint(0, i), CBasePoint(18, i));
  for (SHORT i = 0; i <= 18; ++i) DrawGridLine(pDC, CBasePoint(i, 0), CBasePoint(i, 18));
  static constexpr SHORT kStars[] = {3, 9, 15};
  for (SHORT x : kStars) {
    for (SHORT y : kStars) {
      const CPoint c = PointToPixel(CBasePoint(x, y));
      DrawStarMark(pDC, c.x - m_nOffsetB, c.y - m_nOffsetA);
    }
  }
}

void CGoBoard::DrawStarMark(CDC* pDC, int X, int Y) {
  CPen pen(PS_SOLID, 1, RGB(100, 100, 110));
  CPen* oldPen = pDC->SelectObject(&pen);
  for (int sx : {-1, 1}) {
    for (int sy : {-1, 1}) {
      const int cx = X + 2 * sx;
      const int cy = Y + 2 * sy;
      pDC->MoveTo(cx, cy);
      pDC->LineTo(cx, cy + 3 * sy);
      pDC->MoveTo(cx, cy);
      pDC->LineTo(cx + 3 * sx, cy);
    }
  }
  pDC->SelectObject(oldPen);
}

void CGoBoard::DrawTerritory(CDC* pDC) {
  if (!pDC || !g_bShowTerritory) return;
  auto* diagram = dynamic_cast<CGoDiagram*>(GetDiagram());
  if (!diagram) return;
  for (const auto& [code, owner] : diagram->GetOwnerMap()) {
    CBasePoint point;
    point.SetCode(code);
    CBasePiece piece;
    if (diagram->HasPieceAt(point, &piece)) {
      // Neutral stones and the owner's own stones are not marked; a stone of the other colour
      // on an owned point is dead.
      if (owner == -1 || piece.GetColor() == owner) continue;
    }
    const COLORREF colour = owner == 0 ? RGB(0, 0, 0) : owner == 1 ? RGB(255, 255, 255) : RGB(180, 50, 50);
    const CPoint c = PointToPixel(ViewPoint(point));
    pDC->FillSolidRect(c.x - 4, c.y - 4, 8, 8, colour);
  }
}

void CGoBoard::DrawCoordinates(CDC* pDC) {
  if (!pDC || GetPlayerManager()->GetFirstSeat() == -1) return;
  CFont* oldFont = pDC->SelectObject(&m_font);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(68, 68, 68));
  const int ox = m_nOriginX;
  const int oy = m_nOriginY;
  const int sx = m_nCellX;  // the cell width serves for both axes
  for (int i = 0; i <= 18; ++i) {
    pDC->TextOut(ox - sx, oy + i * sx - 6, CoordinateLabel(1, 18 - i));
    pDC->TextOut(ox + i * sx - 6, oy + 18 * sx + 12, CoordinateLabel(0, i));
  }
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldFont);
}
