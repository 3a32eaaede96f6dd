// Menus: resource tables, item state, and TrackPopupMenu's modal loop with owner drawing.
#include <gtest/gtest.h>

#include "platform/mfc/Menu.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "tests/support/UiDriver.h"

namespace {

// A flat table in which a popup is followed directly by its items. MF_END closes a level: on
// "POPUP" it ends the menu bar, on "last" it ends the popup, which therefore has four items.
const MENUTEMPLATEITEM kMenu[] = {
    {MF_POPUP | MF_END, 0, "POPUP"},     {MF_STRING, 11, "first"},         {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_GRAYED, 12, "grey"}, {MF_STRING | MF_END, 13, "last"},
};

// Stands in for an owner-drawn menu and counts how often it is asked. Every item gets the same
// size, and lastState keeps only the most recent drawing.
class CountingMenu : public CMenu {
 public:
  int measured = 0, drawn = 0;
  UINT lastState = 0;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    ++measured;
    mis->itemWidth = 80;
    mis->itemHeight = 20;
  }
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ++drawn;
    lastState = dis->itemState;
  }
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object is global, so one is made only when none exists yet.
    if (!AfxGetApp()) m_app = std::make_unique<CWinApp>("tavelo");
    RegisterMenuResource(900, kMenu, std::size(kMenu));
    // The owner covers 300 by 200 pixels from the corner, so the press at (600, 600) below misses
    // both it and the menu.
    owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
  }
  UiDriver ui;
  std::unique_ptr<CWinApp> m_app;
  CWnd owner;
};

TEST_F(MenuTest, ResourceTablesBuildTheirPopupsWithState) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(900));
  EXPECT_FALSE(CMenu().LoadMenu(901));
  HMENU popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GetMenuItemCount(popup), 4);
  EXPECT_EQ(GetMenuItemID(popup, 3), 13u);
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));  // a submenu
  EXPECT_TRUE(GetMenuState(popup, 12, MF_BYCOMMAND) & MF_GRAYED);
  // The separator has id 0, so it is looked up by its position.
  EXPECT_TRUE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR);
  CheckMenuItem(menu, 13, MF_CHECKED);  // found through the submenu
  EXPECT_TRUE(GetMenuState(popup, 13, MF_BYCOMMAND) & MF_CHECKED);
  CString text;
  menu.GetMenuString(11, text, MF_BYCOMMAND);
  EXPECT_EQ(text, "first");
  menu.DestroyMenu();
  EXPECT_FALSE(IsMenu(popup));  // with its submenus
}

TEST_F(MenuTest, TrackingReturnsTheChosenItemOrNothing) {
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 21, "one");
  AppendMenu(menu, MF_STRING | MF_GRAYED, 22, "two");
  AppendMenu(menu, MF_STRING, 23, "three");
  struct Case {
    const char* name;
    std::function<void(HWND)> act;
    BOOL expected;
  } cases[] = {
      {"click the first",
       [&](HWND m) {
         ui.Click(m, POINT{10, 10});
       },
       21},
      {"click a grey item, then the third",
       [&](HWND m) {
         // A click on a grey item neither chooses it nor closes the menu, which is why the same
         // script can go on to the third row.
         ui.Click(m, POINT{10, 30});
         ui.Click(m, POINT{10, 50});
       },
       23},
      {"press outside",
       [&](HWND) {
         ui.Click(POINT{600, 600});
       },
       0},
      {"Esc", [&](HWND) { ui.Key(VK_ESCAPE); }, 0},
      {"arrows and Enter",
       [&](HWND) {
         // The first Down selects "one"; the second skips the grey "two" and stops on "three".
         ui.Key(VK_DOWN);
         ui.Key(VK_DOWN);
         ui.Key(VK_RETURN);
       },
       23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The driver finds the menu by its item texts joined with bars. The script must be registered
    // before TrackPopupMenu, which blocks until the menu ends.
    ui.OnModal("one|two|three", c.act);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 20, 20, 0, owner.m_hWnd, nullptr), c.expected);
    // Shows that the script really ran; a result of 0 alone would not prove it.
    EXPECT_EQ(ui.PendingAnswers(), 0u);
  }
  DestroyMenu(menu);
}

TEST_F(MenuTest, OwnerDrawnItemsAskTheirMenuAndAChoiceIsPostedAsACommand) {
  CountingMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_OWNERDRAW, 31, nullptr);
  menu.AppendMenu(MF_OWNERDRAW | MF_CHECKED, 32, nullptr);
  // Neither item has a text, so only the bar between them remains.
  ui.OnModal("|", [&](HWND m) {
    ui.MoveTo(m, POINT{10, 30});  // over the second item
    ui.Click(m, POINT{10, 30});
  });
  // Without TPM_RETURNCMD the choice does not come back as the result but is posted to the owner,
  // where PeekMessage picks it up.
  EXPECT_TRUE(menu.TrackPopupMenu(0, 20, 20, &owner));
  EXPECT_EQ(menu.measured, 2);
  // Each item is measured once but may be drawn again when the highlight moves, hence only a lower
  // bound.
  EXPECT_GE(menu.drawn, 2);
  EXPECT_TRUE(menu.lastState & ODS_CHECKED);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, owner.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), 32);
}

TEST_F(MenuTest, TheOwnerGoingEndsTheMenu) {
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 41, "only");
  ui.OnModal("only", [&](HWND m) {
    // Destroys the owner while the menu is still tracking; the mouse move after it gives the loop
    // another message, and tracking must end with no choice.
    owner.DestroyWindow();
    ui.MoveTo(m, POINT{10, 10});
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 20, 20, 0, owner.m_hWnd, nullptr), 0);
  DestroyMenu(menu);
}

}  // namespace
