/*
 * Carries out captures and ko on the Go position, and tests a move before it is played. The
 * liberty search serves both uses: it collects one chain in m_listGroup and treats m_ptCurrent as
 * filled. So m_ptCurrent has to be set and the list cleared before a new search starts. The ban in
 * force sits in m_listKo, while m_mapKoHistory keeps the result of each placed stone so that
 * moving through the history can restore it.
 */
#include "model/GoDiagram.h"

#include <algorithm>

#include "model/GlobalState.h"

namespace {
SHORT OtherColor(SHORT colour) { return static_cast<SHORT>((colour + 1) % 2); }
}  // namespace

// The point is changed even when the result is false, so callers pass a copy: from x = 0,
// direction 0 leaves x = -1.
bool CGoDiagram::StepToNeighbour(int direction, CBasePoint* point) const {
  switch (direction) {
    case 0:
      point->SetX(static_cast<SHORT>(point->GetX() - 1));
      break;
    case 1:
      point->SetX(static_cast<SHORT>(point->GetX() + 1));
      break;
    case 2:
      point->SetY(static_cast<SHORT>(point->GetY() - 1));
      break;
    case 3:
      point->SetY(static_cast<SHORT>(point->GetY() + 1));
      break;
    default:
      break;
  }
  return IsValidGameBoardPoint(*point);
}

bool CGoDiagram::IsInGroupList(CBasePoint point) const {
  return std::find(m_listGroup.begin(), m_listGroup.end(), point.GetCode()) != m_listGroup.end();
}

// The group list doubles as the visited mark that ends the recursion. After false it holds the
// whole chain, or nothing if the first point was off the board or not of this colour; after true
// it may hold only part of the chain.
bool CGoDiagram::HasLiberty(SHORT colour, CBasePoint point, IGameBoard* board) {
  if (!board->IsValidPoint(point)) return false;
  if (IsInGroupList(point)) return false;
  CBasePiece piece;
  if (!board->HasPieceAt(point, &piece)) return true;
  if (piece.GetColor() != colour) return false;
  m_listGroup.push_back(point.GetCode());
  for (int direction = 0; direction < 4; ++direction) {
    CBasePoint neighbour = point;
    // While a move is only being tested its point is still empty on the board; without this
    // exclusion it would count as a liberty.
    if (StepToNeighbour(direction, &neighbour) && !(neighbour == m_ptCurrent) &&
        HasLiberty(colour, neighbour, board)) {
      return true;
    }
  }
  return false;
}

void CGoDiagram::OnPiecePlaced(SHORT round, SHORT colour, CBasePoint point, IGameBoard* board, int) {
  // An earlier territory judgement no longer holds.
  m_mapEmpty.clear();
  m_mapRegions.clear();
  m_mapOwner.clear();
  m_listKo.clear();
  m_ptCurrent = point;
  const SHORT other = OtherColor(colour);
  const MoveKey key = KeyOf(round, colour);
  PointCode koPoint = NO_POINT;
  // Counts over all four directions: two single stones taken on opposite sides give 2, so neither
  // becomes a ko point.
  int capturedCount = 0;
  for (int direction = 0; direction < 4; ++direction) {
    CBasePoint neighbour = point;
    if (!StepToNeighbour(direction, &neighbour)) continue;
    m_listGroup.clear();
    if (HasLiberty(other, neighbour, board)) continue;
    if (m_listGroup.size() == 1) {
      // Ko: a single stone taken by a stone whose every on-board neighbour is an opponent stone (the
      // captured stone is still on the board here and counts as one).
      bool surrounded = true;
      for (int d = 0; d < 4 && surrounded; ++d) {
        CBasePoint around = point;
        // The board edge counts as closed, so in a corner two opponent neighbours are enough.
        if (!StepToNeighbour(d, &around)) continue;
        CBasePiece piece;
        if (!board->HasPieceAt(around, &piece) || piece.GetColor() == colour) surrounded = false;
      }
      if (surrounded) koPoint = m_listGroup.front();
    }
    for (PointCode code : m_listGroup) {
      const CBasePoint stone = CBasePoint::FromCode(code);
      CBasePiece* piece = GetPieceAt(stone);
      // A chain can touch the new stone on two sides; a stone already gone from the position is
      // not counted as a prisoner again.
      if (!piece) continue;
      CapturedMap()[key][code] = piece;
      RemovePiece(round, colour, stone, true);
      AddPrisoners(colour, 1);
      ++capturedCount;
    }
  }
  // Only a move that captured exactly one stone in all sets a ban.
  if (capturedCount != 1) koPoint = NO_POINT;
  if (koPoint != NO_POINT) m_listKo.assign(1, koPoint);
  // Stored even when there is no ban; otherwise stepping back to this move would pick up the ban
  // of an older one.
  m_mapKoHistory[key] = koPoint;
}

void CGoDiagram::Reset() {
  // Adding the negated count brings a counter to zero, for example 7 + (-7).
  AddPrisoners(0, static_cast<SHORT>(-GetPrisoners(0)));
  AddPrisoners(1, static_cast<SHORT>(-GetPrisoners(1)));
  m_listKo.clear();
  m_mapKoHistory.clear();
  CBaseDiagram::Reset();
}

void CGoDiagram::OnHistoryMoved() {
  // Half-moves beyond the newest stored one were taken back; the ban in force is the one the last
  // stone placed up to the displayed half-move left (a pass leaves it as it was).
  m_mapKoHistory.erase(m_mapKoHistory.upper_bound(GetLastKey()), m_mapKoHistory.end());
  m_listKo.clear();
  // Finds the greatest key not above the displayed one: with keys 2, 3 and 5 and 4 displayed, it
  // stops at 5 and steps back to 3. The test against begin() covers a display before the first
  // stored stone.
  auto it = m_mapKoHistory.upper_bound(GetDisplayedKey());
  if (it != m_mapKoHistory.begin() && (--it)->second != NO_POINT) m_listKo.assign(1, it->second);
}

// The ko test comes first because retaking a ko captures a stone, which the last test would
// accept. After that, one empty neighbour or one friendly chain with another liberty is enough.
bool CGoDiagram::IsForbiddenMove(SHORT colour, CBasePoint point, IGameBoard* board) {
  if (std::find(m_listKo.begin(), m_listKo.end(), point.GetCode()) != m_listKo.end()) return true;
  m_ptCurrent = point;
  for (int direction = 0; direction < 4; ++direction) {
    CBasePoint neighbour = point;
    if (!StepToNeighbour(direction, &neighbour)) continue;
    m_listGroup.clear();
    if (HasLiberty(colour, neighbour, board)) return false;
  }
  return !CapturesAny(colour, point, board);
}

bool CGoDiagram::CapturesAny(SHORT colour, CBasePoint point, IGameBoard* board) {
  m_ptCurrent = point;
  const SHORT other = OtherColor(colour);
  for (int direction = 0; direction < 4; ++direction) {
    CBasePoint neighbour = point;
    if (!StepToNeighbour(direction, &neighbour)) continue;
    m_listGroup.clear();
    // An empty list means that the neighbour is not an opponent stone, so a failed search alone
    // does not prove a capture.
    if (!HasLiberty(other, neighbour, board) && !m_listGroup.empty()) {
      m_listGroup.clear();
      return true;
    }
  }
  m_listGroup.clear();
  return false;
}
