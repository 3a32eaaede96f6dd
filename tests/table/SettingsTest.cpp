/*
 * Loads and saves the table settings in a temporary folder and compares the globals and the ini
 * file with exact values. SetUp fixes the globals and the program's path, from which LoadSettings
 * and SaveSettings derive where Tavelo.ini lies. Each test then writes a file or changes globals,
 * runs a load or save and looks at both sides. The settings are process-wide, so the fixture sets
 * them anew for each test and TearDown takes back the path and the loaded mark.
 */
#include <gtest/gtest.h>

#include "model/GlobalState.h"
#include "platform/sys/ModulePath.h"
#include "table/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"

namespace {

// The program lives in <tmp>/game/tavelo; Tavelo.ini is <tmp>/game/Tavelo.ini.
class SettingsTest : public ::testing::Test {
 protected:
  // A key missing from the file leaves its global alone, so the values set here act as the
  // defaults the tests expect.
  void SetUp() override {
    std::filesystem::create_directory(m_dir / "game");
    SetModulePathForTesting((m_dir / "game/tavelo").c_str());
    g_bSound = 1;
    g_bShowOnTop = 0;
    g_nSaveType = 1;
    g_nTableBack = 2;
    // Empty paths are filled in by LoadSettings from the program's folder; the first test relies
    // on that.
    g_strManualPath.Empty();
    g_strDllFileName.Empty();
  }
  void TearDown() override {
    SetModulePathForTesting(nullptr);
    ForgetSettingsLoaded();
  }
  std::string IniPath() const { return m_dir / "game/Tavelo.ini"; }
  TempDir m_dir;
};

TEST_F(SettingsTest, DefaultsWithoutFileAndRoundTrip) {
  ASSERT_TRUE(LoadSettings());
  EXPECT_TRUE(SettingsWereLoaded());
  EXPECT_EQ(g_bSound, 1);
  EXPECT_EQ(g_bShowOnTop, 0);
  EXPECT_EQ(g_nSaveType, 1);
  EXPECT_EQ(g_nTableBack, 2);
  EXPECT_EQ(g_strManualPath.str(), m_dir.folder() + "game/");
  EXPECT_EQ(g_strDllFileName.str(), m_dir.folder() + "room/facepool.dll");

  ASSERT_TRUE(SaveSettings());
  const std::string expected =
      "[tavelo]\r\nsound=1\r\nshowontop=0\r\nsavetype=1\r\nmanualpath=" + m_dir.folder() +
      "game/\r\ndllfilename=" + m_dir.folder() + "room/facepool.dll\r\ntableback=2\r\n";
  EXPECT_EQ(TempDir::Read(IniPath()), expected);

  // Memory now differs from the file, so the second load passes only if it really reads the values
  // back.
  g_bSound = 0;
  g_strManualPath = "x";
  ASSERT_TRUE(LoadSettings());
  EXPECT_EQ(g_bSound, 1);
  EXPECT_EQ(g_strManualPath.str(), m_dir.folder() + "game/");
}

TEST_F(SettingsTest, ReadsHandEditedFile) {
  // Lines end in a bare LF here, while SaveSettings writes CRLF; loading takes both.
  TempDir::Write(IniPath(),
                 "sound=0\n[tavelo]\nmysound=0\nsound = 1\nshowontop=1\nsavetype=3\n"
                 "manualpath=/records/\ndllfilename=/lib/face.dll\ntableback=4\n");
  ASSERT_TRUE(LoadSettings());
  EXPECT_EQ(g_bSound, 0);  // mysound comes first and contains "sound"
  EXPECT_EQ(g_bShowOnTop, 1);
  EXPECT_EQ(g_nSaveType, 3);
  EXPECT_EQ(g_strManualPath, "/records/");
  EXPECT_EQ(g_strDllFileName, "/lib/face.dll");
  EXPECT_EQ(g_nTableBack, 4);
}

TEST_F(SettingsTest, AbsentKeysKeepTheirValues) {
  TempDir::Write(IniPath(), "[tavelo]\r\nshowontop=1\r\n");
  // 2 differs from SetUp's 1, so a load that reset absent keys to defaults would show.
  g_nSaveType = 2;
  ASSERT_TRUE(LoadSettings());
  EXPECT_EQ(g_nSaveType, 2);
  EXPECT_EQ(g_bSound, 1);
  EXPECT_EQ(g_bShowOnTop, 1);
}

TEST_F(SettingsTest, SavingKeepsWhatThisRunDidNotLoadOrChange) {
  // A run that reads only the user settings (a stand-alone start, a second copy) must not lose the
  // protocol values, other sections, or keys it does not know.
  TempDir::Write(IniPath(),
                 "; written by hand\r\n[tavelo]\r\nsound=0\r\nfuture=7\r\nsavetype=2\r\n"
                 "[protocol]\r\nheadertext=ABCD\r\ntailconstant=12345\r\n[Other]\r\nx=1\r\n");
  ASSERT_TRUE(LoadSettings());
  g_nSaveType = 3;
  ASSERT_TRUE(SaveSettings());
  // The known keys come out in fixed order with the absent ones added, and future=7 moves behind
  // them. sound=0 is the loaded value, not SetUp's 1.
  const std::string expected =
      "; written by hand\r\n[tavelo]\r\nsound=0\r\nshowontop=0\r\nsavetype=3\r\nmanualpath=" + m_dir.folder() +
      "game/\r\ndllfilename=" + m_dir.folder() + "room/facepool.dll\r\ntableback=2\r\nfuture=7\r\n"
      "[protocol]\r\nheadertext=ABCD\r\ntailconstant=12345\r\n[Other]\r\nx=1\r\n";
  EXPECT_EQ(TempDir::Read(IniPath()), expected);
  // Saving again changes nothing.
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(TempDir::Read(IniPath()), expected);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir / "game"), {}), 1) << "no temporary file";
}

TEST_F(SettingsTest, UnwritableFileIsReportedAndSettingsStayInMemory) {
  UiDriver ui;
  SetModulePathForTesting((m_dir / "missing-folder/tavelo").c_str());
  g_nSaveType = 3;
  ui.AnswerMessageBox("无法保存", IDOK);
  // The result is true even though nothing was written; the message box alone tells of the
  // failure.
  EXPECT_TRUE(SaveSettings());
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_NE(ui.MessageBoxes()[0].text.find(m_dir.folder() + "missing-folder/"), std::string::npos);
  EXPECT_EQ(g_nSaveType, 3);
  EXPECT_FALSE(std::filesystem::exists(m_dir / "missing-folder/Tavelo.ini"));
}

}  // namespace
