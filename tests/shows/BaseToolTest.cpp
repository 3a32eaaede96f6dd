/*
 * Exercises CBaseTool's ini readers, folder creation, person map and registry lookup, then loads
 * two skin classes from the built skin folder. The fixture gives each test its own temporary
 * folder, which holds both the ini file and the registry store, so a value written by one test is
 * not there in the next. The tool is a fresh fixture member too, so each test starts with no
 * persons and no local user.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/base/HostPath.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/ModulePath.h"
#include "platform/sys/Registry.h"
#include "shows/BaseTool.h"
#include "shows/ShowSkins.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"

namespace {

class BaseToolTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("TAVELO_REGISTRY", (dir / "reg").c_str(), 1); }
  // Runs even when an ASSERT ends the test early, so the module path set by the skin test does not
  // leak into later ones.
  void TearDown() override { SetModulePathForTesting(nullptr); }
  std::string Ini(const std::string& text) {
    TempDir::Write(dir / "config.ini", text);
    return FromHostPath(dir / "config.ini").GetString();
  }
  TempDir dir;
  CBaseTool tool;
};

// Lists are read from the left: a missing comma gives 0 and leaves the whole text as the rest, the
// last number is what remains, and the text is cut to its buffer before it is read.
TEST_F(BaseToolTest, IniListsAreReadFromTheLeftAfterTheCut) {
  const std::string ini =
      Ini("[s]\r\nsize=40\r\npair=3,4\r\nrect3=5,6,7\r\nrect=1,2,3,4\r\nlong=100000,200000,300000,400009\r\n"
          "int=1234567890123\r\n");
  // Starts non-zero, so the 0 expected for "size" must have been written by the call.
  std::int32_t pair[2] = {9, 9};
  const struct {
    const char* key;
    std::int32_t a, b;
  } pairs[] = {{"size", 0, 40}, {"pair", 3, 4}, {"missing", 0, 0}};
  for (const auto& c : pairs) {
    tool.ReadIniPair("s", c.key, pair, ini.c_str());
    EXPECT_EQ(pair[0], c.a) << c.key;
    EXPECT_EQ(pair[1], c.b) << c.key;
  }
  RECT r{};
  tool.ReadIniRect("s", "rect3", &r, ini.c_str());
  // "5,6,7" has two commas: 5 and 6 are split off, the third read finds no comma and gives 0, and
  // the 7 left over becomes the bottom.
  EXPECT_EQ((std::array<LONG, 4>{r.left, r.top, r.right, r.bottom}), (std::array<LONG, 4>{5, 6, 0, 7}));
  tool.ReadIniRect("s", "rect", &r, ini.c_str());
  EXPECT_EQ((std::array<LONG, 4>{r.left, r.top, r.right, r.bottom}), (std::array<LONG, 4>{1, 2, 3, 4}));
  // 24 characters survive: "100000,200000,300000,400009" loses its last three digits.
  tool.ReadIniRect("s", "long", &r, ini.c_str());
  EXPECT_EQ(r.bottom, 400);
  std::int32_t n = 0;
  tool.ReadIniInt("s", "int", &n, ini.c_str());
  EXPECT_EQ(n, 123456789);  // nine characters
}

TEST_F(BaseToolTest, MakeDirPathMakesEveryLevelAndSaysFalseForAnExistingFolder) {
  const CString root = FromHostPath(dir.path());
  const CString deep = root + "\\avatar\\12\\";
  EXPECT_TRUE(tool.MakeDirPath(deep));
  EXPECT_EQ(GetFileAttributes(deep), FILE_ATTRIBUTE_DIRECTORY);
  // False here means that nothing was created, so a caller cannot take it as a sign that the
  // folder is unusable.
  EXPECT_FALSE(tool.MakeDirPath(deep));
  EXPECT_FALSE(tool.MakeDirPath(root));
}

TEST_F(BaseToolTest, PersonsAndTheLocalUser) {
  PersonRecord me{}, other{};
  me.id = 7;
  other.id = 9;
  tool.AddPerson(nullptr);
  EXPECT_TRUE(tool.GetPersonMap().empty());
  EXPECT_EQ(tool.GetMySelf(), nullptr);
  tool.AddPerson(&other);
  // The tool hands back this same pointer, so the record must outlive its use as the local user.
  tool.setMySelf(&me);
  EXPECT_EQ(tool.GetMySelf(), &me);
  EXPECT_EQ(tool.CheckMySelf(), 7);
  EXPECT_TRUE(tool.HasPerson(9));
}

TEST_F(BaseToolTest, CheckMySelfWithoutALocalUserSaysSoAndGivesZero) {
  UiDriver ui;
  CWinApp app("tavelo");
  // Registered before the call because the box opens inside CheckMySelf.
  ui.AnswerMessageBox("动作管理器没有调用setMySelf!", IDOK);
  EXPECT_EQ(tool.CheckMySelf(), 0);
  EXPECT_EQ(ui.MessageBoxes().size(), 1u);
}

TEST_F(BaseToolTest, AppPathComesFromTheRegistryAndIsEmptyWithoutIt) {
  char path[255];
  // The buffer is uninitialised, so the empty string checked next proves that a failed read still
  // terminates it.
  EXPECT_FALSE(tool.ReadAppPath(path, sizeof path));
  EXPECT_STREQ(path, "");
  EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto"));  // made when missing
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto", &key), ERROR_SUCCESS);
  const char value[] = "/opt/lobby";
  // The size counts the terminating zero, as REG_SZ data should: 10 characters plus 1 gives 11
  // bytes.
  RegSetValueEx(key, "AppPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
  RegCloseKey(key);
  EXPECT_TRUE(tool.ReadAppPath(path, sizeof path));
  EXPECT_STREQ(path, "/opt/lobby");
}

// The skins the build drew beside the program load whole.
TEST_F(BaseToolTest, TheGeneratedShowSkinsLoad) {
  // Must come before the Load calls, which find the skins relative to the program's path.
  SetModulePathForTesting((std::string(TAVELO_SKIN_ROOT) + "/tavelo").c_str());
  CActionSkin action;
  action.Load();
  for (HBITMAP b :
       {action.m_hbmTabStrip, action.m_hbmComposerBack, action.m_hbmComposerMask, action.m_hbmPreviewButton,
        action.m_hbmSendButton, action.m_hbmCloseButton, action.m_hbmListButton})
    EXPECT_NE(b, nullptr);
  EXPECT_EQ(action.m_szTab[0], 72);
  EXPECT_EQ(action.m_ptTabOffset[1], 6);
  EXPECT_GT(action.m_rcMessage.right, action.m_rcMessage.left);
  EXPECT_EQ(GetFileAttributes(action.m_strDefaultPreview), FILE_ATTRIBUTE_NORMAL);
  CAvactSkin avatar;
  avatar.Load();
  EXPECT_NE(avatar.m_hbmButtons, nullptr);
  EXPECT_EQ(avatar.m_szButton[0], 17);
  EXPECT_EQ(GetFileAttributes(avatar.m_strButtonsHoverImage), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
