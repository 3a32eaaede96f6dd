/*
 * Keeps the interaction state of the board window and converts between board points and pixels;
 * the stones themselves live in the diagram that GetDiagram() returns, which may be null.
 * Questions about a point pass the virtual IsValidPoint first and then go to the diagram, while
 * questions about a move go to a rule object made for the point it starts from. Changes to the
 * position end in a repaint here, and an undo that took something back also refreshes the marks
 * and the hover state. Handicap, move style and local mode are globals, so a change to them
 * affects more than this window.
 */
#include "window/BaseBoard.h"

#include <memory>
#include <utility>

#include "model/GlobalState.h"
#include "model/Registries.h"
#include "platform/mfc/WinApp.h"
#include "table/PlayerManager.h"
#include "window/BoardSupport.h"
#include "window/DialogManual.h"

using namespace board_detail;

CBaseBoard::CBaseBoard() {
  m_hArrow = ::LoadCursor(nullptr, IDC_ARROW);
  m_hCross = ::LoadCursor(nullptr, IDC_CROSS);
  // No point is selected yet, so the first hover test runs in full wherever it is (A19 included).
  m_ptSelected.SetCode(-1);
  m_font.CreateFont(12, 6, 0, 0, 500, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
}

CBaseBoard::~CBaseBoard() {
  // The member is cleared before the dialog is destroyed, so an OnManualDialogGone call during the
  // destruction finds null and has nothing left to undo.
  if (CDialogManual* study = std::exchange(m_pManualDialog, nullptr)) {
    study->DetachBoard();
    study->DestroyWindow();
  }
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CBaseBoard::IsOwnPiece(CBasePoint point) {
  CBasePiece piece;
  if (!HasPieceAt(point, &piece)) return FALSE;
  return piece.GetColor() == GetPlayerManager()->GetMyOrder();
}

SHORT CBaseBoard::GetStartOrder() { return g_nStartOrder; }

// Checks the number of ids and looks each one up, but does not compare them with each other: an id
// given twice counts twice.
BOOL CBaseBoard::AreAllPlayersPresent(const std::vector<DWORD>& ids) {
  if (static_cast<int>(ids.size()) != g_nSeatCount) return FALSE;
  CPlayerManager* players = GetPlayerManager();
  for (DWORD id : ids) {
    if (!players->HasPerson(id)) return FALSE;
  }
  return TRUE;
}

bool CBaseBoard::IsValidPoint(CBasePoint point) {
  const int code = point.GetCode();
  for (int c : m_ValidPoints) {
    if (c == code) return true;
  }
  return false;
}

void CBaseBoard::AddValidPoint(CBasePoint point) { m_ValidPoints.push_back(point.GetCode()); }

void CBaseBoard::SetValidPoints(const std::list<PointCode>& codes) { m_ValidPoints = codes; }

// A linear map: with 30-pixel cells, origin (20, 20) and no shifts or offsets, point (2, 3) lands
// on pixel (80, 110). PixelToPoint inverts it, so the two must change together.
CPoint CBaseBoard::PointToPixel(CBasePoint point) {
  const int x = point.GetX();
  const int y = point.GetY();
  return CPoint(x * m_nCellX + y * m_nRowShift + m_nOffsetB + m_nOriginX,
                x * m_nColumnShift + y * m_nCellY + m_nOffsetA + m_nOriginY);
}

// Solves PointToPixel's two equations for x and y. Half a cell is added first so that the
// truncating division picks the nearest point: with 30-pixel cells, origin 20 and no shifts, pixel
// x 94 gives u = 89 and column 2, while 95 gives u = 90 and column 3.
CBasePoint CBaseBoard::PixelToPoint(int px, int py) {
  const int u = px + m_nCellX / 2 - m_nOffsetB - m_nOriginX;
  const int v = py + m_nCellY / 2 - m_nOffsetA - m_nOriginY;
  const int d = m_nCellX * m_nCellY - m_nRowShift * m_nColumnShift;
  // Without a geometry no pixel names a point.
  if (d == 0) return CBasePoint(-1, -1);
  return CBasePoint(static_cast<SHORT>((m_nCellY * u - m_nRowShift * v) / d),
                    static_cast<SHORT>((m_nCellX * v - m_nColumnShift * u) / d));
}

CBasePoint CBaseBoard::TransformPoint(CBasePoint point, SHORT, SHORT) { return point; }

// In local mode the board is not turned, whatever TransformPoint does in a subclass.
CBasePoint CBaseBoard::ViewPoint(CBasePoint point) {
  if (g_nLocalMode == 1) return point;
  return TransformPoint(point, g_nStartOrder, GetPlayerManager()->GetMyOrder());
}

// In local mode the colour follows the turn from seat to seat, so it must be asked anew for each
// move.
SHORT CBaseBoard::PlayingOrder() {
  CPlayerManager* players = GetPlayerManager();
  if (g_nLocalMode == 1) return players->GetSeatOrder(players->GetTurnSeat());
  return players->GetMyOrder();
}

void CBaseBoard::Reset() {
  m_nMoveCounter = 0;
  g_bShowTerritory = 0;
  g_bCounting = 0;
  // From here the base IsValidPoint refuses every point, and with it HasPieceAt and GetPieceAt,
  // until valid points are supplied again.
  m_ValidPoints.clear();
  m_SelectionMarks.clear();
  m_LastMoveMarks.clear();
  m_bAwaitingTarget = g_nMoveStyle == 1;  // the value of a move style of 0 or 1, else false
  m_bHoverPlayable = false;
  g_nReplayMoveCount = 0;
}

bool CBaseBoard::HasPieceAt(CBasePoint point, CBasePiece* out) {
  if (!IsValidPoint(point)) return false;
  CBaseDiagram* diagram = GetDiagram();
  if (!diagram) return false;
  return diagram->HasPieceAt(point, out);
}

CBasePiece* CBaseBoard::GetPieceAt(CBasePoint point) {
  if (!IsValidPoint(point)) return nullptr;
  CBaseDiagram* diagram = GetDiagram();
  return diagram ? diagram->GetPieceAt(point) : nullptr;
}

// Letting go of the piece does not bring the cursor image back here; that takes another SetCursor
// call.
void CBaseBoard::SetPiecePicked(bool on) {
  m_bPiecePicked = on;
  if (on) ::SetCursor(nullptr);
}

void CBaseBoard::Repaint() {
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CBaseBoard::UndoRounds(int steps, int undoCount, int seat) {
  // Zero or negative steps would move the round counter forward; they take nothing back.
  if (steps <= 0) return;
  CBaseDiagram* diagram = GetDiagram();
  if (!diagram) return;
  // The displayed key tells whether the undo took anything back. If it did, the marks and the
  // hovered point may refer to stones that are gone.
  const MoveKey before = diagram->GetDisplayedKey();
  diagram->UndoRounds(steps, undoCount, seat, this);
  if (diagram->GetDisplayedKey() != before) {
    MarkNewestMove();
    ClearHoverState();
  }
  Repaint();
}

void CBaseBoard::MarkNewestMove() {
  m_LastMoveMarks.clear();
  CBaseDiagram* diagram = GetDiagram();
  if (!diagram) return;
  const CBaseDiagram::MoveMap& moves = diagram->GetMoveMap();
  // Starts at the newest entry not later than the displayed key and walks back past entries of
  // other kinds, so moves after the shown one are ignored. If no move is found, the marks stay
  // empty.
  for (auto it = moves.upper_bound(diagram->GetDisplayedKey()); it != moves.begin();) {
    const MoveEntry& move = (--it)->second;
    if (move.kind == MOVEKIND_MOVE || move.kind == MOVEKIND_AGAIN) {
      m_LastMoveMarks = {move.from, move.to};
      return;
    }
  }
}

void CBaseBoard::ClearHoverState() {
  m_bHoverPlayable = false;
  m_SelectionMarks.clear();
  m_ptSelected.SetCode(-1);
}

void CBaseBoard::ShowManualDialog() {
  if (m_pManualDialog && m_pManualDialog->GetSafeHwnd()) {
    m_pManualDialog->ShowWindow(SW_SHOWNORMAL);
    m_pManualDialog->SetForegroundWindow();
    return;
  }
  auto dialog = std::make_unique<CDialogManual>(this);
  // If Open fails, the unique_ptr deletes the dialog and the member keeps its old value. After
  // release() nothing here may delete it.
  if (!dialog->Open()) return;
  m_pManualDialog = dialog.release();  // the window frees itself when it closes
}

void CBaseBoard::OnManualDialogGone(CDialogManual* dialog) {
  // The comparison keeps a late notice from an earlier dialog from clearing the pointer to a newer
  // one.
  if (m_pManualDialog == dialog) m_pManualDialog = nullptr;
}

namespace {
struct HandicapPoint {
  SHORT x, y;
};
// The handicap points by count, in placing order; the button board places the same.
const std::vector<HandicapPoint>& HandicapPoints(int handicap) {
  static const std::vector<HandicapPoint> kPoints[10] = {
      {},
      {},
      {{3, 3}, {15, 15}},
      {{3, 3}, {15, 3}, {15, 15}},
      {{3, 3}, {15, 3}, {3, 15}, {15, 15}},
      {{3, 3}, {15, 3}, {3, 15}, {15, 15}, {9, 9}},
      {{3, 3}, {9, 3}, {15, 3}, {3, 15}, {15, 15}, {15, 9}},
      {{3, 3}, {9, 3}, {15, 3}, {3, 15}, {15, 15}, {15, 9}, {9, 9}},
      {{3, 3}, {3, 9}, {9, 3}, {15, 3}, {3, 15}, {15, 15}, {15, 9}, {9, 15}},
      {{3, 3}, {3, 9}, {9, 3}, {15, 3}, {3, 15}, {15, 15}, {15, 9}, {9, 15}, {9, 9}},
  };
  // The count is the index; 0, 1 and counts above 9 give the empty list.
  return kPoints[(handicap >= 2 && handicap <= 9) ? handicap : 0];
}
}  // namespace

// Sets the komi even when there is no diagram. A handicap of 1 gives komi 0 but places no stones.
void PlaceHandicapStonesOnPosition() {
  g_fKomi = 7.5f;
  if (g_nHandicap < 1) return;
  g_fKomi = 0.0f;
  if (CBaseDiagram* diagram = GetDiagram()) {
    for (const HandicapPoint& p : HandicapPoints(g_nHandicap)) {
      diagram->CreatePieceAt(CBasePoint(p.x, p.y), 0, 0, 1);
    }
  }
}

void CBaseBoard::PlaceHandicapStones() {
  PlaceHandicapStonesOnPosition();
  Repaint();
}

// Style 1 puts a stone down, so from and to are the same point. Style 0 moves a piece in two
// steps: while none is picked, the call accepts only an own piece and also stores it in
// m_ptSelected, which the second step uses as its start. A mere query can therefore change the
// selection.
BOOL CBaseBoard::CanPlayAt(CBasePoint point) {
  CBaseRuleFactory* factory = GetRuleFactory();
  if (!factory) return FALSE;
  const SHORT order = GetPlayerManager()->GetMyOrder();
  if (g_nMoveStyle == 1) {
    std::unique_ptr<CBaseRule> rule = factory->CreateRule(point, GetDiagram());
    return rule && rule->IsMoveAllowed(order, point, point, this, 0);
  }
  if (g_nMoveStyle != 0) return FALSE;
  if (!m_bPiecePicked) {
    if (!IsOwnPiece(point)) return FALSE;
    m_ptSelected = point;
    return TRUE;
  }
  std::unique_ptr<CBaseRule> rule = factory->CreateRule(m_ptSelected, GetDiagram());
  return rule && rule->IsMoveAllowed(order, m_ptSelected, point, this, 0);
}

void CBaseBoard::ApplyMove(SHORT round, SHORT seat, CBasePoint from, CBasePoint to) {
  CBaseDiagram* diagram = GetDiagram();
  CBaseRuleFactory* factory = GetRuleFactory();
  if (!diagram || !factory) return;
  std::unique_ptr<CBaseRule> rule = factory->CreateRule(from, diagram);
  if (!rule) return;
  // Asked before the diagram applies the move, while the position is still the one the move was
  // made in.
  const bool winning = rule->IsWinningMove(seat, from, to, this);
  diagram->ApplyMove(round, seat, from, to, this);
  if (winning) SendResign(1, GetPlayerManager()->GetMySeat());  // the mover has won
  Repaint();
}
