/*
 * Runs the Windows-style file calls on a real scratch folder and checks their results against
 * std::filesystem. Paths go in with backslashes and CP936 names, while the host sees '/' and
 * UTF-8.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/Cp936.h"
#include "platform/sys/FileApi.h"
#include "tests/platform/sys/SysTestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(FileApi, CurrentFolderRoundTripsWithCp936Names) {
  ScratchFolder dir;
  // The current folder is shared by the whole process, so it is kept here and put back before the
  // scratch folder goes out of scope.
  const CString before = GetCurrentDirectoryString();
  const CString folder = CString(dir.path().c_str()) + "\\棋谱";
  ASSERT_TRUE(CreateDirectory(folder));
  EXPECT_FALSE(CreateDirectory(folder));  // exists already
  EXPECT_TRUE(fs::is_directory(dir / Cp936ToUtf8("棋谱")));
  ASSERT_TRUE(SetCurrentDirectory(folder));
  char buffer[MAX_PATH];
  const DWORD n = GetCurrentDirectory(MAX_PATH, buffer);
  EXPECT_EQ(CString(buffer), CString(dir.path().c_str()) + "/棋谱");
  EXPECT_EQ(n, static_cast<DWORD>(CString(buffer).GetLength()));
  // Success returns the length without the ending zero, but a short buffer returns the size to
  // allocate, which includes it.
  EXPECT_EQ(GetCurrentDirectory(2, buffer), n + 1);  // too small: the size needed
  EXPECT_TRUE(SetCurrentDirectory(before));
  EXPECT_FALSE(SetCurrentDirectory(CString(dir.path().c_str()) + "\\none"));
}

TEST(FileApi, AttributesAndDelete) {
  ScratchFolder dir;
  const CString folder(dir.path().c_str());
  TempDir::Write(dir / "a.gor", "x");
  TempDir::Write(dir / ".hidden", "x");
  EXPECT_EQ(GetFileAttributes(folder), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes(folder + "\\"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes(folder + "\\a.gor"), FILE_ATTRIBUTE_NORMAL);
  // A leading dot in the name is what makes a file hidden; the flag is added to NORMAL and does
  // not replace it.
  EXPECT_EQ(GetFileAttributes(folder + "\\.hidden"), FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(GetFileAttributes(folder + "\\none"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributes(""), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(DeleteFile(folder));  // never a folder
  EXPECT_TRUE(DeleteFile(folder + "\\a.gor"));
  EXPECT_FALSE(DeleteFile(folder + "\\a.gor"));
  EXPECT_FALSE(fs::exists(dir / "a.gor"));
}

}  // namespace
