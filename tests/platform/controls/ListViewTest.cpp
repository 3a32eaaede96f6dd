// The list view in report and list view: columns and sub-item texts, item data, the selection and
// its mark through clicks and keys, the NM_CLICK/NM_DBLCLK/NM_RCLICK notices and a long report's
// scroll bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/ListCtrl.h"
#include "platform/ui/Message.h"
#include "tests/support/UiDriver.h"

namespace {

constexpr UINT IDC_LIST = 1012;

class CHostWnd : public CWnd {
 public:
  struct Notice {
    UINT code;
    int item;
    LPARAM data;
    int markDuring;  // the selection mark while the parent hears of it
  };
  std::vector<Notice> notices;
  CListCtrl* list = nullptr;

 protected:
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
    const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
    notices.push_back({nm->hdr.code, nm->iItem, nm->lParam, list->GetSelectionMark()});
    return TRUE;
  }
};

class ListViewTest : public ::testing::Test {
 protected:
  void Make(DWORD view) {
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | view, CRect(10, 10, 276, 110),
                              &m_host, IDC_LIST));
    m_host.list = &m_list;
  }
  void TearDown() override { m_host.DestroyWindow(); }
  // Rows "甲1", "甲2" ... with a second column "n分" and item data 10 * n.
  void Fill(int n) {
    for (int i = 1; i <= n; ++i) {
      const int at = m_list.InsertItem(m_list.GetItemCount(), (CString("甲") + std::to_string(i).c_str()));
      m_list.SetItemText(at, 1, (std::to_string(i) + "分").c_str());
      m_list.SetItemData(at, static_cast<DWORD_PTR>(10 * i));
    }
  }
  // The client point on row `row` (0: first shown) of a report: below the 20-pixel header, 16-pixel rows.
  static POINT Row(int row) { return POINT{20, 20 + 16 * row + 8}; }
  UiDriver m_ui;
  CHostWnd m_host;
  CListCtrl m_list;
};

TEST_F(ListViewTest, ReportHoldsColumnsSubItemsAndData) {
  Make(LVS_REPORT | LVS_SINGLESEL);
  EXPECT_EQ(m_list.InsertColumn(0, "名字", LVCFMT_LEFT, 60), 0);
  EXPECT_EQ(m_list.InsertColumn(1, "总分", LVCFMT_CENTER, 50), 1);
  EXPECT_EQ(m_list.InsertColumn(5, "总胜", LVCFMT_RIGHT, 40), 2) << "past the end: appended";
  EXPECT_EQ(m_list.GetColumnWidth(1), 50);
  Fill(3);
  EXPECT_EQ(m_list.InsertItem(0, "乙"), 0);
  EXPECT_EQ(m_list.GetItemCount(), 4);
  EXPECT_EQ(m_list.GetItemText(0, 0), "乙");
  EXPECT_EQ(m_list.GetItemText(0, 1), "") << "a sub-item never set is empty";
  EXPECT_EQ(m_list.GetItemText(1, 0), "甲1");
  EXPECT_EQ(m_list.GetItemText(3, 1), "3分");
  EXPECT_EQ(m_list.GetItemData(2), 20u);
  EXPECT_FALSE(m_list.SetItemText(1, 3, "x")) << "no such column";
  EXPECT_FALSE(m_list.SetItemText(9, 0, "x")) << "no such item";
  EXPECT_EQ(m_list.GetItemText(9, 0), "");
  EXPECT_TRUE(m_list.DeleteItem(0));
  EXPECT_EQ(m_list.GetItemText(0, 0), "甲1");
  EXPECT_EQ(m_list.GetItemData(0), 10u);
  EXPECT_FALSE(m_list.DeleteItem(3));
  m_list.DeleteAllItems();
  EXPECT_EQ(m_list.GetItemCount(), 0);
}

TEST_F(ListViewTest, ClicksSelectMarkAndNotify) {
  Make(LVS_REPORT | LVS_SINGLESEL);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  m_list.InsertColumn(0, "名字", LVCFMT_LEFT, 100);
  m_list.InsertColumn(1, "本局分", LVCFMT_LEFT, 100);
  Fill(3);
  EXPECT_EQ(m_list.GetSelectionMark(), -1);
  m_ui.Click(m_list.m_hWnd, Row(1));
  EXPECT_EQ(m_list.GetSelectionMark(), 1);
  EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 1);
  m_ui.DoubleClick(m_list.m_hWnd, Row(2));
  m_ui.Click(m_list.m_hWnd, Row(0), ui::MouseButton::Right);
  m_ui.Click(m_list.m_hWnd, Row(0));
  ASSERT_GE(m_host.notices.size(), 4u);
  // A double click comes as a click and a double click; take the last notice of each kind.
  auto last = [&](UINT code) {
    for (auto it = m_host.notices.rbegin(); it != m_host.notices.rend(); ++it)
      if (it->code == code) return *it;
    return CHostWnd::Notice{0, -9, 0, -9};
  };
  EXPECT_EQ(last(NM_DBLCLK).item, 2);
  EXPECT_EQ(last(NM_DBLCLK).data, 30);
  EXPECT_EQ(last(NM_DBLCLK).markDuring, 2) << "the mark has moved when the parent hears of it";
  EXPECT_EQ(last(NM_RCLICK).item, 0) << "a right click selects too";
  EXPECT_EQ(last(NM_RCLICK).markDuring, 0);

  // Empty space: below the rows and right of the columns; the selection goes, the mark stays.
  m_ui.Click(m_list.m_hWnd, Row(4));
  EXPECT_EQ(m_host.notices.back().code, NM_CLICK);
  EXPECT_EQ(m_host.notices.back().item, -1);
  EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), -1);
  EXPECT_EQ(m_list.GetSelectionMark(), 0);
  m_ui.Click(m_list.m_hWnd, POINT{230, Row(1).y});
  EXPECT_EQ(m_host.notices.back().item, -1);
  m_ui.Click(m_list.m_hWnd, POINT{20, 5});  // the header
  EXPECT_EQ(m_host.notices.back().item, -1) << "the header sends no item notice";

  // Keys move from the mark; selection by state and the mark set directly.
  m_list.SetFocus();
  m_ui.Key(VK_DOWN);
  EXPECT_EQ(m_list.GetSelectionMark(), 1);
  m_ui.Key(VK_END);
  EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 2);
  m_ui.Key(VK_DOWN);
  EXPECT_EQ(m_list.GetSelectionMark(), 2);
  m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(m_list.GetItemState(0, LVIS_SELECTED), LVIS_SELECTED);
  EXPECT_EQ(m_list.GetItemState(2, LVIS_SELECTED), 0u) << "one selected item at a time";
  EXPECT_EQ(m_list.SetSelectionMark(1), 2);
  EXPECT_EQ(m_list.GetSelectionMark(), 1);
  m_list.DeleteItem(1);
  EXPECT_EQ(m_list.GetSelectionMark(), -1) << "the marked item is gone";
  EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 0);
}

TEST_F(ListViewTest, ALongReportScrollsAndAListWrapsIntoColumns) {
  Make(LVS_REPORT);
  m_list.InsertColumn(0, "名字", LVCFMT_LEFT, 120);
  m_list.InsertColumn(1, "总分", LVCFMT_RIGHT, 80);
  Fill(20);
  m_ui.PumpUntilIdle();
  m_list.SetFocus();
  m_ui.Key(VK_END);
  EXPECT_GT(m_list.GetTopIndex(), 0);
  const int top = m_list.GetTopIndex();
  CRect rc;
  m_list.GetClientRect(&rc);
  m_ui.Click(m_list.m_hWnd, POINT{rc.right - 4, 22});  // the bar's up arrow, under the header
  EXPECT_EQ(m_list.GetTopIndex(), top - 1);
  EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 19) << "scrolling leaves the selection alone";
  m_ui.Key(VK_HOME);
  EXPECT_EQ(m_list.GetTopIndex(), 0);
  m_ui.PumpUntilIdle();
  EXPECT_TRUE(m_ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/listview-report.png"));
}

TEST_F(ListViewTest, AListViewFillsColumnsTopToBottom) {
  Make(LVS_LIST);
  Fill(12);
  // 98 pixels of client: 6 rows of 16; item 7 heads the second column.
  CRect rc;
  m_list.GetClientRect(&rc);
  ASSERT_EQ(rc.Height() / 16, 6);
  m_ui.Click(m_list.m_hWnd, POINT{20, 8});
  EXPECT_EQ(m_list.GetSelectionMark(), 0);
  m_list.SetFocus();
  m_ui.Key(VK_RIGHT);
  EXPECT_EQ(m_list.GetSelectionMark(), 6);
  m_ui.Key(VK_UP);
  EXPECT_EQ(m_list.GetSelectionMark(), 5);
  m_ui.PumpUntilIdle();
  EXPECT_TRUE(m_ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/listview-list.png"));
}

}  // namespace
