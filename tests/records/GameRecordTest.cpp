/*
 * These tests pin down the two byte forms of a GameRecord: the archive file and the body of a
 * resume request. Store and Load pass a record through Serialize in memory, and ExpectSameRecord
 * compares the results field by field. The golden record and its golden bytes serve as the fixed
 * reference in both directions, so an error made alike in writing and reading still shows. The
 * file stores its numbers low byte first, the request body high byte first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"
#include "records/GameRecord.h"
#include "tests/records/RecordFixtures.h"
#include "wire/GameBodies.h"

namespace {

using recordtest::Bytes;
using recordtest::GoldenRecord;
using recordtest::kGoldenRecordBytes;

// Works on a copy, since the same Serialize also loads and so needs a record it may change.
std::vector<BYTE> Store(GameRecord record) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  record.Serialize(ar);
  // Closing pushes out what the archive still buffers, so it must come before the bytes are
  // fetched.
  ar.Close();
  return file.GetWritten();
}

// A CArchiveException from damaged bytes passes through to the caller, which the damage test
// relies on.
GameRecord Load(const std::vector<BYTE>& bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  GameRecord record;
  record.Serialize(ar);
  return record;
}

void ExpectSameRecord(const GameRecord& a, const GameRecord& b) {
  EXPECT_EQ(a.m_nMySeat, b.m_nMySeat);
  EXPECT_EQ(a.m_dwSaveTick, b.m_dwSaveTick);
  EXPECT_EQ(a.m_nSeatCount, b.m_nSeatCount);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(a.m_nUserId[i], b.m_nUserId[i]);
    EXPECT_EQ(a.m_nOrder[i], b.m_nOrder[i]);
    EXPECT_EQ(a.m_strName[i], b.m_strName[i]);
    EXPECT_EQ(a.m_nUndoCount[i], b.m_nUndoCount[i]);
  }
  EXPECT_EQ(a.m_dVersion, b.m_dVersion);
  EXPECT_EQ(a.m_nStartOrder, b.m_nStartOrder);
  EXPECT_EQ(a.m_nFirstOrder, b.m_nFirstOrder);
  EXPECT_EQ(a.m_nTurnOrder, b.m_nTurnOrder);
  EXPECT_EQ(a.m_nSpareSetting, b.m_nSpareSetting);
  EXPECT_EQ(a.m_nBasicTime, b.m_nBasicTime);
  EXPECT_EQ(a.m_nPeriodCount, b.m_nPeriodCount);
  EXPECT_EQ(a.m_nPeriodLength, b.m_nPeriodLength);
  EXPECT_EQ(a.m_nHandicap, b.m_nHandicap);
  EXPECT_EQ(a.m_nKomi, b.m_nKomi);
  EXPECT_EQ(a.m_nUndoLimit, b.m_nUndoLimit);
  EXPECT_EQ(a.m_nMoveCount, b.m_nMoveCount);
  // Stops this function when the lengths differ, so that the loop never indexes past the shorter
  // list.
  ASSERT_EQ(a.m_Moves.size(), b.m_Moves.size());
  for (size_t i = 0; i < a.m_Moves.size(); ++i) {
    SCOPED_TRACE(i);
    const MoveRecord& x = a.m_Moves[i];
    const MoveRecord& y = b.m_Moves[i];
    EXPECT_EQ(x.m_nKind, y.m_nKind);
    EXPECT_EQ(x.m_nColor, y.m_nColor);
    EXPECT_EQ(x.m_nPieceKind, y.m_nPieceKind);
    EXPECT_EQ(x.m_nFrom, y.m_nFrom);
    EXPECT_EQ(x.m_nTo, y.m_nTo);
    EXPECT_EQ(x.m_nRound, y.m_nRound);
    EXPECT_EQ(x.m_nSeconds, y.m_nSeconds);
  }
}

TEST(GameRecordFile, WritesTheGoldenBytes) {
  EXPECT_EQ(Store(GoldenRecord()), kGoldenRecordBytes());
}

TEST(GameRecordFile, ReadsTheGoldenBytes) {
  ExpectSameRecord(Load(kGoldenRecordBytes()), GoldenRecord());
}

TEST(GameRecordFile, AMoveIsEighteenBytes) {
  GameRecord record = GoldenRecord();
  // Only the difference of two sizes is used, so the length of the head and names does not matter.
  const size_t two = Store(record).size();
  record.m_Moves.push_back(record.m_Moves.back());
  // The count is a field of its own and has to be kept in step with m_Moves by hand.
  record.m_nMoveCount = 3;
  EXPECT_EQ(Store(record).size() - two, static_cast<size_t>(kRecordMoveBytes));
  EXPECT_EQ(kRecordMoveBytes, 18);
}

TEST(GameRecordFile, RoundTripsLongNamesAndManyMoves) {
  GameRecord record = GoldenRecord();
  // 254 and 255 lie on either side of the point where the length prefix changes its form.
  record.m_strName[0] = CString('a', 254);
  record.m_strName[1] = CString('b', 255);
  record.m_Moves.clear();
  for (SHORT i = 0; i < 300; ++i) {
    MoveRecord move{};
    move.m_nKind = 2;
    move.m_nColor = static_cast<SHORT>(i % 2);
    move.m_nPieceKind = 1;
    // Gives each of the 300 moves a different point: i = 299 becomes 14 * 100 + 15 = 1415.
    move.m_nFrom = move.m_nTo = (i % 19) * 100 + (i / 19) % 19;
    move.m_nRound = static_cast<SHORT>(i / 2 + 1);
    move.m_nSeconds = static_cast<SHORT>(i * 7 % 60);
    record.m_Moves.push_back(move);
  }
  record.m_nMoveCount = 300;
  const std::vector<BYTE> bytes = Store(record);
  // The 254-byte name has a one-byte prefix, the 255-byte one 0xFF and a 16-bit length.
  EXPECT_EQ(bytes[8], 254);
  // The second name starts at 8 + 1 + 254 = 263: the marker 0xFF, then 255 as FF 00, low byte
  // first.
  EXPECT_EQ(bytes[8 + 1 + 254], 0xFF);
  EXPECT_EQ(bytes[8 + 1 + 254 + 1], 0xFF);
  EXPECT_EQ(bytes[8 + 1 + 254 + 2], 0x00);
  ExpectSameRecord(Load(bytes), record);
}

TEST(GameRecordFile, DamagedFilesThrow) {
  const std::vector<BYTE> good = kGoldenRecordBytes();
  // Offsets in the golden file: seat count at 30, move count at 62.
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  std::vector<Case> cases;
  // The cuts fall in different parts of the file; 63 leaves one byte of the two-byte move count,
  // and the last one takes a single byte off the final move.
  for (size_t cut : {size_t{0}, size_t{4}, size_t{9}, size_t{27}, size_t{40}, size_t{63}, good.size() - 1})
    cases.push_back({"cut", std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(cut))});
  // Overwrites bytes in a copy of the good file and never lengthens it, so the patch has to fit
  // inside.
  auto patched = [&](size_t at, std::initializer_list<int> b) {
    std::vector<BYTE> v = good;
    for (int x : b) v[at++] = static_cast<BYTE>(x);
    return v;
  };
  // A record has room for two seats, so 3 must be refused, as must the -1 of the next case.
  cases.push_back({"three seats", patched(30, {0x03, 0x00})});
  cases.push_back({"negative seats", patched(30, {0xFF, 0xFF})});
  cases.push_back({"negative moves", patched(62, {0xFE, 0xFF})});
  // 32767 moves of 18 bytes would need 589806 bytes, far more than the file has.
  cases.push_back({"huge moves", patched(62, {0xFF, 0x7F})});
  // A name whose length runs past the end of the file, and one longer than any name may be.
  cases.push_back({"name past the end", patched(8, {0xFF, 0xF0, 0x00})});
  std::vector<BYTE> longName = Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, 0xFF, 0x01, 0x20});
  // The claimed length is 0x2001, or 8193, and that many bytes are really there with 64 to spare.
  // The name therefore does not run out of data, and its length alone has to be the reason for the
  // refusal.
  longName.resize(longName.size() + 0x2001 + 64, 'x');
  cases.push_back({"name too long", longName});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(c.bytes.size());
    EXPECT_THROW(Load(c.bytes), CArchiveException);
  }
}

TEST(ResumeRequestBody, ComposedFromARecord) {
  const GameRecord record = GoldenRecord();
  const std::vector<BYTE> body = record.MakeResumeRequestBody(1);
  // 52 bytes of head and 20 for each of the two moves, 92 in all. A move takes two bytes more than
  // in the file because of its padding.
  ASSERT_EQ(body.size(), 52u + 20u * 2u);
  const std::vector<BYTE> head(body.begin(), body.begin() + 52);
  EXPECT_EQ(head, Bytes({
                      0x00, 0x01,              // requester's seat
                      0x00, 0x00,              // reserved
                      0x01, 0x02, 0x03, 0x04,  // save tick
                      0x00, 0x02,              // seat count
                      0x00, 0x00,              // reserved
                      0x02, 0xFA, 0xF5, 0xB8,  // user id of stored seat 0
                      0x00, 0x00, 0x03, 0xE9,  // user id of stored seat 1
                      0x00, 0x00,              // order of stored seat 0
                      0x00, 0x01,              // order of stored seat 1
                      0x00, 0x00,              // start order
                      0x00, 0x00,              // first order
                      0x00, 0x01,              // turn order
                      0x00, 0x1E,              // basic time 30 s
                      0x00, 0x00,              // spare time setting
                      0x00, 0x3C,              // period length 60 s (at 34)
                      0x00, 0x03,              // period count 3 (at 36)
                      0x00, 0x01,              // undo count of seat 0
                      0x00, 0x00,              // undo count of seat 1
                      0x00, 0x00,              // handicap
                      0x00, 0x07,              // komi
                      0x00, 0x0A,              // undo limit
                      0x00, 0x02,              // move count M (at 48)
                      0x00, 0x00,              // reserved
                  }));
  const std::vector<BYTE> first(body.begin() + 52, body.begin() + 72);
  EXPECT_EQ(first, Bytes({
                       0x00, 0x02,              // kind
                       0x00, 0x00,              // colour
                       0x00, 0x01,              // piece kind
                       0x00, 0x00,              // padding
                       0x00, 0x00, 0x01, 0x2F,  // from 303
                       0x00, 0x00, 0x01, 0x2F,  // to 303
                       0x00, 0x05,              // seconds used
                       0x00, 0x01,              // round
                   }));

  // The receiving side takes back every field the head carries.
  ResumeRequestBody wire{};
  // Reading starts from the composed bytes, so this checks that writer and reader agree on the
  // layout.
  ASSERT_TRUE(wire.ReadFrom(body.data(), body.size()));
  GameRecord back;
  back.TakeResumeHead(wire);
  GameRecord expected = record;
  // The seat comes from the request, not from the saved record. Names and moves do not travel in
  // the head, but the move count does, so m_nMoveCount stays at 2 while m_Moves is empty.
  expected.m_nMySeat = 1;
  expected.m_strName[0] = expected.m_strName[1] = CString();
  expected.m_Moves.clear();
  ExpectSameRecord(back, expected);
}

}  // namespace
