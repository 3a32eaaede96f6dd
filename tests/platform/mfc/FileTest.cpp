/*
 * Checks CFile against real files in a temporary folder, and CMemFile against plain byte arrays. A
 * file opened with modeCreate leaves its target untouched until Close puts the new bytes in place,
 * so several tests read the target by path while the file is still open, or after it was aborted,
 * dropped or interrupted. EntriesIn then shows whether a temporary file was left behind. The hook
 * of AtomicFile stops the work at its most delicate point, when the bytes are written but the old
 * file is not yet replaced.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/Cp936.h"
#include "platform/mfc/File.h"
#include "platform/sys/AtomicFile.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Hidden entries count too, so a temporary file with a leading dot would be noticed; subfolders
// are not entered.
size_t EntriesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

void WriteText(CFile& f, const std::string& text) { f.Write(text.data(), static_cast<UINT>(text.size())); }

TEST(CFile, OpenForReadingReportsTheCause) {
  TempDir dir;
  CFile f;
  CFileException error;
  // Open reports failure by its return value and fills in error; the constructor further down has
  // no such way out and throws.
  EXPECT_FALSE(f.Open((dir / "none.gor").c_str(), CFile::modeRead | CFile::shareDenyNone, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  // POSIX lets a folder be opened read-only, so this refusal has to be asked for and cannot be
  // left to the system call.
  EXPECT_FALSE(f.Open(dir.path().c_str(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::accessDenied);
  EXPECT_FALSE(f.Open(dir.path().c_str(), CFile::modeCreate | CFile::modeWrite, &error));
  EXPECT_EQ(error.m_cause, CFileException::accessDenied);
  EXPECT_THROW(CFile((dir / "none").c_str(), CFile::modeRead), CFileException);
  // Closed files refuse every operation with an exception.
  char c;
  EXPECT_THROW(f.Read(&c, 1), CFileException);
  EXPECT_THROW(f.GetLength(), CFileException);
}

TEST(CFile, ReadWriteSeekAndLength) {
  TempDir dir;
  const std::string path = dir / "a.bin";
  TempDir::Write(path, "0123456789");
  // Reading and writing share one position. After four bytes are read, "ab" lands on "45"; one
  // byte before the end is 10 - 1 = 9, where only "9" is left to read.
  CFile f(path.c_str(), CFile::modeReadWrite);
  EXPECT_EQ(f.GetLength(), 10u);
  char buf[16] = {};
  EXPECT_EQ(f.Read(buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(f.GetPosition(), 4u);
  WriteText(f, "ab");
  EXPECT_EQ(f.Seek(-1, CFile::end), 9u);
  EXPECT_EQ(f.Read(buf, 16), 1u);  // short only at the end
  EXPECT_EQ(f.Read(buf, 16), 0u);
  f.Close();
  EXPECT_EQ(TempDir::Read(path), "0123ab6789");
}

TEST(CFile, CreateReplacesTheTargetOnlyWhenClosed) {
  TempDir dir;
  const std::string path = dir / "game.gor";
  TempDir::Write(path, "old");
  {
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    WriteText(f, "new bytes");
    EXPECT_EQ(TempDir::Read(path), "old");  // not yet in place
    f.Close();
  }
  EXPECT_EQ(TempDir::Read(path), "new bytes");
  // One entry means that the temporary file has become the target and no second file stays.
  EXPECT_EQ(EntriesIn(dir.path()), 1u);

  // Aborted, or dropped by an exception before Close: the old file stays, no temporary remains.
  {
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    WriteText(f, "half");
    f.Abort();
  }
  try {
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    WriteText(f, "half");
    // The throw unwinds f without a Close, so its destructor has to discard the half-written
    // bytes.
    throw CFileException(CFileException::diskFull);
  } catch (const CFileException&) {
  }
  EXPECT_EQ(TempDir::Read(path), "new bytes");
  EXPECT_EQ(EntriesIn(dir.path()), 1u);

  // A new file is created by Close.
  CFile g((dir / "fresh.gor").c_str(), CFile::modeCreate | CFile::modeReadWrite);
  WriteText(g, "x");
  EXPECT_FALSE(fs::exists(dir / "fresh.gor"));
  g.Close();
  EXPECT_EQ(TempDir::Read(dir / "fresh.gor"), "x");
}

TEST(CFile, AFailureJustBeforeTheRenameLeavesTheOldFile) {
  TempDir dir;
  const std::string path = dir / "resumesGoManager.dat";
  TempDir::Write(path, "earlier entries");
  // The hook is shared by the whole process. EXPECT_THROW does not end the test when it fails, so
  // the reset below is still reached and later tests start without the hook.
  AtomicFile::SetBeforeReplaceHook([](const std::string&) { throw CFileException(CFileException::diskFull); });
  CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  WriteText(f, "later entries");
  EXPECT_THROW(f.Close(), CFileException);
  AtomicFile::SetBeforeReplaceHook(nullptr);
  EXPECT_EQ(TempDir::Read(path), "earlier entries");
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(CFile, ACrashJustBeforeTheRenameLeavesTheOldFile) {
  TempDir dir;
  const std::string path = dir / "game.gor";
  TempDir::Write(path, "old");
  // The statement runs in a child process, so the hook set there needs no reset here. _exit runs
  // no destructors, much like a crash; nothing can tidy up, and therefore only the old content is
  // checked, not the number of entries.
  EXPECT_EXIT(
      {
        AtomicFile::SetBeforeReplaceHook([](const std::string&) { ::_exit(7); });
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        WriteText(f, "new");
        f.Close();
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(TempDir::Read(path), "old");
}

TEST(CFile, AFolderThatCannotTakeTheFileFailsToOpen) {
  TempDir dir;
  TempDir::Write(dir / "plain", "a file, not a folder");
  CFile f;
  CFileException error;
  // Both errors appear at Open, before any data is written. A plain file in the place of a folder
  // gives badPath, a folder that does not exist gives fileNotFound.
  EXPECT_FALSE(f.Open((dir / "plain/game.gor").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
  EXPECT_EQ(error.m_cause, CFileException::badPath);
  EXPECT_FALSE(f.Open((dir / "missing/game.gor").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

TEST(CFile, NoTruncateOpensInPlace) {
  TempDir dir;
  const std::string path = dir / "log.txt";
  TempDir::Write(path, "abc");
  CFile f(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
  // The position starts at 0; without this step "d" would overwrite "a" and give "dbc".
  f.SeekToEnd();
  WriteText(f, "d");
  f.Close();
  EXPECT_EQ(TempDir::Read(path), "abcd");
}

TEST(CFile, ProgramPathsAreCp936WithBackslashes) {
  TempDir dir;
  // Names on disk are UTF-8, while the program passes CP936 with backslashes. The test builds the
  // disk name itself, and GetFilePath must still return the program's form.
  fs::create_directory(dir / Cp936ToUtf8("棋谱"));
  const CString path = CString(dir.path().c_str()) + "\\棋谱\\黑方_白方_1.gor";
  CFile f(path, CFile::modeCreate | CFile::modeWrite);
  WriteText(f, "x");
  f.Close();
  EXPECT_EQ(f.GetFilePath(), path);
  EXPECT_EQ(TempDir::Read(dir / Cp936ToUtf8("棋谱/黑方_白方_1.gor")), "x");
}

TEST(CMemFile, ReadsAttachedBytesAndGrowsItsOwn) {
  const BYTE data[] = {1, 2, 3};
  CMemFile in(data, 3);
  BYTE out[4] = {};
  EXPECT_EQ(in.Read(out, 4), 3u);
  EXPECT_EQ(out[2], 3);
  // Attached bytes can only be read; writing needs a CMemFile that owns its memory.
  EXPECT_THROW(in.Write(data, 1), CFileException);
  CMemFile grow;
  grow.Write(data, 3);
  // The second write starts at offset 1, replaces 2 and 3 with 1 and 2, and grows the data by one
  // byte for the 3.
  grow.Seek(1, CFile::begin);
  grow.Write(data, 3);
  EXPECT_EQ(grow.GetWritten(), (std::vector<BYTE>{1, 1, 2, 3}));
}

}  // namespace
