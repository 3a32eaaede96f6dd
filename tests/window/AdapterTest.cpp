// The board registry and the room-element adapters that make and place the board windows.
#include <gtest/gtest.h>

#include "looks/GameStyle.h"
#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "model/Registries.h"
#include "net/CommunicationLayer.h"
#include "platform/mfc/Wnd.h"
#include "table/PlayerManager.h"
#include "tests/support/UiDriver.h"
#include "window/BoardImp.h"
#include "window/BoardRegistry.h"
#include "window/GoBoard.h"
#include "window/PlayerTimeControl.h"

namespace {

class AdapterTest : public ::testing::Test {
 public:
  void SetUp() override {
    g_nGameType = GAMETYPE_GO;
    g_nSeatCount = 2;
    ASSERT_TRUE(m_top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 700), nullptr, 0));
  }
  // The tests change the skin's geometry; later tests of the program load their own.
  void TearDown() override {
    // The pointer is global and outlives the fixture, so it is cleared along with the object it
    // named.
    delete g_pSkinManager;
    g_pSkinManager = nullptr;
  }
  // The board window's rectangle in the top window's client coordinates.
  CRect PlaceOf(HWND board) {
    CRect rc;
    ::GetWindowRect(board, &rc);
    // GetWindowRect answers in screen coordinates, while the expected rectangles use those given
    // to MoveTo.
    m_top.ScreenToClient(&rc);
    return rc;
  }

  // Declared before m_top, so the driver is built first and outlives the top window.
  UiDriver m_ui;
  CWnd m_top;
};

TEST_F(AdapterTest, TheRegistryMakesOneBoardForGoAndNoneOtherwise) {
  CBaseBoard* board = GetBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_NE(dynamic_cast<CGoBoard*>(board), nullptr);
  EXPECT_EQ(GetBoard(), board);
  // The Go board made above still exists, yet both lookups go by the current game type and yield
  // null.
  g_nGameType = 5;
  EXPECT_EQ(GetBoard(), nullptr);
  EXPECT_EQ(g_pBoardRegistry->Find(), nullptr) << "nothing is stored for another game type";
  DestroyBoardRegistry();
  EXPECT_EQ(g_pBoardRegistry, nullptr);
}

TEST_F(AdapterTest, WithoutABoardTheAdapterMakesAndPlacesNothing) {
  // Must precede the adapter's construction, because the adapter already has its hosted board
  // before Create is called.
  g_nGameType = 5;
  m_ui.AnswerMessageBox("m_pwndBoard==NULL", IDOK);
  auto imp = std::make_unique<CGoBoardImp>();
  // The qualified call makes the adapter's own window, of no size; the two-argument Create below
  // makes the board's window.
  ASSERT_TRUE(imp->CWnd::Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), &m_top, IDC_BOARDHOST));
  EXPECT_FALSE(imp->Create(&m_top, &m_top));
  EXPECT_EQ(imp->GetWindowHandle(), nullptr) << "no null listener to register";
  imp->MoveTo(10, 10, 500, 500);  // nothing to place, and no fault
  EXPECT_EQ(m_ui.MessageBoxes().size(), 1u);
}

TEST_F(AdapterTest, TheSkinGivesTheBoardItsSizeWhateverIsOffered) {
  auto imp = std::make_unique<CGoBoardImp>();
  EXPECT_EQ(g_nMoveStyle, 1);
  EXPECT_EQ(GetPlayerTimeControl()->m_strTotalTimeLabel, "总用时:");
  EXPECT_EQ(GetPlayerTimeControl()->m_strPeriodLabel, "第二时限:");
  EXPECT_EQ(imp->GetHostedBoard()->GetBoardSize(), CSize(542, 542)) << "the default geometry";
  ASSERT_TRUE(imp->CWnd::Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), &m_top, IDC_BOARDHOST));
  ASSERT_TRUE(imp->Create(&m_top, &m_top));
  const HWND board = imp->GetWindowHandle();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(::GetParent(board), m_top.GetSafeHwnd()) << "a child of the main view, not of the adapter";
  EXPECT_EQ(::GetDlgCtrlID(board), int(IDC_BOARD));

  // The side is twice the origin plus 18 cells, for 19 lines: 2 * 28 + 18 * 27 = 542 and 2 * 20 +
  // 18 * 26 = 508.
  struct Case {
    POINT origin;
    SIZE cell;
    int side;
  } cases[] = {{{28, 28}, {27, 27}, 542}, {{20, 20}, {26, 26}, 508}};
  CSkinManager* skin = GetSkinManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    // The skin changes after the board window exists, so MoveTo must take the geometry afresh at
    // each call.
    skin->m_ptChessOffset = c.origin;
    skin->m_szPieceIntervalSize = c.cell;
    // One offer is too small and the other too wide and flat. With the first skin both give the
    // rectangle (20, 30, 562, 572).
    for (CSize offered : {CSize(100, 100), CSize(900, 40)}) {
      imp->MoveTo(20, 30, offered.cx, offered.cy);
      EXPECT_EQ(PlaceOf(board), CRect(20, 30, 20 + c.side, 30 + c.side));
    }
  }
}

// The study board's adapter with a plain board of the study size.
class StudyImp : public CBaseBoardStudyImp {
 public:
  // The board is a member of this class, so the base works on a pointer it must not delete.
  StudyImp() {
    m_board.SetBoardSize(508, 508);
    SetStudyBoard(&m_board);
  }
  CGoBoard m_board;
};

TEST_F(AdapterTest, TheStudyBoardIsCentredAndKeptOnTheParent) {
  StudyImp imp;
  ASSERT_TRUE(imp.Create(&m_top, &m_top));
  // Down the page there is room: 10 + (600 - 508) / 2 = 56. Only the left edge, at -44, is pulled
  // back to 0.
  imp.MoveTo(10, 10, 400, 600);
  EXPECT_EQ(PlaceOf(imp.GetWindowHandle()), CRect(0, 56, 508, 564))
      << "left 10 + (400 - 508) / 2 < 0 becomes 0";
  // Both directions fit: (700 - 508) / 2 = 96 from the left and (600 - 508) / 2 = 46 from the top.
  imp.MoveTo(0, 0, 700, 600);
  EXPECT_EQ(PlaceOf(imp.GetWindowHandle()), CRect(96, 46, 604, 554));
}

TEST_F(AdapterTest, TheAdapterEndsTheGamesProcessWideObjects) {
  auto imp = std::make_unique<CGoBoardImp>();
  // These calls are made only so that the objects exist; otherwise the null checks below could
  // pass on pointers that were never set.
  GetDiagram();
  GetPlayerManager();
  GetCommunicationLayer();
  GetRuleFactory();
  GetPieceFactory();
  imp.reset();
  EXPECT_EQ(g_pDiagramRegistry, nullptr);
  EXPECT_EQ(g_pBoardRegistry, nullptr);
  EXPECT_EQ(g_pPlayerManager, nullptr);
  EXPECT_EQ(g_pGameStyle, nullptr);
  EXPECT_EQ(g_pCommunicationLayer, nullptr);
  EXPECT_EQ(g_pPlayerTimeControl, nullptr);
  EXPECT_EQ(g_pRuleFactoryRegistry, nullptr);
  EXPECT_EQ(g_pPieceFactoryRegistry, nullptr);
}

}  // namespace
