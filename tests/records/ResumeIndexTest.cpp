/*
 * Checks the index of adjourned games, first as bytes and then as the file that CResumeManager
 * keeps in the record folder. The byte tests run CResumeManager::SerializeIndex over memory files
 * in both directions and compare with bytes written out by hand. The fixture tests plant an index
 * on disk, seal a game with SaveGame(0) or remove an entry, and read the file back. Sealing runs
 * inside modal dialogs, so the answers are queued in m_ui before the call, in the order in which
 * they will be needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/AtomicFile.h"
#include "records/DialogInput.h"
#include "tests/records/RecordFixtures.h"
#include "tests/records/RecordTable.h"

namespace {

using recordtest::Bytes;
using recordtest::RecordTableTest;

// Gives the characters alone, without a length or a closing null. The caller writes the length
// byte before them, as 0x0E for the 14 characters of "/r/A_B_100.gor".
std::vector<BYTE> Text(const char* s) { return std::vector<BYTE>(s, s + std::strlen(s)); }

std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts) {
  std::vector<BYTE> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Leaves the flag and the seat count at the defaults of ResumeEntry. The golden bytes expect these
// to be 1 and 2.
ResumeEntry Entry(const char* path, const char* name, double version = 1.0) {
  ResumeEntry e;
  e.m_strPath = path;
  e.m_strGameName = name;
  e.m_dVersion = version;
  return e;
}

// Two adjourned games, written out field by field.
std::vector<BYTE> GoldenIndex() {
  // The double 1.0 with its lowest byte first.
  const std::vector<BYTE> version = Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F});
  return Join({
      Bytes({0x02, 0x00}),                                          // entry count 2
      Bytes({0x01, 0x00}), Bytes({0x02, 0x00}),                     // flag 1, seat count 2
      Bytes({0x0E}), Text("/r/A_B_100.gor"),                        // path
      Bytes({0x06, 0xB5, 0xDA, 0xD2, 0xBB, 0xBE, 0xD6}),            // game name "第一局"
      version,                                                      // version 1.0
      Bytes({0x01, 0x00}), Bytes({0x02, 0x00}),                     // flag 1, seat count 2
      Bytes({0x0E}), Text("/r/A_B_200.gor"),                        // path
      Bytes({0x04, 0xB7, 0xE2, 0xC5, 0xCC}),                        // game name "封盘"
      version,                                                      // version 1.0
  });
}

// Takes the list by value, so the serializer works on a copy. The mode of the archive alone
// decides whether SerializeIndex writes the list or fills it.
std::vector<BYTE> StoreIndex(std::vector<ResumeEntry> entries) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  CResumeManager::SerializeIndex(ar, entries);
  ar.Close();
  return file.GetWritten();
}

// Returns whatever entries were read before the data ended or turned out damaged; the tests rely
// on a short list here, not on an exception.
std::vector<ResumeEntry> LoadIndex(const std::vector<BYTE>& bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  std::vector<ResumeEntry> entries;
  CResumeManager::SerializeIndex(ar, entries);
  return entries;
}

std::vector<std::string> Paths(const std::vector<ResumeEntry>& entries) {
  std::vector<std::string> paths;
  for (const auto& e : entries) paths.push_back(e.m_strPath.str());
  return paths;
}

// Both directions are compared with fixed bytes, because a mistake made alike in storing and
// loading would pass a plain round trip.
TEST(ResumeIndexFile, GoldenBytesBothWays) {
  const std::vector<ResumeEntry> two = {Entry("/r/A_B_100.gor", "第一局"), Entry("/r/A_B_200.gor", "封盘")};
  EXPECT_EQ(StoreIndex(two), GoldenIndex());
  const std::vector<ResumeEntry> back = LoadIndex(GoldenIndex());
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].m_strGameName, "第一局");
  EXPECT_EQ(back[1].m_strGameName, "封盘");
  EXPECT_EQ(Paths(back), Paths(two));
  EXPECT_EQ(back[1].m_nSeatCount, 2);
  EXPECT_EQ(back[1].m_nFlag, 1);
}

TEST(ResumeIndexFile, OtherVersionsAreDroppedAndDamageEndsTheList) {
  // Each entry takes 16 bytes here: flag 2, seat count 2, path 2, name 2 and version 8. The entry
  // with version 2.0 has to be read to its end before it is dropped, or "c" would not be found.
  const auto three = StoreIndex({Entry("a", "1"), Entry("b", "2", 2.0), Entry("c", "3")});
  EXPECT_EQ(Paths(LoadIndex(three)), (std::vector<std::string>{"a", "c"}));
  // Cut inside the third entry: the first stays.
  EXPECT_EQ(Paths(LoadIndex(std::vector<BYTE>(three.begin(), three.end() - 3))), std::vector<std::string>{"a"});
  // A count larger than the entries that follow, and a negative count.
  std::vector<BYTE> more = three;
  // The count is stored low byte first, so this turns 3 into 127.
  more[0] = 0x7F;
  EXPECT_EQ(Paths(LoadIndex(more)), (std::vector<std::string>{"a", "c"}));
  // Both bytes at 0xFF give -1 as a signed 16-bit count.
  more[0] = 0xFF, more[1] = 0xFF;
  EXPECT_TRUE(LoadIndex(more).empty());
  EXPECT_TRUE(LoadIndex({}).empty());
}

class ResumeIndexTest : public RecordTableTest {
 public:
  std::string IndexPath() const { return m_dir / kResumeIndexName; }
  // Writes the file directly, without a CResumeManager, so a test can also plant entries that a
  // manager would drop on loading.
  void WriteIndex(const std::vector<ResumeEntry>& entries) {
    const auto bytes = StoreIndex(entries);
    TempDir::Write(IndexPath(), std::string(bytes.begin(), bytes.end()));
  }
  // Reads from disk and not from a manager's list, so it shows what was really saved.
  std::vector<ResumeEntry> ReadIndexFile() const {
    const std::string bytes = TempDir::Read(IndexPath());
    return LoadIndex(std::vector<BYTE>(bytes.begin(), bytes.end()));
  }
};

TEST_F(ResumeIndexTest, AnAgreedSealListsTheGameUnderTheTypedName) {
  SeatPlayers(0);
  AddMove(2, 0, 303, 1, 5);
  WriteIndex({Entry("earlier.gor", "旧局")});
  std::vector<std::string> offered;
  const auto answer = [&](const char* typed) {
    // The handler runs later, inside SaveGame, when the parameter of the outer lambda is gone.
    // That is why typed is captured by value, while offered lives as long as the test.
    m_ui.OnModal("请输入续盘名称", [&, typed](HWND dialog) {
      HWND edit = m_ui.FindById(dialog, IDC_INPUT_NAME);
      offered.push_back(GetWindowTextString(edit));
      if (offered.size() == 1) m_ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/name-dialog.png");
      ::SetWindowText(edit, typed);
      m_ui.ClickChild(dialog, IDOK);
    });
  };
  answer("");  // cleared: refused and asked again
  m_ui.AnswerMessageBox("棋局名称不合法！", IDOK);
  answer("周末对局");
  CResumeManager().SaveGame(0);
  // The second dialog offers the default name again and not the cleared text.
  EXPECT_EQ(offered, (std::vector<std::string>{"A_B_", "A_B_"}));
  const auto files = RecordFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].rfind("A_B_", 0), 0u);
  const auto index = ReadIndexFile();
  // The new game is appended, so the earlier entry keeps its place.
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[0].m_strGameName, "旧局");
  EXPECT_EQ(index[1].m_strGameName, "周末对局");
  EXPECT_EQ(index[1].m_strPath, CString((m_dir / files[0]).c_str()));
  EXPECT_EQ(index[1].m_nSeatCount, 2);
}

// Text is typed before Escape to show that a cancelled dialog drops it. The game is still sealed
// and listed.
TEST_F(ResumeIndexTest, CancellingTheNameKeepsTheDefault) {
  SeatPlayers(0);
  m_ui.OnModal("请输入续盘名称", [&](HWND dialog) {
    ::SetWindowText(m_ui.FindById(dialog, IDC_INPUT_NAME), "不要");
    m_ui.Key(VK_ESCAPE);
  });
  CResumeManager().SaveGame(0);
  const auto index = ReadIndexFile();
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].m_strGameName, "A_B_");
}

TEST_F(ResumeIndexTest, AFailedSealKeepsTheEarlierIndexAndWritesNoRecord) {
  SeatPlayers(0);
  WriteIndex({Entry("earlier.gor", "旧局")});
  const std::string before = TempDir::Read(IndexPath());
  // Stands in for a disk that fills up after the new data is written but before it takes the place
  // of the old file. The hook is static and outlives the test, so it is cleared after the save.
  AtomicFile::SetBeforeReplaceHook([](const std::string&) { throw CFileException(CFileException::diskFull); });
  m_ui.OnModal("请输入续盘名称", [&](HWND dialog) { m_ui.ClickChild(dialog, IDOK); });
  m_ui.AnswerMessageBox("保存失败", IDOK);
  CResumeManager().SaveGame(0);
  AtomicFile::SetBeforeReplaceHook(nullptr);
  EXPECT_EQ(m_ui.PendingAnswers(), 0u);
  EXPECT_EQ(TempDir::Read(IndexPath()), before);
  EXPECT_TRUE(RecordFiles().empty());
  // The one file is the index planted above.
  EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file is left";
}

TEST_F(ResumeIndexTest, RemovingAnEntryRewritesTheIndex) {
  WriteIndex({Entry("a.gor", "1"), Entry("b.gor", "2"), Entry("c.gor", "3")});
  CResumeManager manager;
  manager.LoadIndex();
  ASSERT_EQ(manager.GetEntries().size(), 3u);
  // The argument points into the list that the call changes, so it must not be used for b.gor
  // afterwards.
  manager.RemoveEntry(&manager.GetEntries()[1]);
  EXPECT_EQ(Paths(manager.GetEntries()), (std::vector<std::string>{"a.gor", "c.gor"}));
  EXPECT_EQ(Paths(ReadIndexFile()), (std::vector<std::string>{"a.gor", "c.gor"}));
  // An entry no longer listed still rewrites the file (here: one left behind by hand).
  WriteIndex({Entry("a.gor", "1"), Entry("x.gor", "9", 2.0)});
  const ResumeEntry gone = Entry("b.gor", "2");
  manager.RemoveEntry(&gone);
  EXPECT_EQ(TempDir::Read(IndexPath()).size(), StoreIndex({Entry("a.gor", "1"), Entry("c.gor", "3")}).size());
  // A null entry is accepted; it is enough that the call returns.
  manager.RemoveEntry(nullptr);
}

// Before the first seal there is no index file, and loading must treat that as no games.
TEST_F(ResumeIndexTest, AMissingIndexIsAnEmptyList) {
  CResumeManager manager;
  manager.LoadIndex();
  EXPECT_TRUE(manager.GetEntries().empty());
  EXPECT_EQ(manager.GetIndexPath(), CString(IndexPath().c_str()));
}

}  // namespace
