/*
 * Checks what CResumeManager::SaveGame writes, when it writes nothing and how it reports a
 * failure. The argument picks the way: 1 saves a finished game under a name it makes itself, or
 * through a question and the file dialog, depending on g_nSaveType, and 2 always opens the dialog.
 * The game comes from global state set by the fixture, the seated players and the position's move
 * map. The tests read the file back with ReadRecord or count the files in the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "net/LinkDialogs.h"
#include "platform/base/Cp936.h"
#include "platform/mfc/FileDialog.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/FileApi.h"
#include "tests/records/RecordTable.h"

namespace {

using recordtest::RecordTableTest;

// Puts three moves in the position but seats nobody. Tests that need players call SeatPlayers
// themselves.
class SaveGameTest : public RecordTableTest {
 public:
  void SetUp() override {
    // Has to run first: it resets the diagram, which would drop moves added earlier.
    RecordTableTest::SetUp();
    AddMove(2, 0, 303, 1, 5);
    AddMove(3, 1, 1515, 1, 7);  // saved with kind 2 like every move
    AddMove(2, 0, 1503, 2, 9);
  }
};

TEST_F(SaveGameTest, AGameOverRecordHoldsTheGame) {
  SeatPlayers(0);
  CResumeManager().SaveGame(1);
  const auto files = RecordFiles();
  ASSERT_EQ(files.size(), 1u);
  // rfind with position 0 matches only at the start, so this tests the prefix and leaves the rest
  // of the name open.
  EXPECT_EQ(files[0].rfind("A_B_", 0), 0u) << files[0];
  const GameRecord r = ReadRecord(m_dir / files[0]);
  EXPECT_EQ(r.m_dVersion, 1.0);
  EXPECT_EQ(r.m_nMySeat, 0);
  EXPECT_EQ(r.m_nSeatCount, 2);
  EXPECT_EQ(r.m_nUserId[0], static_cast<LONG>(kMyId));
  EXPECT_EQ(r.m_nUserId[1], static_cast<LONG>(kOpponentId));
  EXPECT_EQ(r.m_nOrder[0], 0);
  EXPECT_EQ(r.m_nOrder[1], 1);
  EXPECT_EQ(r.m_strName[0], "A");
  EXPECT_EQ(r.m_strName[1], "B");
  EXPECT_EQ(r.m_nKomi, 7);  // 7.5 truncated
  EXPECT_EQ(r.m_nUndoLimit, 10);
  EXPECT_EQ(r.m_nFirstOrder, 0);
  // SeatPlayers gives the turn to seat 1, which plays white, order 1.
  EXPECT_EQ(r.m_nTurnOrder, 1);
  EXPECT_EQ(r.m_nUndoCount[0], 1);
  EXPECT_EQ(r.m_nUndoCount[1], 0);
  // The time settings come from the clock hook of the fixture, which hands over the period length
  // before the period count.
  EXPECT_EQ(r.m_nBasicTime, 1800);
  EXPECT_EQ(r.m_nPeriodLength, 30);
  EXPECT_EQ(r.m_nPeriodCount, 3);
  ASSERT_EQ(r.m_nMoveCount, 3);
  ASSERT_EQ(r.m_Moves.size(), 3u);
  for (const MoveRecord& m : r.m_Moves) EXPECT_EQ(m.m_nKind, 2);
  EXPECT_EQ(r.m_Moves[1].m_nFrom, 1515);
  EXPECT_EQ(r.m_Moves[1].m_nRound, 1);
  EXPECT_EQ(r.m_Moves[1].m_nSeconds, 7);
  EXPECT_EQ(r.m_Moves[2].m_nRound, 2);
}

TEST_F(SaveGameTest, StoredSeatZeroIsMine) {
  SeatPlayers(1);
  g_fKomi = 0;
  CResumeManager().SaveGame(1);
  ASSERT_EQ(RecordFiles().size(), 1u);
  const GameRecord r = ReadRecord(m_dir / RecordFiles()[0]);
  EXPECT_EQ(r.m_nMySeat, 1);
  EXPECT_EQ(r.m_nUserId[0], static_cast<LONG>(kMyId));
  EXPECT_EQ(r.m_nOrder[0], 1);  // seat 1 plays white
  EXPECT_EQ(r.m_nUserId[1], static_cast<LONG>(kOpponentId));
  // Ids and orders are stored with mine first, but the undo counts are not: my count of 1 stands
  // at index 1, my place at the table.
  EXPECT_EQ(r.m_nUndoCount[1], 1);
  EXPECT_EQ(r.m_nUndoCount[0], 0);
  EXPECT_EQ(r.m_nKomi, 0);
}

TEST_F(SaveGameTest, NothingIsSavedOutsideAGameOrWhenNotWanted) {
  SeatPlayers(0);
  for (SHORT state : {0, 1, 4}) {
    SCOPED_TRACE(state);
    g_nGameState = state;
    CResumeManager().SaveGame(1);
  }
  // State 3 does allow saving, as the last part of this test shows, so here it is save type 3
  // alone that prevents it.
  g_nGameState = 3;
  g_nSaveType = 3;
  CResumeManager().SaveGame(1);
  EXPECT_TRUE(RecordFiles().empty());
  EXPECT_TRUE(m_ui.MessageBoxes().empty());
  // With the first seat empty, first and turn order are 0.
  g_nSaveType = 1;
  // Nobody sits at seat 5. The turn order falls back to 0 as well, although SeatPlayers gave the
  // turn to seat 1.
  GetPlayerManager()->SetFirstSeat(5);
  CResumeManager().SaveGame(1);
  ASSERT_EQ(RecordFiles().size(), 1u);
  const GameRecord r = ReadRecord(m_dir / RecordFiles()[0]);
  EXPECT_EQ(r.m_nFirstOrder, 0);
  EXPECT_EQ(r.m_nTurnOrder, 0);
}

TEST_F(SaveGameTest, AskingAndSaveAsGoThroughTheFileDialog) {
  SeatPlayers(0);
  std::vector<std::string> asked;
  bool agree = false;
  // The hook is global and captures locals by reference, so it is cleared at the end of the test.
  GetLinkDialogs().verify = [&](const char* text, const char* yes, const char* no) {
    asked.push_back(std::string(text) + "|" + yes + "|" + no);
    return agree;
  };
  g_nSaveType = 2;
  CResumeManager().SaveGame(1);  // refused: no file dialog
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::string("本局游戏结束，您要保存棋局么？|保存|放弃"));

  agree = true;
  std::string offered, folder;
  m_ui.OnModal("另存为", [&](HWND dialog) {
    offered = GetWindowTextString(m_ui.FindById(dialog, IDC_FILE_NAME));
    folder = GetWindowTextString(m_ui.FindById(dialog, IDC_FILE_FOLDER));
    m_ui.ClickChild(dialog, IDCANCEL);
  });
  CResumeManager().SaveGame(1);  // cancelled
  EXPECT_EQ(offered.rfind("A_B_", 0), 0u) << offered;
  EXPECT_EQ(folder, m_dir.path());
  EXPECT_TRUE(RecordFiles().empty());

  // Save as: the default name without a folder; a name typed without extension gets ".gor", and
  // the file need not exist.
  std::filesystem::create_directory(m_dir / "sub");
  // One handler presses OK twice. The first press only enters "sub" and leaves the dialog open;
  // the second saves there.
  m_ui.OnModal("另存为", [&](HWND dialog) {
    offered = GetWindowTextString(m_ui.FindById(dialog, IDC_FILE_NAME));
    m_ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/save-as.png");
    ::SetWindowText(m_ui.FindById(dialog, IDC_FILE_NAME), "sub");  // a folder: opened
    m_ui.ClickChild(dialog, IDOK);
    ::SetWindowText(m_ui.FindById(dialog, IDC_FILE_NAME), "周末");
    m_ui.ClickChild(dialog, IDOK);
  });
  // Browsing to another folder in the dialog must not move the current directory of the process,
  // on which relative paths depend.
  const CString before = GetCurrentDirectoryString();
  CResumeManager().SaveGame(2);
  EXPECT_EQ(offered, "A_B_.gor");
  // The literal is in code page 936, while names on disk are UTF-8.
  EXPECT_TRUE(std::filesystem::exists(m_dir / Cp936ToUtf8("sub/周末.gor")));
  EXPECT_EQ(GetCurrentDirectoryString(), before);
  GetLinkDialogs().verify = nullptr;
}

TEST_F(SaveGameTest, NicknamesMakeOnlyAFileName) {
  SeatPlayers(0, "../../x", "a/b\\c\x01");
  CResumeManager().SaveGame(1);
  const auto files = RecordFiles();
  ASSERT_EQ(files.size(), 1u);
  // Each dot and slash of "../../x" becomes an underscore, six in all. The last two underscores
  // are the replaced control byte and the separator after the nickname.
  EXPECT_EQ(files[0].rfind("______x_a_b_c__", 0), 0u) << files[0];
  // The names inside the record stay as they are.
  EXPECT_EQ(ReadRecord(m_dir / files[0]).m_strName[0], "../../x");

  struct Case {
    const char* in;
    // In "\x81\x5C" the second byte equals a backslash but is the second half of a double-byte
    // character, so it must stay. Replacing byte by byte would break the character.
    const char* out;
  } cases[] = {{".hidden", "_hidden"}, {"a..b", "a__b"}, {"棋手", "棋手"}, {"\x81\x5C", "\x81\x5C"}, {"x:y*?", "x_y__"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(CleanFileNamePart(c.in), c.out);
  }
}

TEST_F(SaveGameTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
  SeatPlayers(0);
  // A record folder that cannot take the file.
  g_strManualPath = CString((m_dir / "missing/").c_str());
  m_ui.AnswerMessageBox("保存失败", IDOK);
  CResumeManager().SaveGame(1);
  // Checked before the second save, because the list of boxes keeps growing.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"保存失败"});

  // A write that stops just before the rename leaves the earlier file as it was.
  g_strManualPath = m_dir.folder().c_str();
  const std::string earlier = m_dir / "chosen.gor";
  TempDir::Write(earlier, "earlier");
  m_ui.OnModal("另存为", [&](HWND dialog) {
    ::SetWindowText(m_ui.FindById(dialog, IDC_FILE_NAME), "chosen.gor");
    m_ui.ClickChild(dialog, IDOK);
  });
  AtomicFile::SetBeforeReplaceHook([](const std::string&) { throw CFileException(CFileException::diskFull); });
  m_ui.AnswerMessageBox("保存失败", IDOK);
  CResumeManager().SaveGame(2);
  AtomicFile::SetBeforeReplaceHook(nullptr);
  EXPECT_EQ(m_ui.PendingAnswers(), 0u) << "the second failure is reported too";
  EXPECT_EQ(TempDir::Read(earlier), "earlier");
  // Only chosen.gor is there, so the failed write left no temporary file behind.
  EXPECT_EQ(FilesInFolder(), 1u);
}

// The game state and the moves would allow a save; only the local player is absent from the table.
// This ends quietly, unlike a failed write.
TEST_F(SaveGameTest, WithoutMyRecordNothingIsSaved) {
  CResumeManager().SaveGame(1);
  EXPECT_TRUE(RecordFiles().empty());
  EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

}  // namespace
