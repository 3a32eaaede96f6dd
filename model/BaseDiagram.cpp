#include "model/BaseDiagram.h"

#include <algorithm>

#include "model/GlobalState.h"
#include "model/Registries.h"

namespace {
std::vector<PointCode>* ChangedPoints(IGameBoard* board) {
  return board ? &board->GetChangedPoints() : nullptr;
}

void Append(std::vector<PointCode>* changed, PointCode code) {
  if (changed) changed->push_back(code);
}

void Clear(std::vector<PointCode>* changed) {
  if (changed) changed->clear();
}
}  // namespace

CBaseDiagram::~CBaseDiagram() = default;

MoveKey CBaseDiagram::KeyOf(SHORT round, SHORT colour) const { return round * g_nSeatCount + colour; }

ICaptureSink& CBaseDiagram::Captures() {
  if (m_bLivePosition) {
    if (ICaptureSink* sink = LookUpLiveCaptureSink()) return *sink;
  }
  return m_ownCaptures;
}

CBasePiece* CBaseDiagram::Own(std::unique_ptr<CBasePiece> piece) {
  m_listOwned.push_back(std::move(piece));
  return m_listOwned.back().get();
}

bool CBaseDiagram::IsOwned(const CBasePiece* piece) const {
  for (const auto& owned : m_listOwned) {
    if (owned.get() == piece) return true;
  }
  return false;
}

void CBaseDiagram::RestorePiece(PointCode code, CBasePiece* piece) { m_mapBoard.emplace(code, piece); }

void CBaseDiagram::ApplyMove(SHORT round, SHORT colour, CBasePoint from, CBasePoint to, IGameBoard* board) {
  MoveRecord record;
  record.m_nKind = MOVEKIND_MOVE;
  record.m_nColor = colour;
  record.m_nPieceKind = 1;
  record.m_nFrom = from.GetCode();
  record.m_nTo = to.GetCode();
  record.m_nRound = round;
  ApplyMoveRecord(&record, board);
}

void CBaseDiagram::CreatePieceAt(CBasePoint point, SHORT kind, SHORT colour, SHORT imageStyle) {
  CBasePieceFactory* factory = GetPieceFactory();
  if (!factory) return;
  std::unique_ptr<CBasePiece> piece = factory->CreatePiece(colour, kind, imageStyle);
  if (!piece) return;
  m_mapBoard.emplace(point.GetCode(), Own(std::move(piece)));
}

void CBaseDiagram::PutPieceAt(CBasePoint point, std::unique_ptr<CBasePiece> piece) {
  if (!piece) return;
  m_mapBoard.emplace(point.GetCode(), Own(std::move(piece)));
}

int CBaseDiagram::ComparePiecesAt(CBasePoint from, CBasePoint to) const {
  const CBasePiece* mover = GetPieceAt(from);
  const CBasePiece* defender = GetPieceAt(to);
  if (!mover || !defender || mover->IsSameRankOtherColor(defender)) return 0;
  return mover->IsHigherRank(defender) ? 1 : -1;
}

bool CBaseDiagram::IsOtherColorAt(CBasePoint p, CBasePoint q) const {
  const CBasePiece* a = GetPieceAt(p);
  const CBasePiece* b = GetPieceAt(q);
  return a && b && a->IsOtherColor(*b);
}

void CBaseDiagram::ClearPosition() {
  m_mapAdded.clear();
  m_mapRemoved.clear();
  m_mapCaptured.clear();
  m_mapBoard.clear();
}

void CBaseDiagram::OnPiecePlaced(SHORT, SHORT, CBasePoint, IGameBoard*, int) {}

void CBaseDiagram::Reset() {
  m_mapBoard.clear();
  m_mapAdded.clear();
  m_mapRemoved.clear();
  m_mapCaptured.clear();
  m_listOwned.clear();
  m_nRound = 1;
  m_mapMoves.clear();
}

CBasePiece* CBaseDiagram::GetPieceAt(CBasePoint point) const {
  auto it = m_mapBoard.find(point.GetCode());
  return it == m_mapBoard.end() ? nullptr : it->second;
}

bool CBaseDiagram::HasPieceAt(CBasePoint point, CBasePiece* piece) const {
  const CBasePiece* found = GetPieceAt(point);
  if (!found) return false;
  if (piece) *piece = *found;
  return true;
}

void CBaseDiagram::RemovePiece(SHORT round, SHORT colour, CBasePoint point, bool record) {
  auto it = m_mapBoard.find(point.GetCode());
  if (it == m_mapBoard.end()) return;
  if (record) m_mapRemoved[KeyOf(round, colour)][it->first] = it->second;
  m_mapBoard.erase(it);
}

bool CBaseDiagram::PlacePiece(SHORT round, SHORT colour, CBasePoint from, CBasePoint to, bool record) {
  const MoveKey key = KeyOf(round, colour);
  CBasePiece* piece = GetPieceAt(from);
  if (!piece) {
    auto removed = m_mapRemoved.find(key);
    if (removed != m_mapRemoved.end()) {
      // A piece this half-move took away goes back; nothing else may take its place.
      auto it = removed->second.find(from.GetCode());
      if (it == removed->second.end()) return false;
      piece = it->second;
    } else if (g_nMoveStyle == 1) {
      CBasePieceFactory* factory = GetPieceFactory();
      std::unique_ptr<CBasePiece> made = factory ? factory->CreatePiece(colour, 1, 1) : nullptr;
      if (!made) return false;
      // With two seats: 1 for black's first stone, 2 for white's first, ... (the key minus 1).
      made->SetSequence(static_cast<SHORT>(colour + 2 * round - 1));
      piece = Own(std::move(made));
    } else {
      return false;
    }
  }
  const bool placed = m_mapBoard.emplace(to.GetCode(), piece).second;
  if (record) m_mapAdded[key][to.GetCode()] = piece;
  return placed;
}

void CBaseDiagram::StoreMoveRecord(const MoveRecord* record) {
  if (!record || record->m_nKind == MOVEKIND_SKIP) return;
  const MoveKey key = KeyOf(record->m_nRound, record->m_nColor);
  m_nLastKey = key;
  m_nDisplayedKey = key;
  m_mapMoves[key] = MoveEntry::FromRecord(*record);
}

void CBaseDiagram::NoteUnstoredHalfMove(SHORT round, SHORT colour) {
  m_nLastKey = KeyOf(round, colour);
  m_nDisplayedKey = m_nLastKey;
}

void CBaseDiagram::ApplyMoveRecord(const MoveRecord* record, IGameBoard* board) {
  if (!record) return;
  StoreMoveRecord(record);
  if (record->m_nKind == MOVEKIND_PASS || record->m_nFrom < 0 || record->m_nTo < 0) return;
  const CBasePoint from = CBasePoint::FromCode(record->m_nFrom);
  const CBasePoint to = CBasePoint::FromCode(record->m_nTo);
  const SHORT round = record->m_nRound;
  const SHORT colour = record->m_nColor;
  if (g_nMoveStyle == 1) {
    // A placement on an occupied point is stored but changes nothing: the stone already there is not
    // this half-move's, so it must not be recorded as added (undo would remove it), and nothing is
    // captured around it. A placement that puts no stone down captures nothing either.
    if (HasPieceAt(from)) return;
    if (PlacePiece(round, colour, from, from, true)) OnPiecePlaced(round, colour, from, board, 1);
  } else if (g_nMoveStyle == 0) {
    if (HasPieceAt(to)) {
      const int comparison = ComparePiecesAt(from, to);
      RemovePiece(round, colour, to, true);
      RemovePiece(round, colour, from, true);
      if (comparison == 1) {
        PlacePiece(round, colour, from, to, true);
      } else if (comparison == -1) {
        PlacePiece(round, colour, to, to, true);
      }
    } else {
      RemovePiece(round, colour, from, true);
      PlacePiece(round, colour, from, to, true);
      OnPiecePlaced(round, colour, to, board, 1);
    }
  } else if (!(from == to)) {
    RemovePiece(round, colour, from, true);
    PlacePiece(round, colour, from, to, true);
  } else {
    PlacePiece(round, colour, from, from, true);
  }
}

void CBaseDiagram::UndoRounds(int rounds, int, int, IGameBoard* board) {
  // With no seats there are no half-move keys to walk, and a count below one takes nothing back (a
  // negative count must not raise the round): nothing happens.
  const int seats = g_nSeatCount;
  if (seats <= 0 || rounds < 1) return;
  // The rounds played are judged from the newest half-move, which every client shares: a client
  // that advances its round on its own side's moves is one round ahead while the other side is to
  // move. (A position just reset still shows the last game's keys; its own round says 1.)
  const MoveKey top = m_nDisplayedKey;
  const int r = std::min<int>(m_nRound, (top + 1) / seats);
  if (r < 2 || rounds >= r) return;
  // The walk covers rounds x seats consecutive keys from the newest half-move down, a pass that was
  // not stored included, so exactly `rounds` half-moves of every side go and the side to move and
  // every client's round stay in step with what remains.
  std::vector<PointCode>* changed = ChangedPoints(board);
  MoveKey cursor = top;
  for (int i = 0; i < rounds * seats; ++i, --cursor) {
    m_mapMoves.erase(cursor);
    Clear(changed);
    const SHORT round = static_cast<SHORT>(cursor / seats);
    const SHORT colour = static_cast<SHORT>(cursor % seats);
    if (auto added = m_mapAdded.find(cursor); added != m_mapAdded.end()) {
      for (const auto& [code, piece] : added->second) {
        RemovePiece(round, colour, CBasePoint::FromCode(code), false);
        Append(changed, code);
      }
      m_mapAdded.erase(added);
    }
    if (auto removed = m_mapRemoved.find(cursor); removed != m_mapRemoved.end()) {
      for (const auto& [code, piece] : removed->second) {
        const CBasePoint point = CBasePoint::FromCode(code);
        PlacePiece(round, colour, point, point, false);
        Append(changed, code);
      }
      m_mapRemoved.erase(cursor);
    }
    if (auto captured = m_mapCaptured.find(cursor); captured != m_mapCaptured.end()) {
      for (size_t n = 0; n < captured->second.size(); ++n) AddPrisoners(colour, -1);
      m_mapCaptured.erase(captured);
    }
  }
  // The newest half-move left, stored or not.
  m_nLastKey = cursor;
  m_nDisplayedKey = cursor;
  m_nRound = static_cast<SHORT>(m_nRound - rounds);
  OnHistoryMoved();
}

void CBaseDiagram::DropMoveRecord(MoveKey key) {
  if (m_mapMoves.erase(key) == 0) return;
  m_nLastKey = key - 1;
  m_nDisplayedKey = key - 1;
}

void CBaseDiagram::StepBack(IGameBoard* board) {
  if (g_nSeatCount <= 0 || m_nDisplayedKey < 2) return;
  std::vector<PointCode>* changed = ChangedPoints(board);
  Clear(changed);
  const MoveKey key = m_nDisplayedKey;
  // A piece comes off (and later back on) only while it is the one standing on its point, so a step
  // never removes a piece some other half-move put there.
  if (auto added = m_mapAdded.find(key); added != m_mapAdded.end()) {
    for (const auto& [code, piece] : added->second) {
      auto on = m_mapBoard.find(code);
      if (on != m_mapBoard.end() && on->second == piece) m_mapBoard.erase(on);
      Append(changed, code);
    }
  }
  for (const HistoryMap* history : {&m_mapRemoved, &m_mapCaptured}) {
    if (auto taken = history->find(key); taken != history->end()) {
      for (const auto& [code, piece] : taken->second) {
        RestorePiece(code, piece);
        Append(changed, code);
      }
    }
  }
  --m_nDisplayedKey;
  OnHistoryMoved();
}

void CBaseDiagram::StepForward(IGameBoard* board) {
  if (g_nSeatCount <= 0 || m_nDisplayedKey >= m_nLastKey) return;
  const MoveKey key = ++m_nDisplayedKey;
  std::vector<PointCode>* changed = ChangedPoints(board);
  Clear(changed);
  for (const HistoryMap* history : {&m_mapRemoved, &m_mapCaptured}) {
    if (auto taken = history->find(key); taken != history->end()) {
      for (const auto& [code, piece] : taken->second) {
        auto on = m_mapBoard.find(code);
        if (on != m_mapBoard.end() && on->second == piece) m_mapBoard.erase(on);
        Append(changed, code);
      }
    }
  }
  if (auto added = m_mapAdded.find(key); added != m_mapAdded.end()) {
    for (const auto& [code, piece] : added->second) {
      RestorePiece(code, piece);
      Append(changed, code);
    }
  }
  m_nRound = static_cast<SHORT>(m_nDisplayedKey / g_nSeatCount);
  OnHistoryMoved();
}

void CBaseDiagram::GoToHalfMove(MoveKey key, IGameBoard* board) {
  // The current half-move is the displayed one (after a forward step the round is the displayed key
  // divided by the seats, so round x seats + the seat of that half-move is the displayed key). A step
  // that moves nothing (the start or the end of the history, or no seats) ends the walk, so an
  // unreachable key cannot hang it.
  while (m_nDisplayedKey != key) {
    const MoveKey before = m_nDisplayedKey;
    if (m_nDisplayedKey > key) {
      StepBack(board);
    } else {
      StepForward(board);
    }
    if (m_nDisplayedKey == before) break;
  }
}

void CBaseDiagram::ReplayRecords(IGameBoard* board) {
  // Each entry is applied as the record it was stored from, so it is stored back unchanged.
  const MoveMap entries = m_mapMoves;
  for (const auto& [key, entry] : entries) {
    const MoveRecord record = entry.ToRecord();
    ApplyMoveRecord(&record, board);
    if (entry.colour == g_nSeatCount - 1) NextRound();
  }
}
