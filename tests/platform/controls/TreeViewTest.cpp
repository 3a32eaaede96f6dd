// The tree view as the resume dialog uses it: flat items with item data, the selection and its
// synchronous TVN_SELCHANGED, keys, clicks, the scroll bar of a long list, and deletion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/TreeCtrl.h"
#include "platform/ui/Message.h"
#include "tests/support/UiDriver.h"

namespace {

constexpr UINT IDC_TREE = 206;

// Parent window that records what the tree sends it. OnNotify runs inside the tree call that
// caused the change, so a test can check `changes` right after SelectItem, a key or a click,
// without pumping messages.
class CHostWnd : public CWnd {
 public:
  struct Change {
    UINT action;
    LPARAM oldData, newData;
    HTREEITEM selectedDuring;  // what the control reports as selected while notifying
  };
  std::vector<Change> changes;
  int doubleClicks = 0;
  // OnNotify uses this pointer without a null check, so SetUp sets it before a test makes its
  // first selection.
  CTreeCtrl* tree = nullptr;

 protected:
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr->code == TVN_SELCHANGED) {
      const auto* nm = reinterpret_cast<const NMTREEVIEW*>(lParam);
      // The lParam of each item is its item data, so with Fill's numbering the tests can compare
      // plain numbers instead of handles.
      changes.push_back({nm->action, nm->itemOld.lParam, nm->itemNew.lParam, tree->GetSelectedItem()});
    } else if (hdr->code == NM_DBLCLK) {
      ++doubleClicks;
    }
    return TRUE;
  }
};

class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(10, 10, 150, 110), &m_host,
                              IDC_TREE));
    m_host.tree = &m_tree;
  }
  // Destroying the host also destroys its child, the tree window, while both C++ objects are still
  // alive.
  void TearDown() override { m_host.DestroyWindow(); }
  // Adds items "第1局" ... with item data 1 ... n.
  std::vector<HTREEITEM> Fill(int n) {
    std::vector<HTREEITEM> items;
    for (int i = 1; i <= n; ++i) {
      items.push_back(m_tree.InsertItem(CString("第") + std::to_string(i).c_str() + "局"));
      m_tree.SetItemData(items.back(), static_cast<DWORD_PTR>(i));
    }
    return items;
  }
  UiDriver m_ui;
  CHostWnd m_host;
  CTreeCtrl m_tree;
};

TEST_F(TreeViewTest, ItemsKeepTheirOrderTextAndData) {
  const auto items = Fill(3);
  const HTREEITEM first = m_tree.InsertItem("开头", TVI_ROOT, TVI_FIRST);
  // The third argument is the item to insert after: this one lands between items[0] and items[1],
  // whose handles stay valid.
  const HTREEITEM middle = m_tree.InsertItem("中间", TVI_ROOT, items[0]);
  EXPECT_EQ(m_tree.GetCount(), 5u);
  std::vector<std::string> texts;
  for (HTREEITEM h = m_tree.GetRootItem(); h; h = m_tree.GetNextSiblingItem(h)) texts.push_back(m_tree.GetItemText(h).str());
  EXPECT_EQ(texts, (std::vector<std::string>{"开头", "第1局", "中间", "第2局", "第3局"}));
  EXPECT_EQ(m_tree.GetPrevVisibleItem(middle), items[0]);
  EXPECT_EQ(m_tree.GetNextVisibleItem(middle), items[1]);
  EXPECT_EQ(m_tree.GetPrevVisibleItem(first), nullptr);
  EXPECT_EQ(m_tree.GetItemData(items[2]), 3u);
  EXPECT_EQ(m_tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(m_tree.InsertItem("子", items[0]), nullptr) << "flat lists only";
}

TEST_F(TreeViewTest, SelectionIsToldAtOnceByEveryRoute) {
  const auto items = Fill(4);
  ASSERT_TRUE(m_tree.SelectItem(items[1]));
  ASSERT_EQ(m_host.changes.size(), 1u);
  EXPECT_EQ(m_host.changes[0].action, TVC_UNKNOWN);
  EXPECT_EQ(m_host.changes[0].newData, 2);
  EXPECT_EQ(m_host.changes[0].selectedDuring, items[1]) << "the selection has changed when the parent hears of it";
  m_tree.SelectItem(items[1]);
  EXPECT_EQ(m_host.changes.size(), 1u) << "no change, no notice";

  m_tree.SetFocus();
  m_ui.Key(VK_DOWN);
  EXPECT_EQ(m_tree.GetSelectedItem(), items[2]);
  m_ui.Key(VK_END);
  EXPECT_EQ(m_tree.GetSelectedItem(), items[3]);
  // Nothing follows items[3], so this key adds no notice. The four counted below are SelectItem,
  // the first Down, End and Home.
  m_ui.Key(VK_DOWN);  // at the end
  m_ui.Key(VK_HOME);
  EXPECT_EQ(m_tree.GetSelectedItem(), items[0]);
  ASSERT_EQ(m_host.changes.size(), 4u);
  EXPECT_EQ(m_host.changes[3].action, TVC_BYKEYBOARD);
  // Home jumps from the fourth item to the first, so the notice carries data 4 as old and 1 as
  // new.
  EXPECT_EQ(m_host.changes[3].oldData, 4);
  EXPECT_EQ(m_host.changes[3].newData, 1);

  // Lines are the font's height (12) and 4 pixels: the third line holds y 40.
  m_ui.Click(m_tree.m_hWnd, POINT{20, 16 * 2 + 8});
  EXPECT_EQ(m_tree.GetSelectedItem(), items[2]);
  EXPECT_EQ(m_host.changes.back().action, TVC_BYMOUSE);
  m_ui.DoubleClick(m_tree.m_hWnd, POINT{20, 16 * 2 + 8});
  EXPECT_EQ(m_host.doubleClicks, 1);
  // Four lines of 16 pixels end at y 64, so y 95 hits the empty area, which must not clear or move
  // the selection.
  m_ui.Click(m_tree.m_hWnd, POINT{20, 95});  // below the last item
  EXPECT_EQ(m_tree.GetSelectedItem(), items[2]);
}

TEST_F(TreeViewTest, DeletingTheSelectedItemSelectsTheNext) {
  const auto items = Fill(3);
  m_tree.SelectItem(items[1]);
  // Drops the notice from SelectItem, so the count below covers the deletion alone.
  m_host.changes.clear();
  ASSERT_TRUE(m_tree.DeleteItem(items[1]));
  EXPECT_EQ(m_tree.GetCount(), 2u);
  EXPECT_EQ(m_tree.GetSelectedItem(), items[2]);
  ASSERT_EQ(m_host.changes.size(), 1u);
  EXPECT_EQ(m_host.changes[0].newData, 3);
  EXPECT_EQ(m_tree.GetItemData(items[0]), 1u) << "the others keep their data";
  // A stale handle is answered with FALSE and, below, with an empty text.
  EXPECT_FALSE(m_tree.DeleteItem(items[1])) << "a deleted item is gone";
  EXPECT_EQ(m_tree.GetItemText(items[1]), "");
  // items[2] was both selected and last, so no next item exists and the selection falls back to
  // items[0].
  m_tree.DeleteItem(items[2]);
  EXPECT_EQ(m_tree.GetSelectedItem(), items[0]) << "at the end: the previous one";
  m_tree.DeleteAllItems();
  EXPECT_EQ(m_tree.GetCount(), 0u);
  EXPECT_EQ(m_tree.GetSelectedItem(), nullptr);
  m_ui.Key(VK_DOWN);  // an empty list ignores keys
}

TEST_F(TreeViewTest, ALongListScrollsToKeepTheSelectionInView) {
  // Thirty lines of 16 pixels need 480, far more than the control's height of 100, so the list
  // must scroll.
  const auto items = Fill(30);
  m_ui.PumpUntilIdle();
  EXPECT_EQ(m_tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE), items[0]);
  m_tree.SelectItem(items[29]);
  const HTREEITEM top = m_tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
  EXPECT_NE(top, items[0]);
  // The scroll bar at the right: its up arrow scrolls back a line, the track above the thumb a page.
  CRect rc;
  m_tree.GetClientRect(&rc);
  // The scroll bar is hit through client coordinates: 4 pixels in from the right edge is on the
  // bar, and y 3 is on its up arrow.
  m_ui.Click(m_tree.m_hWnd, POINT{rc.right - 4, 3});
  // After one line up, the old top item must be the second visible one.
  EXPECT_EQ(m_tree.GetNextVisibleItem(m_tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE)), top);
  // The list is still near its end, so the thumb sits low and the middle of the bar is track above
  // it.
  m_ui.Click(m_tree.m_hWnd, POINT{rc.right - 4, rc.bottom / 2});
  EXPECT_EQ(m_tree.GetSelectedItem(), items[29]) << "scrolling leaves the selection alone";
  // Selecting an item above the view must scroll back up, just as selecting the last one scrolled
  // down.
  m_tree.SelectItem(items[0]);
  EXPECT_EQ(m_tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE), items[0]);
  m_ui.PumpUntilIdle();
  EXPECT_TRUE(m_ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/treeview.png"));
}

}  // namespace
