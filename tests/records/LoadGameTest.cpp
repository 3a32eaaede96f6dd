/*
 * Checks how CResumeManager reads a record file back into a GameRecord. The tests write bytes into
 * the fixture's own folder, or name a file that is not there, wrap the path in a ResumeEntry and
 * call LoadGameForResume. They then look at the record, at the nicknames in the global player
 * manager and at the message boxes. A load can change the players at the table as well as the
 * record, so a refused file must leave both as they were.
 */
#include <gtest/gtest.h>

#include "platform/base/FixedString.h"
#include "tests/records/RecordFixtures.h"
#include "tests/records/RecordTable.h"

namespace {

using recordtest::GoldenRecord;
using recordtest::kGoldenRecordBytes;
using recordtest::RecordTableTest;

class LoadGameTest : public RecordTableTest {
 public:
  // Fills in only the path of the entry. Calls with the default name overwrite the same file, so a
  // loop over cases leaves one file behind.
  ResumeEntry WriteRecordFile(const std::vector<BYTE>& bytes, const char* name = "game.gor") {
    TempDir::Write(m_dir / name, std::string(bytes.begin(), bytes.end()));
    ResumeEntry entry;
    entry.m_strPath = (m_dir / name).c_str();
    return entry;
  }
  static CString Nick(DWORD id) { return FixedToString(GetPlayerManager()->FindById(id)->nickname); }
};

TEST_F(LoadGameTest, AMissingFileFailsSilently) {
  GameRecord record;
  ResumeEntry entry;
  entry.m_strPath = (m_dir / "none.gor").c_str();
  EXPECT_FALSE(CResumeManager().LoadGameForResume(entry, &record));
  EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

TEST_F(LoadGameTest, DamagedFilesAreRefusedAndChangeNothing) {
  SeatPlayers(0);
  const std::vector<BYTE> good = kGoldenRecordBytes();
  // Overwrites bytes of a copy in place, so the length stays the same and the offsets are those
  // listed beside the golden bytes.
  auto patched = [&](size_t at, std::initializer_list<int> b) {
    std::vector<BYTE> v = good;
    for (int x : b) v[at++] = static_cast<BYTE>(x);
    return v;
  };
  // The cut leaves 95 of 100 bytes, and the second move starts at 82. 0xFF, 0xFF, 0x7F is the long
  // form of a string length, 0x7FFF or 32767. 0x00, 0x40 is a count of 16384 where two moves
  // follow.
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  } cases[] = {
      {"empty", {}},
      {"cut in a move", std::vector<BYTE>(good.begin(), good.end() - 5)},
      {"three seats", patched(30, {0x03, 0x00})},
      {"negative move count", patched(62, {0xFF, 0xFF})},
      {"move count past the end", patched(62, {0x00, 0x40})},
      {"name past the end", patched(8, {0xFF, 0xFF, 0x7F})},
      {"version 2.0", patched(0, {0, 0, 0, 0, 0, 0, 0x00, 0x40})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameRecord record = GoldenRecord();
    // Differs from the name in the file, so a load that fills the record before it fails would
    // show.
    record.m_strName[0] = "kept";
    m_ui.AnswerMessageBox("文件版本太低,无法进行续盘!", IDOK);
    EXPECT_FALSE(CResumeManager().LoadGameForResume(WriteRecordFile(c.bytes), &record));
    EXPECT_EQ(m_ui.PendingAnswers(), 0u) << "the refusal is shown";
    EXPECT_EQ(record.m_strName[0], "kept");
    EXPECT_EQ(record.m_Moves.size(), 2u);
    EXPECT_EQ(Nick(kMyId), "A");
  }
}

TEST_F(LoadGameTest, LocalModeGivesTheTableTheStoredNames) {
  SeatPlayers(0);
  g_nLocalMode = 1;
  GameRecord record;
  ASSERT_TRUE(CResumeManager().LoadGameForResume(WriteRecordFile(kGoldenRecordBytes()), &record));
  // Order 0 (black) is seat 0, me; order 1 is the opponent.
  EXPECT_EQ(record.m_nUserId[0], static_cast<LONG>(kMyId));
  EXPECT_EQ(record.m_nUserId[1], static_cast<LONG>(kOpponentId));
  EXPECT_EQ(Nick(kMyId), "黑方");
  EXPECT_EQ(Nick(kOpponentId), "白方");
  EXPECT_EQ(record.m_Moves.size(), 2u);
  EXPECT_EQ(record.m_nMoveCount, 2);
}

// A stored id that is at the table keeps its place, and the other place gets the remaining player.
TEST_F(LoadGameTest, NetworkModeFitsTheIdsToTheSeats) {
  SeatPlayers(0);
  g_nLocalMode = 0;
  struct Case {
    LONG stored0, stored1;
    LONG want0, want1;
  } cases[] = {
      {77, 88, kMyId, kOpponentId},                // neither at the table: seats 0 and 1
      {77, kMyId, kOpponentId, kMyId},             // the second is at seat 0: the first gets seat 1
      {static_cast<LONG>(kOpponentId), 5, kOpponentId, kMyId},  // the first is at seat 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored0);
    GameRecord stored = GoldenRecord();
    stored.m_nUserId[0] = c.stored0;
    stored.m_nUserId[1] = c.stored1;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    stored.Serialize(ar);
    // CArchive buffers what it stores, so it is closed before the bytes are taken.
    ar.Close();
    GameRecord record;
    ASSERT_TRUE(CResumeManager().LoadGameForResume(WriteRecordFile(file.GetWritten()), &record));
    EXPECT_EQ(record.m_nUserId[0], c.want0);
    EXPECT_EQ(record.m_nUserId[1], c.want1);
    EXPECT_EQ(Nick(kMyId), "A") << "network mode keeps the table's names";
  }
}

}  // namespace
