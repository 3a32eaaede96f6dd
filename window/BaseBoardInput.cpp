// The mouse side of the board: the hover test that marks a playable point, and the click that
// sends the move and locks the board until the move comes back.
#include <memory>

#include "model/GlobalState.h"
#include "model/Registries.h"
#include "platform/mfc/WinApp.h"
#include "res/ResourceIds.h"
#include "table/PlayerManager.h"
#include "window/BaseBoard.h"
#include "window/BoardSupport.h"
#include "window/PlayerTimeControl.h"
#include "wire/GameBodies.h"

using namespace board_detail;

bool CBaseBoard::MayPlayNow() {
  return !m_bBusy && g_nRecoverState != 2 && g_nGameState == 2 && g_nMyStatus != 5 &&
         !(g_nLocalMode == 0 && g_bReconnecting == 1) && (GetPlayerManager()->IsMyTurn() || g_nLocalMode == 1);
}

void CBaseBoard::OnMouseMove(UINT, CPoint pixel) {
  if (!MayPlayNow()) {
    ::SetCursor(m_hArrow);
    return;
  }

  const CBasePoint point = ViewPoint(PixelToPoint(pixel.x, pixel.y));
  if (!IsValidPoint(point)) {
    if (!m_bPiecePicked) ::SetCursor(m_hArrow);
    // Coming back onto the board is a new hover, even onto the point it left.
    m_ptSelected.SetCode(-1);
    if (m_bHoverPlayable) {
      m_bHoverPlayable = false;
      m_SelectionMarks.clear();
      Repaint();
    }
    return;
  }
  if (point.GetCode() == m_ptSelected.GetCode()) {
    ::SetCursor(m_hCross);  // the mouse has not left the point
    return;
  }

  m_ptSelected = point;
  if (CanPlayAt(point)) {
    if (!m_bPiecePicked) ::SetCursor(m_hCross);
    m_bHoverPlayable = true;
    m_ptHover = point;
    m_SelectionMarks = {m_ptSelected.GetCode(), m_ptHover.GetCode()};
    Repaint();
  } else {
    // The old cross stays on the screen until the next repaint.
    if (!m_bPiecePicked) ::SetCursor(m_hArrow);
    m_bHoverPlayable = false;
    m_SelectionMarks.clear();
  }
}

void CBaseBoard::OnLButtonDown(UINT, CPoint pixel) {
  if (m_bBusy || g_bCounting) {
    PlaySound(IDR_WAVE_REFUSE);
    return;
  }
  const CBasePoint point = ViewPoint(PixelToPoint(pixel.x, pixel.y));
  if (!IsValidPoint(point)) return;
  if (g_nGameState != 2) {
    // Only a running game takes moves: a hover flag left from before a resignation, a time-out
    // or a seal must not send one.
    PlaySound(IDR_WAVE_REFUSE);
    if (g_nGameState < 2) ShowNotice("请按“开始”按钮进行游戏！");
    return;
  }

  if (g_nMoveStyle == 1) {
    // The click decides on the position as it is now, not on what the last hover test found.
    if (!MayPlayNow() || !CanPlayAt(point)) {
      PlaySound(IDR_WAVE_REFUSE);
      return;
    }
    m_ptSelected = point;
    m_ptHover = point;
    SetPiecePicked(false);
    ::SetCursor(m_hArrow);
    SendMoveFromSelection();
    return;
  }

  // Two-click style: pick an own piece, then name its target.
  if (!m_bHoverPlayable) return;
  if (!m_bPiecePicked) {
    if (HasPieceAt(point) && IsOwnPiece(point)) {
      m_bAwaitingTarget = true;
      SetPiecePicked(true);
      m_ptSelected = point;
      m_ptHover = point;
      m_SelectionMarks = {point.GetCode()};
      Repaint();
    }
    return;
  }
  CBaseDiagram* diagram = GetDiagram();
  const bool empty = !HasPieceAt(point);
  if (empty || (diagram && diagram->IsOtherColorAt(m_ptSelected, point))) {
    m_ptHover = point;
    SendMoveFromSelection();
    SetPiecePicked(false);
    ::SetCursor(m_hArrow);
    return;
  }
  if (IsOwnPiece(point)) return;  // a piece is already held
  AfxMessageBox("落点无效!");
}

void CBaseBoard::SendMoveFromSelection() {
  CBaseDiagram* diagram = GetDiagram();
  MoveRecord record{};
  record.m_nKind = 2;
  record.m_nColor = PlayingOrder();
  CBasePiece piece;
  record.m_nPieceKind = (g_nMoveStyle == 0 && HasPieceAt(m_ptSelected, &piece)) ? piece.GetKind() : 1;
  record.m_nFrom = m_ptSelected.GetCode();
  record.m_nTo = m_ptHover.GetCode();
  record.m_nSeconds = GetPlayerTimeControl()->GetMoveSeconds();
  record.m_nRound = diagram ? diagram->GetRound() : 1;

  CBaseRuleFactory* factory = GetRuleFactory();
  std::unique_ptr<CBaseRule> rule = factory ? factory->CreateRule(m_ptSelected, diagram) : nullptr;
  if (!rule) return;
  if (!rule->CheckMoveRecord(&record, this, 1)) {
    PlaySound(IDR_WAVE_REFUSE);
    m_SelectionMarks.clear();
    return;
  }
  rule.reset();
  m_bHoverPlayable = false;
  if (g_nMoveStyle == 0) m_bAwaitingTarget = false;
  m_ptSelected.SetCode(-1);
  Send(TYPE_MOVE, record);
  m_bBusy = true;
}
