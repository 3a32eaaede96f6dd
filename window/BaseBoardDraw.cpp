// Drawing of the board: background tiles, stones with their move numbers, last-move frames and
// selection crosses.
#include <algorithm>

#include "looks/GameStyle.h"
#include "looks/PieceStyle.h"
#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "model/GoDiagram.h"
#include "model/MoveNotation.h"
#include "model/Registries.h"
#include "platform/mfc/WinApp.h"
#include "res/ResourceIds.h"
#include "window/BaseBoard.h"
#include "window/BoardSupport.h"

// Paints from back to front, each layer over the ones before it: a background drawn later would
// wipe out grid and stones. The layers are virtual, so a subclass can replace one and keep the
// order.
void CBaseBoard::Draw(CDC* pDC) {
  if (!pDC) {
    AfxMessageBox("pDC=NULL");
    return;
  }
  DrawBackground(pDC);
  DrawGrid(pDC);
  DrawCoordinates(pDC);
  DrawPieces(pDC);
  DrawMarks(pDC);
  DrawTerritory(pDC);
  DrawOverlay(pDC);
}

// Fills the board with the middle part of the tile bitmap, then lays the bitmap's own edges and
// corners along the border. Without the bitmap nothing is painted.
void CBaseBoard::DrawBackground(CDC* pDC) {
  if (!pDC) return;
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(IDB_BOARD_TILE)) return;
  BITMAP info{};
  bitmap.GetBitmap(&info);
  const int w = info.bmWidth;
  const int h = info.bmHeight;
  const int W = m_nBoardWidth;
  const int H = m_nBoardHeight;
  // e is the width of the border strips and inset the margin left out of the middle part: a
  // 100-pixel tile repeats every 80 pixels.
  int e = 20;
  int inset = 10;
  if (w <= 20 || h <= 20) e = 10, inset = 5;
  const int stepX = w - 2 * inset;
  const int stepY = h - 2 * inset;
  // A step of zero would keep the tiling loops from ever advancing; a tile 10 pixels wide gives 10
  // - 2 * 5 = 0.
  if (stepX <= 0 || stepY <= 0) return;

  CDC source;
  source.CreateCompatibleDC(pDC);
  CBitmap* old = source.SelectObject(&bitmap);
  // Interior tiles; later tiles overwrite the overhang of earlier ones.
  for (int x = 0; x < W; x += stepX) {
    for (int y = 0; y < H; y += stepY) pDC->BitBlt(x, y, W, H, &source, inset, inset, SRCCOPY);
  }
  // The strips may run into the far corner: with W = 510 and e = 20 the last piece covers 480 to
  // 499, while the corner starts at 490. The corners are therefore drawn after both strip loops.
  for (int x = 0; x < W - e; x += e) {
    pDC->BitBlt(x, 0, e, e, &source, 10, 0, SRCCOPY);
    pDC->BitBlt(x, H - e, e, e, &source, 10, h - e, SRCCOPY);
  }
  for (int y = 0; y < H - e; y += e) {
    pDC->BitBlt(0, y, e, e, &source, 0, 10, SRCCOPY);
    pDC->BitBlt(W - e, y, e, e, &source, w - e, 10, SRCCOPY);
  }
  pDC->BitBlt(0, 0, e, e, &source, 0, 0, SRCCOPY);
  pDC->BitBlt(W - e, 0, e, e, &source, w - e, 0, SRCCOPY);
  pDC->BitBlt(0, H - e, e, e, &source, 0, h - e, SRCCOPY);
  pDC->BitBlt(W - e, H - e, e, e, &source, w - e, h - e, SRCCOPY);
  source.SelectObject(old);
}

void CBaseBoard::DrawPieces(CDC* pDC) {
  if (!pDC) return;
  CBaseDiagram* diagram = GetDiagram();
  if (!diagram) return;
  CGoPieceStyle* look = GetGameStyle()->GetPieceStyle();
  const SIZE pieceSize = GetSkinManager()->m_szPieceSize;
  // The newest stone is the one the newest half-move up to the shown one put down, whoever moved
  // and however far this client's round has moved on.
  const CBasePiece* newest = nullptr;
  // upper_bound gives the first entry after the displayed key, so the one before it is the newest
  // entry shown. If there is none, or it holds no piece, newest stays null and no number is red.
  const CBaseDiagram::HistoryMap& added = diagram->GetAddedMap();
  if (auto it = added.upper_bound(diagram->GetDisplayedKey()); it != added.begin() && !(--it)->second.empty()) {
    newest = it->second.begin()->second;
  }

  CFont* oldFont = pDC->SelectObject(&m_font);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  for (const auto& [code, piece] : diagram->GetBoardMap()) {
    if (!piece) continue;
    CBasePoint point;
    point.SetCode(code);
    point = ViewPoint(point);
    CPoint centre = PointToPixel(point);
    // Each level of Z moves the stone 2 pixels right and down, so Z = 3 moves it 6.
    centre.x += 2 * point.GetZ();
    centre.y += 2 * point.GetZ();
    const ImageHolder& image = piece->GetColor() == 0 ? look->m_imgBlack : look->m_imgWhite;
    image.DrawAt(pDC->GetSafeHdc(), centre.x - pieceSize.cx / 2, centre.y - pieceSize.cy / 2);

    if (g_bShowMoveNumbers) {
      CString text;
      text.Format("%d", piece->GetSequence());
      COLORREF colour = piece->GetColor() == 0 ? RGB(250, 250, 250) : RGB(0, 0, 0);
      // Compares pointers, not points, so the red number depends on both maps holding the same
      // piece object.
      if (piece == newest) colour = RGB(250, 20, 20);
      pDC->SetTextColor(colour);
      // m_font is created 6 pixels wide, so 3 pixels per character is half the text: "123" starts
      // 9 pixels left of the centre.
      pDC->TextOut(centre.x - 3 * text.GetLength(), centre.y - 8, text);
    }
  }
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldFont);
}

void CBaseBoard::DrawMarks(CDC* pDC) {
  if (!pDC) return;
  CGoPieceStyle* look = GetGameStyle()->GetPieceStyle();
  const int cx = look->GetPieceWidth();
  const int cy = look->GetPieceHeight();

  // With move numbers on, the newest stone already shows by its red number and the frames are left
  // out.
  if (!g_bShowMoveNumbers) {
    const SIZE frame = look->m_imgFrame.GetSize();
    for (int code : m_LastMoveMarks) {
      CBasePoint point;
      point.SetCode(code);
      point = ViewPoint(point);
      // Tested after the turn, because the turned point is the one that gets drawn.
      if (!IsValidPoint(point)) continue;
      const CPoint c = PointToPixel(point);
      // The far edges are the near ones plus the full size, which keeps odd sizes whole: a width
      // of 25 around x = 100 runs from 88 to 113, where twice the half would give 24.
      const CRect dest(c.x - cx / 2, c.y - cy / 2, c.x - cx / 2 + cx, c.y - cy / 2 + cy);
      look->m_imgFrame.DrawStretched(pDC->GetSafeHdc(), dest, CRect(0, 0, frame.cx, frame.cy));
    }
  }

  CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
  CPen* oldPen = pDC->SelectObject(&pen);
  for (int code : m_SelectionMarks) {
    CBasePoint point;
    point.SetCode(code);
    point = ViewPoint(point);
    if (!IsValidPoint(point)) continue;
    const CPoint c = PointToPixel(point);
    pDC->MoveTo(c.x - cx / 3, c.y);
    pDC->LineTo(c.x + cx / 3, c.y);
    pDC->MoveTo(c.x, c.y + cy / 3);
    pDC->LineTo(c.x, c.y - cy / 3);
  }
  // The pen is deleted when the function returns, and GDI cannot delete a pen that is still
  // selected.
  pDC->SelectObject(oldPen);
}

// PointToPixel includes the pixel offset, which belongs to the stones. Taking it off again leaves
// the lines in place: with m_nOffsetB = 2, a stone centred at x = 102 sits on a line at x = 100.
void CBaseBoard::DrawGridLine(CDC* pDC, CBasePoint from, CBasePoint to) {
  CPen pen(PS_SOLID, 1, RGB(100, 100, 110));
  CPen* oldPen = pDC->SelectObject(&pen);
  const CPoint a = PointToPixel(from);
  const CPoint b = PointToPixel(to);
  pDC->MoveTo(a.x - m_nOffsetB, a.y - m_nOffsetA);
  pDC->LineTo(b.x - m_nOffsetB, b.y - m_nOffsetA);
  pDC->SelectObject(oldPen);
}

// The 19 x 19 grid with its nine star points, and the coordinates around it: shared by the live
// and the study Go boards.
void CBaseBoard::DrawGoGrid(CDC* pDC) {
  if (!pDC) return;
  // Both ends go through PointToPixel, so a row or column shift slants the lines along with the
  // stones.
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

// The two signs choose the quadrant. Around (100, 100) the signs (1, 1) put the corner at (102,
// 102), with arms running right and down, away from the crossing.
void CBaseBoard::DrawStarMark(CDC* pDC, int X, int Y) {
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

// Places the labels from the origin and the cell width alone, so shifts and pixel offsets do not
// move them. The font is selected first because the text measurements depend on it.
void CBaseBoard::DrawGoCoordinates(CDC* pDC) {
  if (!pDC) return;
  CFont* oldFont = pDC->SelectObject(&m_font);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(68, 68, 68));
  const int ox = m_nOriginX;
  const int oy = m_nOriginY;
  const int sx = m_nCellX;  // the cell width serves for both axes
  // A label stays inside the board window: the study board's margin is narrower than a cell, and
  // "19" at the cell's width left of the first column would show as "9".
  auto label = [&](int x, int y, const CString& text) {
    const CSize extent = pDC->GetTextExtent(text);
    // The inner max keeps the upper bound from going below 0 when the text is wider than the
    // board; std::clamp requires the bounds in order.
    x = std::clamp(x, 0, std::max(0, m_nBoardWidth - static_cast<int>(extent.cx)));
    y = std::clamp(y, 0, std::max(0, m_nBoardHeight - static_cast<int>(extent.cy)));
    pDC->TextOut(x, y, text);
  };
  for (int i = 0; i <= 18; ++i) {
    // Rows are counted from the bottom but drawn from the top, so i = 0 asks for index 18. The 6
    // is half the font height.
    label(ox - sx, oy + i * sx - 6, CoordinateLabel(1, 18 - i));
    // A column letter is centred on its line.
    const CString column = CoordinateLabel(0, i);
    label(ox + i * sx - static_cast<int>(pDC->GetTextExtent(column).cx) / 2, oy + 18 * sx + 12, column);
  }
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldFont);
}

// Works on the diagram passed in, not on GetDiagram(). Stones are looked up by the stored point;
// only the pixel uses the turned one.
void CBaseBoard::DrawOwnerMarks(CDC* pDC, const CGoDiagram& diagram) {
  if (!pDC) return;
  for (const auto& [code, owner] : diagram.GetOwnerMap()) {
    const CBasePoint point = CBasePoint::FromCode(code);
    CBasePiece piece;
    if (diagram.HasPieceAt(point, &piece)) {
      // Neutral stones and the owner's own stones are not marked; a stone of the other colour
      // on an owned point is dead.
      if (owner == -1 || piece.GetColor() == owner) continue;
    }
    // The square shows the owner, not the stone: a white stone on a point owned by 0 gets a black
    // square. An empty point with owner -1 gets the reddish one.
    const COLORREF colour = owner == 0 ? RGB(0, 0, 0) : owner == 1 ? RGB(255, 255, 255) : RGB(180, 50, 50);
    const CPoint c = PointToPixel(ViewPoint(point));
    pDC->FillSolidRect(c.x - 4, c.y - 4, 8, 8, colour);
  }
}
