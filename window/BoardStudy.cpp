/*
 * Runs a board window on a position that can be changed without touching the running game, or
 * edits point owners for a count. A mouse move tests and marks a playable point; a left click
 * there builds a move record and hands it to the message handler, which changes the position,
 * passes the turn and reports the move to the study window. In count mode clicks change owners
 * instead, and an attached counting dialog is told to recount. All of this works on the diagram
 * set last, which must outlive its use here. The adapter at the end builds a Go board with its
 * position and geometry.
 */
#include "window/BoardStudy.h"

#include <map>

#include "looks/DrawRoutines.h"
#include "looks/GameStyle.h"
#include "looks/PieceStyle.h"
#include "model/GlobalState.h"
#include "model/GoDiagram.h"
#include "model/GoRule.h"
#include "model/MoveEntry.h"
#include "model/Registries.h"
#include "table/PlayerManager.h"
#include "window/DialogManual.h"
#include "wire/MessageHeader.h"
#include "wire/MessageTypes.h"

// Recount hook of the counting dialog; defined with the dialog.
void RecountCountDialog(CDialogCountEyes* dialog);

namespace {
// A point code from outside names a point of the 19 x 19 board: x and y 0 to 18, z 0.
bool IsReceivedPoint(PointCode code) {
  // The sign test is needed because -1 would pass the other tests: -1 / 10000 is 0 and -1 % 100 is
  // -1. As examples, 318 splits into 3 and 18 and passes, 1900 gives 19 and fails, and 10000 fails
  // here.
  if (code < 0 || code / 10000 != 0) return false;
  return (code % 10000) / 100 <= 18 && code % 100 <= 18;
}
}  // namespace

// The placeholder keeps m_pDiagram non-null from the start, and SetDiagram(nullptr) goes back to
// it. Seats, orders and counts are copied once, so a later change in the player table does not
// reach this board.
CBaseBoardStudy::CBaseBoardStudy() : m_pPlaceholder(std::make_unique<CBaseDiagramStudy>()) {
  m_pDiagram = m_pPlaceholder.get();
  m_pDiagram->SetState(-1);
  CPlayerManager* players = GetPlayerManager();
  m_nFirstSeat = players->GetFirstSeat();
  m_nSeatToMove = m_nFirstSeat;
  m_nStartOrder = g_nStartOrder;
  m_nLocalSeat = players->GetMySeat();
  m_nLocalOrder = players->GetMyOrder();
  m_nSeatCount = g_nSeatCount;
  // The seats in playing order, starting at the local seat.
  m_Seats.emplace_back(m_nLocalSeat, m_nLocalOrder);
  for (SHORT seat = players->NextSeat(m_nLocalSeat, true); seat != -1 && seat != m_nLocalSeat;
       seat = players->NextSeat(seat, true)) {
    m_Seats.emplace_back(seat, players->GetSeatOrder(seat));
    // The walk normally ends at -1 or back at the local seat. This stops it after 65 entries if
    // the seats form a ring that never returns to the local one.
    if (m_Seats.size() > 64) break;
  }
}

CBaseBoardStudy::~CBaseBoardStudy() = default;

SHORT CBaseBoardStudy::GetSeatColor(SHORT seat) const {
  for (const auto& [s, colour] : m_Seats) {
    if (s == seat) return colour;
  }
  return -1;
}

// "Own" follows the seat to move, not the local seat, so the answer for the same piece changes as
// the turn passes.
BOOL CBaseBoardStudy::IsOwnPiece(CBasePoint point) {
  CBasePiece piece;
  if (!HasPieceAt(point, &piece)) return FALSE;
  return piece.GetColor() == GetSeatColor(m_nSeatToMove);
}

BOOL CBaseBoardStudy::CanPlayAt(CBasePoint point) {
  CBaseRuleFactory* factory = GetRuleFactory();
  if (!factory) return FALSE;
  std::unique_ptr<CBaseRule> rule = factory->CreateRule(point, m_pDiagram);
  // The point is passed as both source and target, as for a piece that is placed rather than
  // moved.
  return rule && rule->IsMoveAllowed(GetSeatColor(m_nSeatToMove), point, point, this, 0);
}

// Clears only the input state; the position, the seat to move and the marks stay as they are.
void CBaseBoardStudy::Reset() {
  m_ValidPoints.clear();
  m_bAwaitingTarget = g_nMoveStyle != 0;
  m_bHoverPlayable = false;
}

bool CBaseBoardStudy::HasPieceAt(CBasePoint point, CBasePiece* out) {
  return m_pDiagram && m_pDiagram->HasPieceAt(point, out);
}

CBasePiece* CBaseBoardStudy::GetPieceAt(CBasePoint point) {
  return m_pDiagram ? m_pDiagram->GetPieceAt(point) : nullptr;
}

void CBaseBoardStudy::NextSeat() {
  // A count of zero would make the modulo below divide by zero.
  if (m_nSeatCount <= 0) return;
  m_nSeatToMove = static_cast<SHORT>((m_nSeatToMove + 1) % m_nSeatCount);
}

void CBaseBoardStudy::UndoRounds(int rounds, int a, int b) {
  if (m_pDiagram) m_pDiagram->UndoRounds(rounds, a, b, this);
  Repaint();
}

int CBaseBoardStudy::ApplyMoveRecord(const MoveRecord& record) {
  const CBasePoint from = CBasePoint::FromCode(record.m_nFrom);
  if (!IsValidPoint(from)) return -1;
  CBaseRuleFactory* factory = GetRuleFactory();
  std::unique_ptr<CBaseRule> rule = factory ? factory->CreateRule(from, m_pDiagram) : nullptr;
  if (!rule) return -1;
  // The rule sees the record while the position does not contain the move yet, so this has to stay
  // before the diagram applies it.
  rule->IsWinningMoveRecord(&record, this);
  m_pDiagram->ApplyMoveRecord(&record, this);
  Repaint();
  return 0;
}

// Kind 1 only passes the turn, kind 2 plays and passes the turn, and kind 3 plays but leaves the
// turn where it is. Any other kind leaves position and turn alone, yet is still added to the study
// window. The length test keeps the copy below from reading past a short body.
void CBaseBoardStudy::HandleGameMessage(const MessageHeader* header, const BYTE* body) {
  if (!header || !body || header->m_nType != TYPE_MOVE || header->m_nLength < DWORD(MoveRecord::Size())) return;
  MoveRecord record;
  std::memcpy(&record, body, sizeof record);  // host order already
  if (record.m_nKind == 1) {
    NextSeat();
  } else if (record.m_nKind == 2 || record.m_nKind == 3) {
    m_SelectionMarks.clear();
    m_LastMoveMarks = {record.m_nFrom, record.m_nTo};
    ApplyMoveRecord(record);
    // The round ends after the last seat of the order has moved.
    const SHORT last = GetPlayerManager()->NextSeat(m_nFirstSeat, false);
    // The record's colour decides, not the seat to move, so a replayed move can end the round
    // whichever seat is current. The move is applied first and thus still belongs to the round it
    // was made in.
    if (m_pDiagram && record.m_nColor == GetSeatColor(last)) m_pDiagram->NextRound();
    if (record.m_nKind == 2) NextSeat();
  }
  Repaint();
  if (m_pStudyWindow) m_pStudyWindow->AddMove(MoveEntry::FromRecord(record));
}

void CBaseBoardStudy::DrawPieces(CDC* pDC) {
  if (!pDC || !m_pDiagram) return;
  CGoPieceStyle* look = GetGameStyle()->GetPieceStyle();
  for (const auto& [code, piece] : m_pDiagram->GetBoardMap()) {
    if (!piece) continue;
    const CBasePoint point = TransformPoint(CBasePoint::FromCode(code), m_nStartOrder, m_nLocalOrder);
    HGDIOBJ image = look->GetPieceImage(piece, m_nStoneWidth);
    if (!image) continue;
    const CPoint c = PointToPixel(point);
    // The image is centred on the point, and each level of z shifts it by 2 pixels right and down.
    const int x = c.x + 2 * point.GetZ() - m_nStoneWidth / 2;
    const int y = c.y + 2 * point.GetZ() - m_nStoneHeight / 2;
    // In mode 2 the look's image handle is an icon, otherwise a bitmap; the casts below depend on
    // this test.
    if (look->GetDrawMode() == 2) {
      ::DrawIconEx(pDC->GetSafeHdc(), x, y, static_cast<HICON>(image), m_nStoneWidth, m_nStoneHeight, 0, nullptr,
                   DI_NORMAL);
      continue;
    }
    // The bitmap's own size is the source area, so any image size is stretched to the stone size,
    // with pure green as the transparent colour.
    BITMAP info{};
    ::GetObject(image, sizeof info, &info);
    MemoryDC source(pDC->GetSafeHdc(), static_cast<HBITMAP>(image));
    DrawTransparentStretch(pDC->GetSafeHdc(), x, y, m_nStoneWidth, m_nStoneHeight, source.Get(), 0, 0, info.bmWidth,
                           info.bmHeight, RGB(0, 255, 0));
  }
}

void CBaseBoardStudy::DrawMarks(CDC* pDC) {
  if (!pDC) return;
  // The hollow brush keeps the stone inside the outline visible. The old pen and brush must be
  // selected back before the lambda returns, because the pen is destroyed there.
  auto outline = [&](const std::list<PointCode>& codes, COLORREF colour) {
    CPen pen(PS_SOLID, 2, colour);
    CPen* old = pDC->SelectObject(&pen);
    HGDIOBJ oldBrush = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    for (PointCode code : codes) {
      CBasePoint point = CBasePoint::FromCode(code);
      if (g_nLocalMode != 1) point = TransformPoint(point, m_nStartOrder, m_nLocalOrder);
      if (!IsValidPoint(point)) continue;
      const CPoint c = PointToPixel(point);
      // The right edge is the left edge plus the full size, which keeps odd sizes exact: with
      // centre 100 and width 25 it runs from 88 to 113, where adding half the width to the centre
      // would give 112.
      pDC->Rectangle(c.x - m_nStoneWidth / 2, c.y - m_nStoneHeight / 2, c.x - m_nStoneWidth / 2 + m_nStoneWidth,
                     c.y - m_nStoneHeight / 2 + m_nStoneHeight);
    }
    ::SelectObject(pDC->GetSafeHdc(), oldBrush);
    pDC->SelectObject(old);
  };
  outline(m_LastMoveMarks, RGB(255, 80, 0));
  // Drawn last, so the selection lies on top when both lists name the same point.
  outline(m_SelectionMarks, RGB(0, 200, 80));
}

// ---- the Go study board ----

CGoBoardStudy::CGoBoardStudy() { m_bPermission = true; }

bool CGoBoardStudy::IsValidPoint(CBasePoint point) {
  return point.GetX() >= 0 && point.GetX() <= 18 && point.GetY() >= 0 && point.GetY() <= 18;
}

BOOL CGoBoardStudy::CanPlayAt(CBasePoint point) {
  if (HasPieceAt(point)) return FALSE;
  // The cast gives null while the diagram is not a CGoDiagram, and then no point is playable.
  auto* position = dynamic_cast<CGoDiagram*>(m_pDiagram);
  return position && !position->IsForbiddenMove(GetSeatColor(m_nSeatToMove), point, this);
}

void CGoBoardStudy::DrawGrid(CDC* pDC) { DrawGoGrid(pDC); }

void CGoBoardStudy::DrawCoordinates(CDC* pDC) {
  if (m_nFirstSeat != -1) DrawGoCoordinates(pDC);
}

void CGoBoardStudy::DrawTerritory(CDC* pDC) {
  auto* position = dynamic_cast<CGoDiagram*>(m_pDiagram);
  if (m_bCountEdit && position) DrawOwnerMarks(pDC, *position);
}

void CGoBoardStudy::StartCounting(bool restore) {
  m_bCountEdit = true;
  auto* position = dynamic_cast<CGoDiagram*>(m_pDiagram);
  if (position) {
    if (restore) {
      // The peer's entries: only points of the board and owners -1 to 1; the unused tail is -1.
      for (int i = 0; i < CountResultBody::POINTS; ++i) {
        const PointCode code = m_SavedCount.m_nPointValues[i];
        const SHORT owner = m_SavedCount.m_nPointWords[i];
        // A bad entry is skipped on its own and the loop goes on; the point it was meant for keeps
        // its present owner.
        if (!IsReceivedPoint(code) || owner < -1 || owner > 1) continue;
        position->SetOwner(code, owner);
      }
    } else {
      position->JudgeTerritory();
    }
  }
  Repaint();
}

void CGoBoardStudy::EndCounting() {
  m_bCountEdit = false;
  Repaint();
}

void CGoBoardStudy::ChangeOwner(CBasePoint point, bool spread, int value) {
  auto* position = dynamic_cast<CGoDiagram*>(m_pDiagram);
  if (!position) return;
  const auto& owners = position->GetOwnerMap();
  auto it = owners.find(point.GetCode());
  if (it == owners.end()) return;
  // A copy, since SetOwner changes the map that this value comes from.
  const SHORT old = it->second;
  SHORT next = static_cast<SHORT>(value);
  // With value 100, an old owner of 0 becomes 1, and an old owner of 1 would become 2 and so wraps
  // to -1.
  if (value > 1) next = old + 1 > 1 ? -1 : static_cast<SHORT>(old + 1);
  if (!spread) {
    position->SetOwner(point.GetCode(), next);
    return;
  }
  // The 4-connected area of points with the old owner.
  std::map<PointCode, bool> area{{point.GetCode(), false}};
  // The flag of each entry tells whether its neighbours have been looked at. A new key can sort
  // before the current one and would be missed in this pass, hence the restart. It ends because
  // each restart follows an insertion and the area cannot outgrow the owner map.
  for (bool grew = true; grew;) {
    grew = false;
    for (auto& [code, done] : area) {
      if (done) continue;
      for (int direction = 0; direction < 4; ++direction) {
        CBasePoint neighbour = CBasePoint::FromCode(code);
        if (!position->StepToNeighbour(direction, &neighbour)) continue;
        const PointCode n = neighbour.GetCode();
        auto owner = owners.find(n);
        if (area.count(n) || owner == owners.end() || owner->second != old) continue;
        area.emplace(n, false);
        grew = true;
      }
      done = true;
      if (grew) break;  // the walk starts again from the first key
    }
  }
  // Owners change only after the walk, which compares neighbours with the old owner.
  for (const auto& [code, done] : area) position->SetOwner(code, next);
}

CBasePoint CGoBoardStudy::PointUnder(CPoint pixel) {
  return TransformPoint(PixelToPoint(pixel.x, pixel.y), m_nStartOrder, m_nLocalOrder);
}

void CGoBoardStudy::AfterOwnerChange() {
  Repaint();
  if (m_pCountDialog) RecountCountDialog(m_pCountDialog);
}

void CGoBoardStudy::OnLButtonDown(UINT, CPoint pixel) {
  if (!m_bPermission) return;
  const CBasePoint point = PointUnder(pixel);
  if (!IsValidPoint(point)) return;
  if (m_bCountEdit) {
    ChangeOwner(point, false, 100);
    AfterOwnerChange();
    return;
  }
  // The click relies on the last mouse move having found a playable point; the rule is not asked
  // again here.
  if (!m_bHoverPlayable) return;
  m_ptSelected = point;
  m_ptHover = point;
  MoveRecord record;
  record.m_nKind = 2;
  record.m_nColor = GetSeatColor(m_nSeatToMove);
  const CBasePiece* piece = GetPieceAt(point);
  record.m_nPieceKind = piece ? piece->GetKind() : 1;
  record.m_nFrom = record.m_nTo = point.GetCode();
  record.m_nSeconds = 0;
  record.m_nRound = m_pDiagram ? m_pDiagram->GetRound() : 0;
  // Clearing the flag stops a second click without a mouse move from playing again. Clearing the
  // selected point makes the next mouse move test the same point afresh instead of taking it for
  // one already tested.
  m_bHoverPlayable = false;
  m_ptSelected.SetCode(-1);
  const MessageHeader header(TYPE_MOVE, MoveRecord::Size());
  HandleGameMessage(&header, reinterpret_cast<const BYTE*>(&record));
}

void CGoBoardStudy::OnMouseMove(UINT, CPoint pixel) {
  if (m_bCountEdit) return;
  const CBasePoint point = PointUnder(pixel);
  if (!IsValidPoint(point)) {
    ::SetCursor(m_hArrow);
    if (m_bHoverPlayable) {
      m_bHoverPlayable = false;
      m_SelectionMarks.clear();
      Repaint();
    }
    return;
  }
  // Moving within the same point needs no new rule test and no repaint.
  if (point.GetCode() == m_ptSelected.GetCode()) {
    ::SetCursor(m_hCross);
    return;
  }
  if (CanPlayAt(point)) {
    m_ptSelected = point;
    m_bHoverPlayable = true;
    m_SelectionMarks = {point.GetCode()};
    Repaint();
    return;
  }
  // Repaints only when a mark was showing, so moving across unplayable points costs no redraw.
  if (m_bHoverPlayable) {
    m_SelectionMarks.clear();
    Repaint();
  }
  m_SelectionMarks.clear();
  m_bHoverPlayable = false;
}

void CGoBoardStudy::OnRButtonDblClk(UINT, CPoint pixel) {
  const CBasePoint point = PointUnder(pixel);
  if (!IsValidPoint(point) || !m_bCountEdit) return;
  ChangeOwner(point, true, 100);
  AfterOwnerChange();
}

void CGoBoardStudy::OnPaint() {
  CPaintDC dc(this);
  // A window without a size yet still gets a bitmap of at least 1 by 1.
  const int w = m_nBoardWidth > 0 ? m_nBoardWidth : 1, h = m_nBoardHeight > 0 ? m_nBoardHeight : 1;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap canvas;
  // Made compatible with the paint DC, because a new memory DC holds a monochrome bitmap and would
  // give a monochrome canvas.
  canvas.CreateCompatibleBitmap(&dc, w, h);
  CBitmap* old = memory.SelectObject(&canvas);
  Draw(&memory);
  dc.BitBlt(0, 0, w, h, &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}

// ---- the adapter ----

CGoBoardStudyImp::CGoBoardStudyImp() { CreateBoard(); }

CGoBoardStudyImp::~CGoBoardStudyImp() {
  // Members are destroyed in reverse order, the position before the board that shows it, so the
  // window has to go first.
  if (m_pBoard && m_pBoard->GetSafeHwnd()) m_pBoard->DestroyWindow();
}

void CGoBoardStudyImp::CreateBoard() {
  m_pBoard = std::make_unique<CGoBoardStudy>();
  SetStudyBoard(m_pBoard.get());
  m_pPosition = std::make_unique<CGoDiagram>();
  m_pBoard->SetDiagram(m_pPosition.get());
  m_pPosition->SetState(-1);
  m_pBoard->SetPixelOffset(0, 0);
  m_pBoard->SetBoardSize(508, 508);
  m_pBoard->SetGridOrigin(20, 20);
  // 19 lines at 26 pixels span 18 * 26 = 468, and a margin of 20 on both sides gives the board
  // size of 508.
  m_pBoard->SetCellSize(26, 26);
  m_pBoard->SetRowShift(0);
  m_pBoard->SetColumnShift(0);
  m_pBoard->Reset();
  // Must follow Reset, which sets this state from g_nMoveStyle.
  m_pBoard->SetAwaitingTarget(true);
}
