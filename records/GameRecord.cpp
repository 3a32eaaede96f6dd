/*
 * Converts a game record between memory and two byte forms: the record file, handled by Serialize,
 * and the network body of a resume request. The request is built in steps: MakeResumeHead copies
 * the fields, Read swaps them to network order, and PackMoves adds the moves behind them.
 * m_nMoveCount and m_Moves must agree, because the head carries the count and the body the moves
 * themselves; loading a file sets both.
 */
#include "records/GameRecord.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/mfc/Archive.h"
#include "wire/GameBodies.h"

GameRecord* g_pResumeRecord = nullptr;

namespace {
[[noreturn]] void Damaged() { throw CArchiveException(CArchiveException::badIndex); }

// The head's words at offsets 20 to 48, in order; the same table serves both directions.
template <class Record>
auto HeadWords(Record& r) {
  // These are 15 fields of 2 bytes each. Their order is the wire layout, so moving an entry
  // changes what the other side reads. A const record yields const pointers, which lets
  // MakeResumeHead use the same table.
  return std::array{&r.m_nOrder[0],     &r.m_nOrder[1],     &r.m_nStartOrder,   &r.m_nFirstOrder,
                    &r.m_nTurnOrder,    &r.m_nBasicTime,    &r.m_nSpareSetting, &r.m_nPeriodLength,
                    &r.m_nPeriodCount,  &r.m_nUndoCount[0], &r.m_nUndoCount[1], &r.m_nHandicap,
                    &r.m_nKomi,         &r.m_nUndoLimit,    &r.m_nMoveCount};
}
// Stops the build when the table and m_nWords differ in length; the loops over the table would
// otherwise overrun the array or leave words unset.
static_assert(std::tuple_size_v<decltype(HeadWords(std::declval<GameRecord&>()))> ==
              std::size(ResumeRequestBody{}.m_nWords));
}  // namespace

void GameRecord::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The counts written are those of what follows, so that the file always reads back.
    const SHORT seats = std::clamp<SHORT>(m_nSeatCount, 0, kRecordSeats);
    ar << m_dVersion << m_strName[0] << m_strName[1] << m_nKomi << m_nHandicap << m_nUndoLimit << m_nMySeat
       << m_dwSaveTick << seats;
    for (int i = 0; i < seats; ++i) ar << m_nUserId[i] << m_nOrder[i];
    ar << m_nStartOrder << m_nFirstOrder << m_nTurnOrder << m_nUndoCount[0] << m_nUndoCount[1] << m_nSpareSetting
       << m_nBasicTime << m_nPeriodCount << m_nPeriodLength << static_cast<SHORT>(m_Moves.size());
    for (const MoveRecord& move : m_Moves)
      ar << move.m_nKind << move.m_nColor << move.m_nPieceKind << move.m_nFrom << move.m_nTo << move.m_nRound
         << move.m_nSeconds;
    return;
  }
  ar.SetMaxStringLength(kMaxRecordText);
  ar >> m_dVersion >> m_strName[0] >> m_strName[1] >> m_nKomi >> m_nHandicap >> m_nUndoLimit >> m_nMySeat >>
      m_dwSaveTick >> m_nSeatCount;
  // Checked before the loop because the count indexes m_nUserId and m_nOrder, which hold two
  // elements each; a count of 3 would write past them.
  if (m_nSeatCount < 0 || m_nSeatCount > kRecordSeats) Damaged();
  for (int i = 0; i < m_nSeatCount; ++i) ar >> m_nUserId[i] >> m_nOrder[i];
  ar >> m_nStartOrder >> m_nFirstOrder >> m_nTurnOrder >> m_nUndoCount[0] >> m_nUndoCount[1] >> m_nSpareSetting >>
      m_nBasicTime >> m_nPeriodCount >> m_nPeriodLength >> m_nMoveCount;
  if (m_nMoveCount < 0) Damaged();
  m_Moves.clear();
  // No room is reserved from the count, so a count larger than the file ends in an archive
  // exception once the data runs out.
  for (int i = 0; i < m_nMoveCount; ++i) {
    MoveRecord move{};
    ar >> move.m_nKind >> move.m_nColor >> move.m_nPieceKind >> move.m_nFrom >> move.m_nTo >> move.m_nRound >>
        move.m_nSeconds;
    m_Moves.push_back(move);
  }
}

ResumeRequestBody GameRecord::MakeResumeHead(SHORT requesterSeat) const {
  ResumeRequestBody head{};
  head.m_nField0 = requesterSeat;
  head.m_nField4 = static_cast<std::int32_t>(m_dwSaveTick);
  head.m_nField8 = m_nSeatCount;
  head.m_nField12 = m_nUserId[0];
  head.m_nField16 = m_nUserId[1];
  const auto words = HeadWords(*this);
  for (size_t i = 0; i < words.size(); ++i) head.m_nWords[i] = *words[i];
  return head;
}

// Expects the head in host order, since the fields are copied unswapped. m_nMoveCount is taken
// from the head while m_Moves stays as it was, so the caller has to supply the moves before the
// two agree.
void GameRecord::TakeResumeHead(const ResumeRequestBody& head) {
  m_nMySeat = head.m_nField0;
  m_dwSaveTick = static_cast<DWORD>(head.m_nField4);
  m_nSeatCount = head.m_nField8;
  m_nUserId[0] = head.m_nField12;
  m_nUserId[1] = head.m_nField16;
  const auto words = HeadWords(*this);
  for (size_t i = 0; i < words.size(); ++i) *words[i] = head.m_nWords[i];
}

DWORD GameRecord::PackMoves(BYTE* buffer) const {
  DWORD n = 0;
  for (const MoveRecord& stored : m_Moves) {
    // The swap is done on a copy, so the record's own moves stay in host order and can be packed
    // again.
    MoveRecord move = stored;
    move.Read();  // the swap is the same in both directions
    std::memcpy(buffer + n, &move, MoveRecord::Size());
    n += MoveRecord::Size();
  }
  return n;
}

std::vector<BYTE> GameRecord::MakeResumeRequestBody(SHORT requesterSeat) const {
  // Sized in full beforehand, because PackMoves writes through a bare pointer and checks no
  // bounds. Three moves take 60 bytes behind the head.
  std::vector<BYTE> body(ResumeRequestBody::Size() + MoveRecord::Size() * m_Moves.size());
  ResumeRequestBody head = MakeResumeHead(requesterSeat);
  head.Read();  // to network order: the swap is the same both ways
  std::memcpy(body.data(), &head, ResumeRequestBody::Size());
  PackMoves(body.data() + ResumeRequestBody::Size());
  return body;
}
