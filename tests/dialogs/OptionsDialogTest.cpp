#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialogs/DialogSet.h"
#include "model/GlobalState.h"
#include "platform/base/HostPath.h"
#include "platform/controls/Controls.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/ModulePath.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "table/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"

namespace {

class OptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramResources();
    ResetGlobalValues();
    SetModulePathForTesting((dir / "tavelo").c_str());
    g_strManualPath = FromHostPath(dir.path()) + "/";
  }
  void TearDown() override { SetModulePathForTesting(nullptr); }

  bool Checked(HWND dlg, int id) const {
    return ::SendMessage(::GetDlgItem(dlg, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  std::string Text(HWND dlg, int id) const {
    char text[64] = {};
    ::GetWindowText(::GetDlgItem(dlg, id), text, sizeof text);
    return text;
  }
  // Runs the dialog with one action inside it; the dialog's result.
  INT_PTR Run(std::function<void(HWND)> inside, CDialogSet::TimeLimits limits = {1800, 30, 1}) {
    ui.OnModal("选项", std::move(inside));
    CDialogSet dialog;
    dialog.SetTimeLimits(limits);
    return dialog.DoModal();
  }

  TempDir dir;
  UiDriver ui;
  CWinApp app{"tavelo"};
};

// The dialog shows the settings and the clock; OK stores the choices and writes Tavelo.ini, which
// reads back the same.
TEST_F(OptionsDialogTest, ShowsTheSettingsAndOkKeepsTheChoicesInTheSettingsFile) {
  g_bSound = 1;
  g_bShowOnTop = 0;
  g_nSaveType = 2;
  g_nTableBack = 2;  // beyond the single background: the list shows the first
  std::string shown;
  const INT_PTR result = Run([&](HWND dlg) {
    EXPECT_TRUE(Checked(dlg, IDC_SETSOUND));
    EXPECT_FALSE(Checked(dlg, IDC_SETONTOP));
    EXPECT_TRUE(Checked(dlg, IDC_SAVEASK));
    EXPECT_EQ(::SendMessage(::GetDlgItem(dlg, IDC_TABLEBACK), CB_GETCURSEL, 0, 0), 0);
    shown = Text(dlg, IDC_TOTALMINUTES) + " " + Text(dlg, IDC_TOTALSECONDS) + " " +
            Text(dlg, IDC_PERIODMINUTES) + " " + Text(dlg, IDC_PERIODSECONDS);
    ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/options.png");
    ui.ClickChild(dlg, IDC_SETSOUND);
    ui.ClickChild(dlg, IDC_SAVENONE);
    ui.ClickChild(dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(shown, "30 0 0 30");
  EXPECT_EQ(g_bSound, 0);
  EXPECT_EQ(g_nSaveType, 3);
  EXPECT_EQ(g_nTableBack, 0);
  ResetGlobalValues();
  ASSERT_TRUE(std::filesystem::exists(dir / "Tavelo.ini"));
  LoadSettings();
  EXPECT_EQ(g_bSound, 0);
  EXPECT_EQ(g_nSaveType, 3);
  EXPECT_EQ(g_nTableBack, 0);
}

TEST_F(OptionsDialogTest, CancelStoresNothing) {
  g_nSaveType = 1;
  const INT_PTR result = Run([&](HWND dlg) {
    ui.ClickChild(dlg, IDC_SAVEASK);
    ui.ClickChild(dlg, IDC_SETONTOP);
    ui.ClickChild(dlg, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(g_nSaveType, 1);
  EXPECT_EQ(g_bShowOnTop, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "Tavelo.ini"));
}

// The folder chooser starts in the record folder, opens a folder typed in, and OK with the name
// empty takes the folder shown, stored with its separator and saved at once.
TEST_F(OptionsDialogTest, TheFolderChooserStoresTheChosenFolderWithItsSeparator) {
  std::filesystem::create_directories(dir / "games");
  std::string title, start;
  ui.OnModal("棋谱保存位置", [&](HWND chooser) {
    char text[256] = {};
    ::GetWindowText(chooser, text, sizeof text);
    title = text;
    ::GetWindowText(::GetDlgItem(chooser, IDC_FILE_FOLDER), text, sizeof text);
    start = text;
    ui.ClickChild(chooser, IDC_FILE_NAME);
    ui.Type("games");
    ui.ClickChild(chooser, IDOK);  // opens the folder
    ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/options-folder.png");
    ui.ClickChild(chooser, IDOK);  // takes it
  });
  Run([&](HWND dlg) {
    ui.ClickChild(dlg, IDC_SAVEFOLDER);
    ui.ClickChild(dlg, IDCANCEL);
  });
  EXPECT_EQ(title, "棋谱保存位置");
  EXPECT_EQ(start, FromHostPath(dir.path()).str());
  EXPECT_EQ(g_strManualPath, FromHostPath(dir / "games") + "/");
  ResetGlobalValues();
  LoadSettings();
  EXPECT_EQ(ToHostPath(g_strManualPath.str()), dir / "games/");
}

// A folder whose name the settings reader could not read back is refused with a message.
TEST_F(OptionsDialogTest, AFolderWithABracketIsRefused) {
  std::filesystem::create_directories(dir / "a[b");
  const CString before = g_strManualPath;
  ui.AnswerMessageBox("不能用来保存棋谱", IDOK);
  ui.OnModal("棋谱保存位置", [&](HWND chooser) {
    ui.ClickChild(chooser, IDC_FILE_NAME);
    ui.Type("a[b");
    ui.ClickChild(chooser, IDOK);
    ui.ClickChild(chooser, IDOK);
  });
  Run([&](HWND dlg) {
    ui.ClickChild(dlg, IDC_SAVEFOLDER);
    ui.ClickChild(dlg, IDCANCEL);
  });
  EXPECT_EQ(g_strManualPath, before);
  EXPECT_EQ(ui.MessageBoxes().size(), 1u);
}

}  // namespace
