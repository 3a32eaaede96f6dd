#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Cp936.h"
#include "platform/base/HostPath.h"
#include "platform/sys/DesktopEntry.h"
#include "platform/sys/Registry.h"
#include "tests/platform/sys/SysTestSupport.h"

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  ScratchFolder m_dir;
  ScopedEnv m_env{"TAVELO_REGISTRY", m_dir.path() + "/reg"};
};

TEST_F(RegistryTest, KeysAndValuesPersistAndIgnoreCase) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto\\Game", 0, nullptr, 0, KEY_WRITE, nullptr,
                           &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  const DWORD one = 1;
  EXPECT_EQ(RegSetValueEx(key, "MajorVersion", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
            ERROR_SUCCESS);
  const char path[] = "/opt/黑方/tavelo";
  EXPECT_EQ(RegSetValueEx(key, "GamePath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof(path)),
            ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);  // a stale handle is refused, not followed

  DWORD d = 0;
  CString s;
  EXPECT_TRUE(RegGetDword(HKEY_LOCAL_MACHINE, "software\\brivanto\\GAME", "majorversion", &d));
  EXPECT_EQ(d, 1u);
  EXPECT_TRUE(RegGetString(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto\\Game", "GamePath", &s));
  EXPECT_EQ(s, path);
  EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto"));  // parents are made
  EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "SoftWare"));            // hives are separate
  EXPECT_FALSE(
      RegGetString(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto\\Game", "MajorVersion", &s));  // wrong type
  // The text file holds UTF-8.
  std::ifstream in(m_dir.path() + "/reg/HKLM.reg");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find(Cp936ToUtf8(path)), std::string::npos);
}

// A program folder whose name CP936 cannot hold: the value that names it comes back from the file
// with the host's exact bytes, as another process reads it.
TEST_F(RegistryTest, AValueNamingAFolderCp936CannotHoldKeepsItsBytes) {
  const CString program = FromHostPath("/home/pe\xC3\xB1" "a/\xF0\x9F\x98\x80/tavelo");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "CLSID\\{x}\\LocalServer32", &key), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(program.GetString()),
                          static_cast<DWORD>(program.GetLength() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(key);
  CString back;
  ASSERT_TRUE(RegGetString(HKEY_CLASSES_ROOT, "CLSID\\{x}\\LocalServer32", nullptr, &back));
  EXPECT_EQ(ToHostPath(back.str()), "/home/pe\xC3\xB1" "a/\xF0\x9F\x98\x80/tavelo");
  std::ifstream in(m_dir.path() + "/reg/HKCR.reg");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("/home/pe\xC3\xB1" "a/\xF0\x9F\x98\x80/tavelo"), std::string::npos);
}

TEST_F(RegistryTest, DefaultValuesQueriesAndDeletion) {
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, ".gor", REG_SZ, "Tavelo.StartGame.1", 0), ERROR_SUCCESS);
  CString s;
  EXPECT_TRUE(RegGetString(HKEY_CLASSES_ROOT, ".gor", nullptr, &s));
  EXPECT_EQ(s, "Tavelo.StartGame.1");
  EXPECT_TRUE(RegGetString(HKEY_CLASSES_ROOT, ".gor", "", &s));

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, ".gor", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0, size = 4;
  char small[4];
  EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 19u);
  RegCloseKey(key);

  EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "missing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "A\\B\\C", REG_SZ, "x", 0), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "A"), ERROR_ACCESS_DENIED);  // has subkeys
  EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "a\\b"), ERROR_SUCCESS);
  EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, "A"));
  EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "A\\B\\C"));
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "A"), ERROR_SUCCESS);
  EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, ".gor"));
}

TEST_F(RegistryTest, DamagedFileReadsAsFarAsItIsSound) {
  std::filesystem::create_directories(m_dir.path() + "/reg");
  std::ofstream(m_dir.path() + "/reg/HKCU.reg")
      << "K\tGood\nS\tname\tvalue\ngarbage line\nS\tonly-two\n\x01\x02";
  CString s;
  EXPECT_TRUE(RegGetString(HKEY_CURRENT_USER, "Good", "name", &s));
  EXPECT_EQ(s, "value");
}

// The store names the program COM starts, so its folder must be the user's alone.
TEST(RegistryFolder, IsTheUsersOwnAndNeverASharedOne) {
  ScratchFolder dir;
  {
    // Without HOME or XDG_DATA_HOME the home folder comes from the password database, not /tmp.
    ScopedEnv home("HOME", "");
    ScopedEnv xdg("XDG_DATA_HOME", "");
    const passwd* me = ::getpwuid(::getuid());
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(DataHome(), std::string(me->pw_dir) + "/.local/share");
  }
  const DWORD one = 1;
  auto write = [&] {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CLASSES_ROOT, "CLSID\\x", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return false;
    const bool ok =
        RegSetValueEx(key, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
  };
  // A folder of the user's that others could write to is tightened before use.
  const std::string loose = dir.path() + "/loose";
  ASSERT_EQ(::mkdir(loose.c_str(), 0777), 0);
  ::chmod(loose.c_str(), 0777);
  {
    ScopedEnv reg("TAVELO_REGISTRY", loose);
    EXPECT_TRUE(write());
    struct stat st;
    ASSERT_EQ(::stat(loose.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  // A link to a folder is refused, and so is another user's folder.
  const std::string link = dir.path() + "/link";
  ASSERT_EQ(::symlink(loose.c_str(), link.c_str()), 0);
  {
    ScopedEnv reg("TAVELO_REGISTRY", link);
    EXPECT_FALSE(write());
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "CLSID\\x"));
  }
  if (::getuid() == 0) {
    const std::string theirs = dir.path() + "/theirs";
    ASSERT_EQ(::mkdir(theirs.c_str(), 0700), 0);
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    ScopedEnv reg("TAVELO_REGISTRY", theirs);
    EXPECT_FALSE(write());
    EXPECT_TRUE(std::filesystem::is_empty(theirs));
  }
}

// Writes that change nothing leave the file alone; inside a batch the changes read back at once and
// reach the file together at its end, and a delete-and-rewrite that restores the values writes nothing.
TEST_F(RegistryTest, UnchangedWritesAndBatchesLeaveTheFileAlone) {
  const std::string file = m_dir.path() + "/reg/HKCR.reg";
  auto identity = [&] {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<long long>(st.st_ino) : -1LL;
  };
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "CLSID\\{x}\\ProgID", REG_SZ, "Tavelo.StartGame.1", 0), ERROR_SUCCESS);
  const long long first = identity();
  ASSERT_GE(first, 0);
  // Each write replaces the file (a new inode): the same value again does not.
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "CLSID\\{x}\\ProgID", REG_SZ, "Tavelo.StartGame.1", 0), ERROR_SUCCESS);
  EXPECT_EQ(identity(), first);
  {
    RegistryBatch batch;
    EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "CLSID\\{x}"), ERROR_SUCCESS);
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "CLSID\\{x}"));
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "CLSID\\{x}\\ProgID", REG_SZ, "Tavelo.StartGame.1", 0), ERROR_SUCCESS);
    EXPECT_EQ(identity(), first);
  }
  EXPECT_EQ(identity(), first);  // as it was: nothing written
  {
    RegistryBatch batch;
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "CLSID\\{x}\\LocalServer32", REG_SZ, "/opt/tavelo", 0), ERROR_SUCCESS);
    CString s;
    EXPECT_TRUE(RegGetString(HKEY_CLASSES_ROOT, "CLSID\\{x}\\LocalServer32", nullptr, &s));
    EXPECT_EQ(s, "/opt/tavelo");
    EXPECT_EQ(identity(), first);  // not yet on disk
  }
  EXPECT_NE(identity(), first);
  CString s;
  EXPECT_TRUE(RegGetString(HKEY_CLASSES_ROOT, "CLSID\\{x}\\LocalServer32", nullptr, &s));
  EXPECT_EQ(s, "/opt/tavelo");
  EXPECT_TRUE(RegGetString(HKEY_CLASSES_ROOT, "CLSID\\{x}\\ProgID", nullptr, &s));
}

}  // namespace
