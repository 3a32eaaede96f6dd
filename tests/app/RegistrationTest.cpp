/*
 * Runs the registration functions against a registry and a data folder inside a temporary
 * directory, then reads the keys and the desktop entry back. The first test covers the keys
 * rewritten at program start, the second a full cycle of the server's keys: register, register
 * again over a stale key, unregister. The fixture points both locations at the temporary directory
 * through environment variables, so these must be set before the first registry call of a test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "app/Registration.h"
#include "app/StartGameInterface.h"
#include "platform/sys/Registry.h"
#include "tests/support/TempDir.h"

namespace {

class RegistrationTest : public ::testing::Test {
 protected:
  // The final 1 makes setenv replace an existing value, so each test leaves the previous test's
  // folder for its own.
  void SetUp() override {
    ::setenv("TAVELO_REGISTRY", (m_dir / "reg").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
  }
  // A missing value is reported with its path but does not stop the test; the caller's comparison
  // then usually fails as well. A null name reads the default value of the key.
  static CString Str(HKEY root, const std::string& path, const char* name = nullptr) {
    CString s;
    EXPECT_TRUE(RegGetString(root, path.c_str(), name, &s)) << path;
    return s;
  }
  TempDir m_dir;
  // The blank in the path is deliberate: it shows whether the open command and the desktop entry
  // quote the program path.
  const CString m_path = "/opt/my games/tavelo";
  const std::string m_cls = "CLSID\\" + GuidToString(CLSID_StartGame);
};

TEST_F(RegistrationTest, EveryStartWritesVersionPathAndAssociation) {
  // The first call leaves an older path behind, so the GamePath check below passes only if the
  // second call overwrites it.
  RegisterProgramKeys("/old/tavelo");
  RegisterProgramKeys(m_path);  // rewritten to the current path
  DWORD d = 0;
  EXPECT_TRUE(RegGetDword(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto\\Tavelo.StartGame", "MajorVersion", &d));
  EXPECT_EQ(d, 1u);
  EXPECT_TRUE(RegGetDword(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto\\Tavelo.StartGame", "MinorVersion", &d));
  EXPECT_EQ(d, 2u);
  EXPECT_EQ(Str(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto\\Tavelo.StartGame", "GamePath"), m_path);
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, "Tavelo.StartGame.1\\DefaultIcon"), "/opt/my games/tavelo,1");
  // The program path is quoted, so a path with blanks opens the record and not a shorter path.
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, "Tavelo.StartGame.1\\Shell\\Open\\Command"),
            "\"/opt/my games/tavelo\" \"%1\"");
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, ".gor"), "Tavelo.StartGame.1");
  // The desktop entry needs the same quoting as the open command, here with %f as the file
  // placeholder.
  std::ifstream desktop(m_dir / "data/applications/tavelo.desktop");
  std::string text((std::istreambuf_iterator<char>(desktop)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Exec=\"/opt/my games/tavelo\" %f"), std::string::npos);
}

TEST_F(RegistrationTest, ServerRegistrationAndItsRemoval) {
  ASSERT_EQ(RegisterServer(m_path), S_OK);
  const std::string clsid = GuidToString(CLSID_StartGame);
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, "Tavelo.StartGame.1"), "StartGame Class");
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, "Tavelo.StartGame.1\\CLSID"), clsid.c_str());
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, "Tavelo.StartGame"), "StartGame Class");
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, "Tavelo.StartGame\\CLSID"), clsid.c_str());
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, "Tavelo.StartGame\\CurVer"), "Tavelo.StartGame.1");
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, m_cls), "StartGame Class");
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, m_cls, "AppID"), "{4352778E-9E3A-408C-8FD4-BBEF17B34CF8}");
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, m_cls + "\\ProgID"), "Tavelo.StartGame.1");
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, m_cls + "\\VersionIndependentProgID"), "Tavelo.StartGame");
  EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, (m_cls + "\\Programmable").c_str()));
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, m_cls + "\\LocalServer32"), m_path);
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, m_cls + "\\TypeLib"), "{1277F7E5-A2C5-47AD-BFF6-FC694B67EFB9}");
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, "TypeLib\\{1277F7E5-A2C5-47AD-BFF6-FC694B67EFB9}\\1.5"),
            "Tavelo 1.5 Type Library");
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, "Interface\\" + GuidToString(IID_IStartGame)), "IStartGame");

  // A stale key below the class goes on the next registration (ForceRemove).
  HKEY k = nullptr;
  // RegisterServer never writes this key, so its absence after the second call proves that the
  // class key was removed with its subkeys and built anew, not merely updated.
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, (m_cls + "\\Stale").c_str(), &k), ERROR_SUCCESS);
  RegCloseKey(k);
  ASSERT_EQ(RegisterServer(m_path), S_OK);
  EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, (m_cls + "\\Stale").c_str()));

  // The program's own keys are written before the removal, so the last two checks have something
  // that UnregisterServer could wrongly delete.
  RegisterProgramKeys(m_path);
  ASSERT_EQ(UnregisterServer(), S_OK);
  EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "Tavelo.StartGame.1"));
  EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "Tavelo.StartGame"));
  EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, m_cls.c_str()));
  // The class's own subkey is gone, but its parent CLSID is shared by other classes and has to
  // stay.
  EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, "CLSID"));  // NoRemove
  EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "TypeLib\\{1277F7E5-A2C5-47AD-BFF6-FC694B67EFB9}"));
  EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, ("Interface\\" + GuidToString(IID_IStartGame)).c_str()));
  // The record association and the program's own keys are not the server's.
  EXPECT_EQ(Str(HKEY_CLASSES_ROOT, ".gor"), "Tavelo.StartGame.1");
  EXPECT_EQ(Str(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto\\Tavelo.StartGame", "GamePath"), m_path);
}

}  // namespace
