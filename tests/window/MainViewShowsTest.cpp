// The shows in the main view, on the platform folder the build drew: both players' avatars beside
// their panels, and a magic action that the action button's picker sends goes out as TYPE_ACTION.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sys/ModulePath.h"
#include "platform/sys/Registry.h"
#include "shows/ActionBoard.h"
#include "shows/ActionManager.h"
#include "shows/AvactBoard.h"
#include "shows/AvactManager.h"
#include "shows/ShowSkins.h"
#include "tests/support/TempDir.h"
#include "tests/window/MainViewTestFixture.h"
#include "wire/MessageTypes.h"

namespace mainviewtest {
namespace {

class MainViewShowsTest : public MainViewFixture {
 protected:
  void SetUp() override {
    ::setenv("TAVELO_REGISTRY", (registry / "reg").c_str(), 1);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto", &key), ERROR_SUCCESS);
    const std::string folder = TAVELO_LOBBY_DIR;
    RegSetValueEx(key, "AppPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                  static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(key);
    // The show skins lie beside the program.
    SetModulePathForTesting((std::string(TAVELO_SKIN_ROOT) + "/tavelo").c_str());
    MainViewFixture::SetUp();
    g_ActionSkin.Load();
  }
  void TearDown() override {
    MainViewFixture::TearDown();
    SetModulePathForTesting(nullptr);
  }
  TempDir registry;
};

TEST_F(MainViewShowsTest, AvatarsShowInBothPanelsAndTheActionButtonSendsAnAction) {
  Create();
  CAvactManager* avatars = view->GetAvactManager();
  for (std::uint32_t id : {501u, 502u}) {
    SCOPED_TRACE(id);
    CAvactBoard* board = avatars->FindBoard(static_cast<std::int32_t>(id));
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->IsWindowVisible());
    ASSERT_NE(board->Picture(), nullptr);
    EXPECT_TRUE(board->Picture()->IsAnimated());
    const RECT expected = view->GetUserRect(id);
    EXPECT_EQ(ChildRect(board->GetSafeHwnd()).left, expected.left);
  }
  ui.Advance(300);
  ui.Screenshot("/tmp/media-mainview.png");
  // The action button opens the picker for everybody; the star goes out at once.
  ui.Click(ViewToScreen(Centre(view->m_rcActionButton)));
  CDialogActionBoard* board = view->GetActionManager()->GetBoard();
  ASSERT_NE(board, nullptr);
  ui.PumpUntilIdle();
  ui.Screenshot("/tmp/media-mainview-picker.png");
  const auto shown = board->ShownItems();
  ASSERT_GE(shown.size(), 2u);
  const RECT cell = shown[1]->m_rcCell;
  const int before = recorder.Count(TYPE_ACTION);
  ui.Click(board->GetSafeHwnd(), POINT{cell.left + 5, cell.top + 5});
  ui.PumpUntilIdle();
  EXPECT_EQ(recorder.Count(TYPE_ACTION), before + 1);
}

}  // namespace
}  // namespace mainviewtest
