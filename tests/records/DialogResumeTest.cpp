/*
 * These tests seal games through the real save dialog, then drive the resume dialog and check its
 * tree, the stored index and the record it hands over in g_pResumeRecord. Modal dialogs block
 * their caller, so each handler is registered with OnModal before the call that opens the dialog,
 * and runs while it is open.
 */
#include <gtest/gtest.h>

#include "records/DialogInput.h"
#include "records/DialogResume.h"
#include "tests/records/RecordFixtures.h"
#include "tests/records/RecordTable.h"

namespace {

using recordtest::RecordTableTest;

class DialogResumeTest : public RecordTableTest {
 public:
  void SetUp() override {
    RecordTableTest::SetUp();
    SeatPlayers(0);
  }
  // Seals the position's game under `name` (a tick later each, so that the files differ).
  void Seal(const char* name, int moves) {
    GetDiagram()->Reset();
    // Colours alternate and two moves share a round: the fifth move (i = 4) has colour 0, point
    // 403 and round 3. The point tells later which move was loaded.
    for (int i = 0; i < moves; ++i) AddMove(2, static_cast<SHORT>(i % 2), 100 * i + 3, static_cast<SHORT>(i / 2 + 1), 1);
    m_ui.Advance(5);
    // Must be registered before SaveGame, which asks for the name in a modal dialog.
    m_ui.OnModal("请输入续盘名称", [this, name](HWND dialog) {
      ::SetWindowText(m_ui.FindById(dialog, IDC_INPUT_NAME), name);
      m_ui.ClickChild(dialog, IDOK);
    });
    CResumeManager().SaveGame(0);
  }
  std::vector<std::string> Names(const CDialogResume& d) const {
    std::vector<std::string> names;
    for (HTREEITEM h = d.m_tree.GetRootItem(); h; h = d.m_tree.GetNextSiblingItem(h))
      names.push_back(d.m_tree.GetItemText(h).str());
    return names;
  }
  // Loads the index into a fresh manager, so that it shows what was stored and not what the dialog
  // holds.
  std::vector<std::string> IndexNames() {
    CResumeManager manager;
    manager.LoadIndex();
    std::vector<std::string> names;
    for (const auto& e : manager.GetEntries()) names.push_back(e.m_strGameName.str());
    return names;
  }
  // Counts from 0 and gives a null item when the tree has n entries or fewer.
  HTREEITEM Item(const CDialogResume& d, int n) const {
    HTREEITEM h = d.m_tree.GetRootItem();
    while (h && n-- > 0) h = d.m_tree.GetNextSiblingItem(h);
    return h;
  }
};

TEST_F(DialogResumeTest, ListsDeletesAndResumesTheAdjournedGames) {
  Seal("一", 3);
  Seal("二", 4);
  Seal("三", 5);
  ASSERT_EQ(IndexNames(), (std::vector<std::string>{"一", "二", "三"}));
  g_nLocalMode = 1;
  CDialogResume dialog;
  // Filled while the dialog is open and compared after it has closed.
  std::vector<std::string> listed, afterDelete;
  m_ui.OnModal("续盘窗口", [&](HWND hwnd) {
    listed = Names(dialog);
    dialog.m_tree.SelectItem(Item(dialog, 1));
    m_ui.PumpUntilIdle();
    m_ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/resume-dialog.png");
    m_ui.ClickChild(hwnd, IDC_DELETE_ENTRY);
    afterDelete = Names(dialog);
    // The item after the deleted one still names its own game.
    dialog.m_tree.SelectItem(Item(dialog, 1));
    m_ui.ClickChild(hwnd, IDC_REQUEST_RESUME);
  });
  // A granted request also ends in IDCANCEL; the sign of success is g_pResumeRecord.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(listed, (std::vector<std::string>{"一", "二", "三"}));
  EXPECT_EQ(afterDelete, (std::vector<std::string>{"一", "三"}));
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"一", "三"}));
  ASSERT_NE(g_pResumeRecord, nullptr);
  EXPECT_EQ(g_pResumeRecord->m_Moves.size(), 5u) << "the game named 三";
  EXPECT_EQ(g_pResumeRecord->m_Moves[4].m_nFrom, 403);
}

TEST_F(DialogResumeTest, RefusedRequestsKeepTheDialogOpen) {
  Seal("空", 0);
  g_nLocalMode = 1;
  CDialogResume dialog;
  bool stillOpen = false;
  m_ui.OnModal("续盘窗口", [&](HWND hwnd) {
    m_ui.ClickChild(hwnd, IDC_REQUEST_RESUME);  // nothing selected: nothing happens
    dialog.m_tree.SelectItem(dialog.m_tree.GetRootItem());
    // The answer has to be waiting before the click, since the message box opens inside it.
    m_ui.AnswerMessageBox("不存在走子纪录，不能续盘！", IDOK);
    m_ui.ClickChild(hwnd, IDC_REQUEST_RESUME);
    stillOpen = ::IsWindowVisible(hwnd) != FALSE;
    m_ui.ClickChild(hwnd, IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(g_pResumeRecord, nullptr);
  // No answer left over means that the refusal message did appear.
  EXPECT_EQ(m_ui.PendingAnswers(), 0u);
}

}  // namespace
