// The file dialogs answered through the window driver, as a player answers them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/mfc/FileDialog.h"
#include "platform/sys/FileApi.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"

namespace {

// Reads the top-level rows in display order; children of a row are not visited. The cast relies on
// the file list being a CTreeCtrl.
std::vector<std::string> ListTexts(HWND list) {
  std::vector<std::string> texts;
  CTreeCtrl* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(list));
  for (HTREEITEM h = tree->GetRootItem(); h; h = tree->GetNextSiblingItem(h)) texts.push_back(tree->GetItemText(h).str());
  return texts;
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder has to exist before games/old.gor is written into it. The hidden file is there to
    // be left out: no list below expects it, not even under the *.* filter.
    std::filesystem::create_directory(m_dir / "games");
    for (const char* f : {"b.gor", "a.gor", "notes.txt", ".hidden.gor", "games/old.gor"}) TempDir::Write(m_dir / f, "x");
  }
  void ChooseFilter(HWND dialog, int index) {
    // CB_SETCURSEL does not send CBN_SELCHANGE by itself, so the notification is sent by hand, as
    // a user's choice would cause it. Both messages are sent, not posted, so the list can be read
    // straight afterwards.
    HWND combo = m_ui.FindById(dialog, IDC_FILE_TYPE);
    ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_FILE_TYPE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  }
  // Pairs of label and pattern, closed by a double bar: index 0 is *.gor, index 1 is *.*.
  static constexpr const char* kFilter = "Go Files (*.gor)|*.gor|All Files (*.*)|*.*||";
  TempDir m_dir;
  UiDriver m_ui;
};

TEST_F(FileDialogTest, OpenListsFoldersAndMatchingFilesAndTakesOne) {
  CFileDialog dialog(TRUE, "gor", "*.gor", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter);
  dialog.m_ofn.strInitialDir = m_dir.path().c_str();
  std::vector<std::string> gor, all, inside;
  // The script is registered first because DoModal blocks until the dialog ends. It fills the
  // captured vectors, which are checked after the dialog has closed.
  m_ui.OnModal("打开", [&](HWND d) {
    HWND list = m_ui.FindById(d, IDC_FILE_LIST);
    gor = ListTexts(list);
    ChooseFilter(d, 1);
    all = ListTexts(list);
    ChooseFilter(d, 0);
    // A double click on the folder opens it; ".." goes back.
    CTreeCtrl* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(list));
    // A row is 16 pixels high, so y = 24 is the middle of the second one.
    m_ui.DoubleClick(list, POINT{20, 16 + 8});  // the second line: "[games]"
    inside = ListTexts(list);
    ::SetWindowText(m_ui.FindById(d, IDC_FILE_NAME), "..");
    m_ui.ClickChild(d, IDOK);
    // A missing file is refused while the dialog stays; a file picked from the list is taken.
    ::SetWindowText(m_ui.FindById(d, IDC_FILE_NAME), "none");
    // The answer is queued before the click, since the click opens the message box and does not
    // return until it is answered.
    m_ui.AnswerMessageBox("找不到文件", IDOK);
    m_ui.ClickChild(d, IDOK);
    // Two steps from the root pass ".." and "[games]" and land on "a.gor".
    tree->SelectItem(tree->GetNextSiblingItem(tree->GetNextSiblingItem(tree->GetRootItem())));
    m_ui.ClickChild(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(gor, (std::vector<std::string>{"..", "[games]", "a.gor", "b.gor"}));
  EXPECT_EQ(all, (std::vector<std::string>{"..", "[games]", "a.gor", "b.gor", "notes.txt"}));
  EXPECT_EQ(inside, (std::vector<std::string>{"..", "old.gor"}));
  EXPECT_EQ(dialog.GetPathName(), CString(m_dir.path().c_str()) + "/a.gor");
  EXPECT_EQ(dialog.GetFileName(), "a.gor");
  EXPECT_EQ(dialog.GetFileExt(), "gor");
  EXPECT_EQ(m_ui.PendingAnswers(), 0u);
  EXPECT_EQ(GetCurrentDirectoryString(), CString(m_dir.path().c_str())) << "OK changes the current folder";
}

TEST_F(FileDialogTest, CancelChoosesNothing) {
  // FALSE makes this the save dialog. No initial folder is set, so the one shown can only come
  // from the default name.
  CFileDialog dialog(FALSE, "gor", (m_dir / "x.gor").c_str(), OFN_HIDEREADONLY, kFilter);
  std::string folder;
  m_ui.OnModal("另存为", [&](HWND d) {
    folder = GetWindowTextString(m_ui.FindById(d, IDC_FILE_FOLDER));
    m_ui.ClickChild(d, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The default name given above must not show up as a result after Cancel.
  EXPECT_EQ(dialog.GetPathName(), "");
  EXPECT_EQ(folder, m_dir.path()) << "a default name with a folder starts there";
}

}  // namespace
