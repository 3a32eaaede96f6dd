// The command button board in the main view: its grid, the enable sets over a game, the click
// guards, hover, every action's message, the handicap set-up and the client side of counting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "looks/BitmapViewer.h"
#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "model/GoDiagram.h"
#include "model/MoveRecord.h"
#include "model/Registries.h"
#include "net/CommunicationLayer.h"
#include "net/LinkHost.h"
#include "net/MainFrame.h"
#include "platform/sock/UiSockLoop.h"
#include "platform/ui/Window.h"
#include "tests/support/FakeGameServer.h"
#include "table/PlayerManager.h"
#include "tests/window/MainViewTestFixture.h"
#include "window/BaseBoard.h"
#include "window/BoardRegistry.h"
#include "window/ButtonBoard.h"
#include "window/ButtonBoardImp.h"
#include "dialogs/CountdownDialog.h"
#include "dialogs/DialogBackPace.h"
#include "dialogs/DialogResult.h"
#include "res/ResourceIds.h"
#include "window/BoardStudy.h"
#include "window/Counting.h"
#include "window/DialogAutoEyes.h"
#include "window/DialogCountEyes.h"
#include "window/DialogManual.h"
#include "window/LocalTable.h"
#include "window/PlayerPanelClock.h"
#include "window/PlayerTimeControl.h"
#include "res/CountingTemplates.h"
#include "wire/GameBodies.h"
#include "wire/MessageTypes.h"

namespace mainviewtest {
namespace {

constexpr int kAll[] = {IDC_BTN_TIME,     IDC_BTN_EXCHANGE, IDC_BTN_LOAD,       IDC_BTN_RESUME, IDC_BTN_AGREE,
                        IDC_BTN_BACK,     IDC_BTN_COUNT,    IDC_BTN_DEFEATED,   IDC_BTN_PEACE,  IDC_BTN_RESUMEEXIT,
                        IDC_BTN_MANUAL,   IDC_BTN_SAVE,     IDC_BTN_PACE};

// The bitmap button of a skinned dialog with this control id, clicked at its centre.
void ClickDialogButton(UiDriver& ui, HWND dialog, int id) {
  for (HWND child : ui.Find([dialog](HWND w) { return ::GetParent(w) == dialog; })) {
    auto* button = dynamic_cast<CBitmapViewer*>(CWnd::FromHandlePermanent(child));
    if (button && button->GetControlId() == id) {
      ui.ClickCenter(child);
      return;
    }
  }
  ADD_FAILURE() << "no button " << id;
}

class ButtonBoardTest : public MainViewFixture {
 protected:
  explicit ButtonBoardTest(int width = 1024) : MainViewFixture(width) {}

  CButtonBoard& Buttons() { return view->GetButtonBoardImp()->GetButtonBoard(); }
  std::set<int> Enabled() {
    std::set<int> on;
    for (int id : kAll) {
      if (Buttons().IsButtonEnabled(id)) on.insert(id);
    }
    return on;
  }
  // Hands the button board one message of its own, as the frame's distribution does.
  template <class Body>
  void ToButtons(WORD type, Body body) {
    MessageBuffer out;
    body.Write(out);
    auto* envelope = new CMessageRev(type, Body::Size(), out.GetData());
    envelope->SetReceiverCount(1);
    Buttons().SendMessage(WM_GAMEMESSAGE, reinterpret_cast<WPARAM>(envelope), 0);
  }
  POINT ButtonOnScreen(int id) {
    const CButtonBoard::GButton* b = Buttons().FindButton(id);
    EXPECT_NE(b, nullptr);
    const POINT c{(b->m_rc.left + b->m_rc.right) / 2, (b->m_rc.top + b->m_rc.bottom) / 2};
    return UiDriver::ToScreen(Buttons().GetSafeHwnd(), c);
  }
  void ClickButton(int id) {
    ui.Click(ButtonOnScreen(id));
    ui.PumpUntilIdle();
  }
  std::vector<WORD> SentTypes() const {
    std::vector<WORD> types;
    for (const auto& m : recorder.messages) types.push_back(m.type);
    return types;
  }
  template <class Body>
  Body Last(WORD type) const {
    Body body;
    for (auto it = recorder.messages.rbegin(); it != recorder.messages.rend(); ++it) {
      if (it->type == type) {
        EXPECT_TRUE(body.ReadFrom(it->body.data(), it->body.size()));
        return body;
      }
    }
    ADD_FAILURE() << "no message of type " << type;
    return body;
  }
  void Network() {
    g_nLocalMode = 0;
  }
};

TEST_F(ButtonBoardTest, ALocalTableShowsTwelveButtonsWithLoadInSlotOneAndEnablesTheStartSet) {
  Create();
  std::set<SHORT> slots;
  for (int id : kAll) {
    if (id == IDC_BTN_EXCHANGE) {
      EXPECT_EQ(Buttons().FindButton(id), nullptr) << "no exchange at a local table";
      continue;
    }
    const CButtonBoard::GButton* b = Buttons().FindButton(id);
    ASSERT_NE(b, nullptr) << id;
    EXPECT_TRUE(b->m_bPlaced);
    slots.insert(b->m_nSlot);
  }
  EXPECT_EQ(slots.size(), 12u);
  EXPECT_EQ(*slots.begin(), 0);
  EXPECT_EQ(*slots.rbegin(), 11);
  EXPECT_EQ(Buttons().FindButton(IDC_BTN_LOAD)->m_nSlot, 1);
  EXPECT_EQ(Buttons().FindButton(IDC_BTN_AGREE)->m_strCaption, CString("开始"));
  EXPECT_EQ(Enabled(), (std::set<int>{IDC_BTN_AGREE, IDC_BTN_LOAD, IDC_BTN_TIME, IDC_BTN_PACE}));
  // The window has the size of the skin's grid.
  const RECT r = ChildRect(Buttons().GetSafeHwnd());
  const CSkinManager& s = Skin();
  EXPECT_EQ(r.right - r.left, (s.m_nButtonCol - 1) * s.m_szButtonIntervalSize.cx + s.m_szButtonSize.cx);
  EXPECT_EQ(r.bottom - r.top, (s.m_nButtonRow - 1) * s.m_szButtonIntervalSize.cy + s.m_szButtonSize.cy);
}

TEST_F(ButtonBoardTest, ANetworkTableStartsWithOnlyTheMoveNumbersAndIgnoresResumeSealAndUnknownIds) {
  Network();
  Create();
  EXPECT_EQ(Buttons().FindButton(IDC_BTN_EXCHANGE)->m_nSlot, 1);
  EXPECT_EQ(Buttons().FindButton(IDC_BTN_LOAD), nullptr);
  EXPECT_EQ(Enabled(), (std::set<int>{IDC_BTN_PACE}));
  for (int id : {IDC_BTN_RESUME, IDC_BTN_RESUMEEXIT, IDC_BTN_READY, 111}) Buttons().EnableButton(id, 1);
  EXPECT_EQ(Enabled(), (std::set<int>{IDC_BTN_PACE}));
  Buttons().EnableAllButtons(1);
  EXPECT_FALSE(Buttons().IsButtonEnabled(IDC_BTN_RESUME));
  EXPECT_FALSE(Buttons().IsButtonEnabled(IDC_BTN_RESUMEEXIT));
}

TEST_F(ButtonBoardTest, SlotsRunByColumnsOfTheSkinsGrid) {
  Create();
  ui.PumpUntilIdle();
  const CSkinManager& s = Skin();
  for (int id : kAll) {
    const CButtonBoard::GButton* b = Buttons().FindButton(id);
    if (!b) continue;
    SCOPED_TRACE(id);
    EXPECT_EQ(b->m_rc.left, (b->m_nSlot % s.m_nButtonCol) * s.m_szButtonIntervalSize.cx);
    EXPECT_EQ(b->m_rc.top, (b->m_nSlot / s.m_nButtonCol) * s.m_szButtonIntervalSize.cy);
  }
}

}  // namespace
}  // namespace mainviewtest

namespace mainviewtest {
namespace {

class ButtonBoardSkinTest : public ButtonBoardTest, public ::testing::WithParamInterface<int> {
 protected:
  ButtonBoardSkinTest() : ButtonBoardTest(GetParam()) {}
};

// The board with its buttons, a start and a few moves into a local game, with the hover cell on
// the count button; the picture is written beside the skins for a look.
TEST_P(ButtonBoardSkinTest, TheBoardWithItsButtonsInBothSkins) {
  Create();
  ClickButton(IDC_BTN_AGREE);
  ui.MoveTo(ButtonOnScreen(IDC_BTN_COUNT));
  ui.PumpUntilIdle();
  EXPECT_EQ(Buttons().GetActiveButton(), -1) << "the count button is off before a move";
  const std::string out = std::string(TAVELO_SKIN_ROOT) + "/skin/buttons" + std::to_string(GetParam()) + ".png";
  EXPECT_TRUE(ui.Screenshot(out));
}

INSTANTIATE_TEST_SUITE_P(BothSkins, ButtonBoardSkinTest, ::testing::Values(1024, 800));

}  // namespace
}  // namespace mainviewtest

namespace mainviewtest {
namespace {

class LocalGameTest : public ButtonBoardTest {
 protected:
  CBaseBoard* Board() { return GetBoard(); }
  POINT PointOnScreen(int x, int y) {
    const CPoint pixel = Board()->PointToPixel(CBasePoint(x, y));
    return UiDriver::ToScreen(Board()->GetSafeHwnd(), POINT{pixel.x, pixel.y});
  }
  void Play(int x, int y) {
    ui.MoveTo(PointOnScreen(x, y));
    ui.Click(PointOnScreen(x, y));
    ui.PumpUntilIdle();
  }
  // The colour of the stone on a point, -1 for none.
  int StoneAt(int x, int y) {
    const CBasePiece* piece = GetDiagram()->GetPieceAt(CBasePoint(x, y));
    return piece ? piece->GetColor() : -1;
  }
};

TEST_F(LocalGameTest, AWholeGameByClicksFromStartToTheCount) {
  SetUpLocalTable();
  Create();
  ClickButton(IDC_BTN_AGREE);
  EXPECT_EQ(g_nGameState, 2);
  // A ko in the middle: black captures the white stone at (4,4) from (5,4); white may not take back
  // at once, plays elsewhere, and black fills the ko.
  const int moves[][2] = {{4, 3}, {5, 3}, {3, 4}, {6, 4}, {4, 5}, {5, 5}, {0, 0}, {4, 4}, {5, 4}};
  for (const auto& m : moves) Play(m[0], m[1]);
  EXPECT_EQ(StoneAt(4, 4), -1) << "captured";
  EXPECT_EQ(StoneAt(5, 4), 0);
  EXPECT_EQ(GetPlayerManager()->GetPrisoners(0), 1);
  Play(4, 4);
  EXPECT_EQ(StoneAt(4, 4), -1) << "the ko: white may not take back at once";
  Play(18, 18);
  EXPECT_EQ(StoneAt(18, 18), 1);
  Play(4, 4);
  EXPECT_EQ(StoneAt(4, 4), 0) << "black fills the ko";
  // White plays and takes it back through the undo request.
  Play(16, 16);
  ASSERT_EQ(StoneAt(16, 16), 1);
  ClickButton(IDC_BTN_BACK);
  const std::vector<HWND> undo =
      ui.Find([](HWND w) { return dynamic_cast<CDialogBackPace*>(CWnd::FromHandlePermanent(w)) != nullptr; });
  ASSERT_EQ(undo.size(), 1u) << "the undo request";
  ClickDialogButton(ui, undo[0], 8001);
  ui.PumpUntilIdle();
  EXPECT_EQ(recorder.Count(TYPE_UNDOREQUEST), 1);
  EXPECT_EQ(StoneAt(16, 16), -1) << "taken back";
  EXPECT_EQ(StoneAt(4, 4), -1) << "with the whole round, black's move included";
  EXPECT_EQ(StoneAt(5, 4), 0) << "the capture before it stays";
  EXPECT_EQ(Enabled(), (std::set<int>{IDC_BTN_BACK, IDC_BTN_PEACE, IDC_BTN_PACE, IDC_BTN_SAVE, IDC_BTN_DEFEATED,
                                       IDC_BTN_COUNT, IDC_BTN_MANUAL}));

  // The count: both sides agree at a local table and the automatic count shows the result.
  ClickButton(IDC_BTN_COUNT);
  HWND count = ui.FindTopLevel("点目");
  ASSERT_NE(count, nullptr) << "the automatic count";
  EXPECT_EQ(g_bCounting, 1);
  EXPECT_EQ(g_bShowTerritory, 1);
  CGoDiagram* position = GetGoDiagram();
  ASSERT_NE(position, nullptr);
  const CountFigures figures = CountPosition(*position);
  CString expected;
  expected.Format("黑方点目结果：%.1f", figures.black - 7.5f);
  EXPECT_NE(GetWindowTextString(ui.FindById(count, IDC_AUTO_BLACKLINE)).find(expected.GetString()),
            std::string::npos);
  ui.ClickChild(count, 8001);
  ui.PumpUntilIdle();
  EXPECT_FALSE(::IsWindow(count)) << "the count dialog closed";
  EXPECT_EQ(g_bCounting, 0);
  EXPECT_EQ(recorder.Count(TYPE_RESIGN), 1);
  EXPECT_EQ(recorder.Count(TYPE_NEWGAME), 1) << "the local table starts the next game";
  EXPECT_TRUE(Buttons().IsButtonEnabled(IDC_BTN_AGREE));
}

}  // namespace
}  // namespace mainviewtest

namespace mainviewtest {
namespace {

MoveRecord MoveOf(SHORT colour, SHORT round, SHORT x = 3, SHORT y = 3) {
  MoveRecord m;
  m.m_nKind = 2;
  m.m_nColor = colour;
  m.m_nPieceKind = 1;
  m.m_nFrom = m.m_nTo = CBasePoint(x, y).GetCode();
  m.m_nRound = round;
  return m;
}

class ButtonMessagesTest : public ButtonBoardTest {
 protected:
  // A network table where the local user (seat 0) plays black.
  void NetworkTable() {
    Network();
    Create();
    GetPlayerManager()->SetFirstSeat(0);
    GetPlayerManager()->AssignOrders(0);
  }
};

// Which commands a move leaves on, by mode, whose turn comes next and round.
TEST_F(ButtonMessagesTest, AMoveEnablesTheCommandsOfTheSideToMoveByRound) {
  NetworkTable();
  const std::set<int> localSet{IDC_BTN_BACK, IDC_BTN_PEACE, IDC_BTN_PACE, IDC_BTN_SAVE,
                               IDC_BTN_DEFEATED, IDC_BTN_COUNT, IDC_BTN_MANUAL};
  struct Case {
    bool local;
    SHORT moverColour;  // 1: white moved, so it is my (black's) turn
    SHORT round;
    std::set<int> on;
  } cases[] = {
      {false, 1, 3, {IDC_BTN_PACE, IDC_BTN_COUNT, IDC_BTN_MANUAL}},
      {false, 1, 4, {IDC_BTN_PACE, IDC_BTN_COUNT, IDC_BTN_MANUAL, IDC_BTN_BACK, IDC_BTN_PEACE}},
      {false, 1, 6, {IDC_BTN_PACE, IDC_BTN_COUNT, IDC_BTN_MANUAL, IDC_BTN_BACK, IDC_BTN_PEACE, IDC_BTN_DEFEATED}},
      {false, 0, 6, {IDC_BTN_PACE, IDC_BTN_MANUAL, IDC_BTN_DEFEATED}},
      {false, 0, 5, {IDC_BTN_PACE, IDC_BTN_MANUAL}},
      {true, 0, 1, localSet},
      {true, 1, 9, localSet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "local " << c.local << " mover " << c.moverColour << " round " << c.round);
    g_nLocalMode = c.local ? 1 : 0;
    Buttons().EnableAllButtons(0);
    Buttons().EnableButton(IDC_BTN_PACE, 1);
    ToButtons(TYPE_MOVE, MoveOf(c.moverColour, c.round));
    EXPECT_EQ(Enabled(), c.on);
  }
  // A colour that nobody holds changes nothing.
  g_nLocalMode = 0;
  const std::set<int> before = Enabled();
  ToButtons(TYPE_MOVE, MoveOf(5, 9));
  EXPECT_EQ(Enabled(), before);
}

TEST_F(ButtonMessagesTest, BothReadiesInEitherOrderEnableTheStartSetOnce) {
  NetworkTable();
  const std::set<int> startSet{IDC_BTN_TIME, IDC_BTN_EXCHANGE, IDC_BTN_AGREE, IDC_BTN_PACE};
  for (auto order : {std::pair<SHORT, SHORT>{0, 1}, std::pair<SHORT, SHORT>{1, 0}}) {
    SCOPED_TRACE(order.first);
    ToButtons(TYPE_NEWGAME, NewGameBody{});
    ReadyBody first;
    first.m_nSeat = order.first;
    ToButtons(TYPE_READY, first);
    EXPECT_EQ(Enabled(), (std::set<int>{IDC_BTN_PACE})) << "one ready only sets its flag";
    EXPECT_TRUE(Buttons().GetSeatFlag(order.first));
    ReadyBody second;
    second.m_nSeat = order.second;
    ToButtons(TYPE_READY, second);
    EXPECT_EQ(Enabled(), startSet);
    EXPECT_FALSE(Buttons().GetSeatFlag(0));
    EXPECT_FALSE(Buttons().GetSeatFlag(1));
  }
  EXPECT_EQ(g_nGameState, 1) << "my own ready";
  // Both starts: the play set.
  for (SHORT seat : {SHORT(1), SHORT(0)}) {
    StartBody start;
    start.m_nSeat = seat;
    ToButtons(TYPE_START, start);
  }
  EXPECT_EQ(Enabled(), (std::set<int>{IDC_BTN_PACE, IDC_BTN_SAVE, IDC_BTN_MANUAL}));
}

// Seats from the wire outside 0 and 1 have no flag: they set none and never complete a pair.
TEST_F(ButtonMessagesTest, ASeatOutsideTheTwoFlagsSetsNothing) {
  NetworkTable();
  for (SHORT seat : {SHORT(2), SHORT(-1), SHORT(300), SHORT(-32768)}) {
    SCOPED_TRACE(seat);
    ReadyBody ready;
    ready.m_nSeat = seat;
    ToButtons(TYPE_READY, ready);
    StartBody start;
    start.m_nSeat = seat;
    ToButtons(TYPE_START, start);
  }
  EXPECT_FALSE(Buttons().GetSeatFlag(0));
  EXPECT_FALSE(Buttons().GetSeatFlag(1));
  ReadyBody one;
  one.m_nSeat = 1;
  ToButtons(TYPE_READY, one);
  EXPECT_EQ(Enabled(), (std::set<int>{IDC_BTN_PACE})) << "one real ready is not a pair";
}

// A body shorter than its record is not handled (a 2180-byte count result, a 22-byte game info).
TEST_F(ButtonMessagesTest, ATruncatedBodyIsNotHandled) {
  NetworkTable();
  g_nHandicap = 0;
  std::vector<BYTE> bytes(2179, 0);
  for (WORD type : {TYPE_COUNTRESULT, TYPE_GAMEINFO, TYPE_MOVE, TYPE_READY, TYPE_COUNTANSWER}) {
    SCOPED_TRACE(type);
    const DWORD length = type == TYPE_COUNTRESULT ? 2179 : 1;
    bytes[10] = 0;
    bytes[11] = 3;  // a handicap of 3 if the game info were read
    auto* envelope = new CMessageRev(type, length, bytes.data());
    envelope->SetReceiverCount(1);
    Buttons().SendMessage(WM_GAMEMESSAGE, reinterpret_cast<WPARAM>(envelope), 0);
  }
  EXPECT_EQ(g_nHandicap, 0);
  EXPECT_EQ(Enabled(), (std::set<int>{IDC_BTN_PACE}));
  EXPECT_EQ(ui.MessageBoxes().size(), 0u);
}

TEST_F(ButtonMessagesTest, TheGameInformationAndAnAgreedTimeAnswerGiveTheClockItsLimits) {
  NetworkTable();
  GameInfoBody info;
  info.m_nTotalTime = 1200;
  info.m_nSpare = 2;
  info.m_nPeriodTime = 30;
  info.m_nPeriods = 3;
  info.m_nMaxUndoTimes = 4;
  info.m_nMaxUndoSteps = 2;
  info.m_nFirstSeat = 1;
  ToButtons(TYPE_GAMEINFO, info);
  CPlayerTimeControl* clock = GetPlayerTimeControl();
  EXPECT_EQ(clock->GetBasicTime(), 1200);
  EXPECT_EQ(clock->GetSpareSetting(), 2);
  EXPECT_EQ(clock->GetPeriodLength(), 30);
  EXPECT_EQ(clock->GetPeriodCount(), 3);
  EXPECT_EQ(g_nMaxUndoTimes, 4);
  EXPECT_EQ(g_nMaxUndoSteps, 2);
  EXPECT_EQ(GetPlayerManager()->GetMyOrder(), 1) << "seat 1 moves first: I play white";

  TimeAnswerBody answer;
  answer.m_nSeat = 1;
  answer.m_nAgree = 1;
  answer.m_nTotalTime = 600;
  answer.m_nPeriodTime = 20;
  answer.m_nPeriods = 5;
  answer.m_nHandicap = 2;
  answer.m_nKomi4 = 26;
  answer.m_nUndoLimit = 7;
  ToButtons(TYPE_TIMEANSWER, answer);
  EXPECT_EQ(clock->GetBasicTime(), 600);
  EXPECT_EQ(clock->GetPeriodLength(), 20);
  EXPECT_EQ(g_nMaxUndoTimes, 7);
  EXPECT_EQ(g_fKomi, 0.0f) << "the handicap sets the komi; the negotiated komi is not applied";
  EXPECT_NE(GetDiagram()->GetPieceAt(CBasePoint(3, 3)), nullptr);
  EXPECT_NE(GetDiagram()->GetPieceAt(CBasePoint(15, 15)), nullptr);

  // Once the game runs, the side to move keeps thinking past its second tick without a time-out;
  // with the limits of 0 it would report one.
  GetPlayerManager()->SetTurnSeat(GetPlayerManager()->GetMySeat());
  g_nGameState = 2;
  clock->SetMoveSeconds(2);
  EXPECT_FALSE(clock->CheckTimeout());
  clock->m_nBasicTime = clock->m_nPeriodLength = 0;
  EXPECT_TRUE(clock->CheckTimeout());
}

TEST_F(ButtonMessagesTest, TheHandicapTableSetsKomiAndStones) {
  NetworkTable();
  struct Case {
    SHORT handicap;
    float komi;
    std::vector<std::pair<int, int>> stones;
  } cases[] = {
      {0, 7.5f, {}},
      {1, 0.0f, {}},
      {2, 0.0f, {{3, 3}, {15, 15}}},
      {6, 0.0f, {{3, 3}, {9, 3}, {15, 3}, {3, 15}, {15, 15}, {15, 9}}},
      {9, 0.0f, {{3, 3}, {3, 9}, {9, 3}, {15, 3}, {3, 15}, {15, 15}, {15, 9}, {9, 15}, {9, 9}}},
      {10, 0.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handicap);
    GetDiagram()->Reset();
    GameInfoBody info;
    info.m_nHandicap = c.handicap;
    ToButtons(TYPE_GAMEINFO, info);
    EXPECT_EQ(g_fKomi, c.komi);
    std::set<std::pair<int, int>> placed;
    for (const auto& [code, piece] : GetDiagram()->GetBoardMap()) {
      const CBasePoint p = CBasePoint::FromCode(code);
      placed.insert({p.GetX(), p.GetY()});
      EXPECT_EQ(piece->GetColor(), 0);
    }
    const std::set<std::pair<int, int>> expected(c.stones.begin(), c.stones.end());
    EXPECT_EQ(placed, expected);
  }
}

TEST_F(ButtonMessagesTest, ClicksRunOnlyEnabledButtonsOutsideRecoveryAndCounting) {
  SetUpLocalTable();
  Create();
  ClickButton(IDC_BTN_COUNT);  // disabled: nothing
  EXPECT_EQ(recorder.messages.size(), 0u);
  g_nRecoverState = 2;
  ClickButton(IDC_BTN_AGREE);
  g_nRecoverState = 1;
  g_bCounting = 1;
  ClickButton(IDC_BTN_AGREE);
  g_bCounting = 0;
  EXPECT_EQ(recorder.messages.size(), 0u);
  ui.Click(UiDriver::ToScreen(Buttons().GetSafeHwnd(), POINT{1, Buttons().FindButton(IDC_BTN_AGREE)->m_rc.bottom + 1}));
  EXPECT_EQ(recorder.messages.size(), 0u) << "a click between buttons";

  ClickButton(IDC_BTN_AGREE);
  ASSERT_EQ(SentTypes(), (std::vector<WORD>{TYPE_START, TYPE_GAMEBEGIN}));
  const StartBody start = Last<StartBody>(TYPE_START);
  EXPECT_EQ(start.m_nSeat, 0);
  EXPECT_EQ(start.m_nStart, 1);
  const GameBeginBody begin = Last<GameBeginBody>(TYPE_GAMEBEGIN);
  EXPECT_EQ(begin.m_nTurnSeat, 0);
  EXPECT_EQ(begin.m_nField2, 0);
}

TEST_F(ButtonMessagesTest, CountResignAndMoveNumbersSendTheirBodies) {
  SetUpLocalTable();
  Network();
  Create();
  Buttons().EnableAllButtons(1);
  ui.PumpUntilIdle();
  GetDiagram()->SetRound(7);
  ClickButton(IDC_BTN_COUNT);
  // Online nothing comes back here; the send path framed it for the server.
  EXPECT_EQ(recorder.messages.size(), 0u);

  g_nLocalMode = 1;
  ClickButton(IDC_BTN_COUNT);
  const CountRequestBody request = Last<CountRequestBody>(TYPE_COUNTREQUEST);
  EXPECT_EQ(request.m_nSeat, 0);
  EXPECT_EQ(request.m_nRound, 7);
  EXPECT_EQ(request.m_nField4, -1);
  g_bCounting = 0;
  g_bShowTerritory = 0;

  recorder.messages.clear();
  Buttons().EnableAllButtons(1);
  ui.AnswerMessageBox("您确定要认输么？", IDNO);
  ClickButton(IDC_BTN_DEFEATED);
  EXPECT_EQ(recorder.Count(TYPE_RESIGN), 0);
  ui.AnswerMessageBox("您确定要认输么？", IDYES);
  ClickButton(IDC_BTN_DEFEATED);
  const ResignBody resign = Last<ResignBody>(TYPE_RESIGN);
  EXPECT_EQ(resign.m_nField0, 0);
  EXPECT_EQ(resign.m_nDecided, 1);
  EXPECT_EQ(resign.m_nSeat, 1) << "the winner is the other seat";

  Buttons().EnableAllButtons(1);
  ui.PumpUntilIdle();
  g_bShowMoveNumbers = 0;
  ClickButton(IDC_BTN_PACE);
  EXPECT_EQ(g_bShowMoveNumbers, 1);
  ClickButton(IDC_BTN_PACE);
  EXPECT_EQ(g_bShowMoveNumbers, 0);
}

TEST_F(ButtonMessagesTest, HoverAndTheCaptureMoveBetweenButtons) {
  SetUpLocalTable();
  Create();
  ui.MoveTo(ButtonOnScreen(IDC_BTN_AGREE));
  EXPECT_EQ(Buttons().GetActiveButton(), IDC_BTN_AGREE);
  EXPECT_EQ(::GetCapture(), Buttons().GetSafeHwnd());
  ui.MoveTo(ButtonOnScreen(IDC_BTN_TIME));
  ui.MoveTo(ButtonOnScreen(IDC_BTN_TIME));
  EXPECT_EQ(Buttons().GetActiveButton(), IDC_BTN_TIME) << "the hover follows onto the next button";
  ui.MoveTo(ButtonOnScreen(IDC_BTN_BACK));  // disabled
  EXPECT_EQ(Buttons().GetActiveButton(), -1);
  EXPECT_EQ(::GetCapture(), nullptr);
  ui.MoveTo(ButtonOnScreen(IDC_BTN_AGREE));
  ui.MoveTo(ViewToScreen(Centre(Skin().m_rcChatRect)));
  EXPECT_EQ(Buttons().GetActiveButton(), -1) << "leaving the board ends the hover";
  EXPECT_EQ(::GetCapture(), nullptr);
  // Disabling the hovered button lets the capture go.
  ui.MoveTo(ButtonOnScreen(IDC_BTN_AGREE));
  Buttons().EnableButton(IDC_BTN_AGREE, 0);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(Buttons().GetActiveButton(), -1);
}

}  // namespace
}  // namespace mainviewtest

namespace mainviewtest {
namespace {

// An online table against the fake game server: what the board sends reaches the server.
class OnlineButtonsTest : public ButtonBoardTest {
 protected:
  void Connect() {
    server.SetWelcome(false);
    g_nLocalMode = 0;
    g_strGameServerIp = "127.0.0.1";
    g_nGameServerPort = server.Port();
    Create();
    GetPlayerManager()->SetFirstSeat(0);
    GetPlayerManager()->AssignOrders(0);
    frame->ConnectServer();
    ASSERT_TRUE(ui.PumpUntil([&] { return server.SessionOf(501) && server.SessionOf(501)->loggedIn; }));
  }
  void TearDown() override {
    if (FrameAlive()) frame->DestroyWindow();
    ui.PumpUntilIdle();
    ButtonBoardTest::TearDown();
  }
  // Waits for the n-th frame of a type and reads its body.
  template <class Body>
  bool Sent(WORD type, Body* out, int n = 1) {
    if (!ui.PumpUntil([&] { return server.FramesOfType(type) >= n; }, 3000)) return false;
    int seen = 0;
    for (const auto& f : server.SessionOf(501)->reader.Frames()) {
      if (f.type == type && ++seen == n) return out->ReadFrom(f.body.data(), f.body.size());
    }
    return false;
  }
  void Settle() { ui.PumpUntil([] { return false; }, 200); }
  // A position that black wins by far: a black wall on column 9, a white one on column 10.
  void PlayWalls() {
    CBaseDiagram* position = GetDiagram();
    position->Reset();
    for (SHORT y = 0; y < 19; ++y) {
      position->CreatePieceAt(CBasePoint(9, y), 1, 0, 1);
      position->CreatePieceAt(CBasePoint(10, y), 1, 1, 1);
    }
  }
  sock::UiSockLoop serverLoop;
  testsupport::FakeGameServer server{serverLoop};
};

TEST_F(OnlineButtonsTest, ACountRequestFromTheOtherSeatIsAskedAndAnswered) {
  Connect();
  GetDiagram()->SetRound(12);
  Buttons().EnableButton(IDC_BTN_COUNT, 1);
  for (int button : {8001, 8002}) {  // the confirmation's OK and Cancel
    ui.OnModal("对方要求点目", [this, button](HWND dialog) { ClickDialogButton(ui, dialog, button); });
    CountRequestBody request;
    request.m_nSeat = 1;
    ToButtons(TYPE_COUNTREQUEST, request);
  }
  EXPECT_FALSE(Buttons().IsButtonEnabled(IDC_BTN_COUNT));
  CountAgreeBody yes, no;
  ASSERT_TRUE(Sent(TYPE_COUNTAGREE, &yes, 1));
  ASSERT_TRUE(Sent(TYPE_COUNTAGREE, &no, 2));
  EXPECT_EQ(yes.m_nSeat, 0);
  EXPECT_EQ(yes.m_nRound, 12);
  EXPECT_EQ(yes.m_nAgree, 1);
  EXPECT_EQ(no.m_nAgree, 0);
  // My own request coming back asks nothing.
  CountRequestBody mine;
  mine.m_nSeat = 0;
  ToButtons(TYPE_COUNTREQUEST, mine);
  Settle();
  EXPECT_EQ(server.FramesOfType(TYPE_COUNTAGREE), 2);
}

// The other seat's time proposal and seal request open their answer dialogs; the answers go out.
TEST_F(OnlineButtonsTest, TheOpponentsTimeProposalAndSealRequestOpenTheirAnswers) {
  Connect();
  GetDiagram()->SetRound(20);
  auto openDialog = [&]() -> CCountdownDialog* {
    for (HWND h : ui::AllWindows())
      if (auto* d = dynamic_cast<CCountdownDialog*>(CWnd::FromHandlePermanent(h)); d && ::IsWindowVisible(h)) return d;
    return nullptr;
  };
  auto press = [&](CCountdownDialog* d, int id) {
    for (HWND c = ::GetWindow(d->m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      auto* b = dynamic_cast<CBitmapViewer*>(CWnd::FromHandlePermanent(c));
      if (b && b->GetControlId() == id) return ui.ClickCenter(c);
    }
    ADD_FAILURE() << "no button " << id;
  };
  TimeRequestBody proposal;
  proposal.m_nSeat = 1;
  proposal.m_nTotalTime = 1800;
  proposal.m_nPeriodTime = 60;
  proposal.m_nPeriods = 3;
  proposal.m_nHandicap = 2;
  proposal.m_nKomi4 = 2;
  proposal.m_nUndoLimit = 4;
  ToButtons(TYPE_TIMEREQUEST, proposal);
  ui.PumpUntilIdle();
  CCountdownDialog* time = openDialog();
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(::GetWindowTextString(time->m_hWnd), "对家时限设定");
  EXPECT_EQ(::GetWindowTextString(::GetDlgItem(time->m_hWnd, IDC_TOTALMINUTES)), "30");
  EXPECT_EQ(::GetWindowTextString(::GetDlgItem(time->m_hWnd, IDC_UNDOCOUNT)), "4");
  press(time, 8001);
  TimeAnswerBody answer;
  ASSERT_TRUE(Sent(TYPE_TIMEANSWER, &answer));
  EXPECT_EQ(answer.m_nSeat, 0);
  EXPECT_EQ(answer.m_nAgree, 1);
  EXPECT_EQ(answer.m_nTotalTime, 1800);
  EXPECT_EQ(answer.m_nPeriodTime, 60);
  EXPECT_EQ(answer.m_nPeriods, 3);
  EXPECT_EQ(answer.m_nHandicap, 2);
  EXPECT_EQ(answer.m_nKomi4, 2);
  EXPECT_EQ(answer.m_nUndoLimit, 4);

  SealRequestBody seal;
  seal.m_nSeat = 1;
  seal.m_nQuit = 1;
  ToButtons(TYPE_SEALREQUEST, seal);
  ui.PumpUntilIdle();
  CCountdownDialog* sealAnswer = openDialog();
  ASSERT_NE(sealAnswer, nullptr);
  EXPECT_EQ(std::string(sealAnswer->GetPrompt()), "对方请求封盘并退出游戏，你同意么？");
  ui.Advance(30000);  // left alone: a refusal
  SealAnswerBody refused;
  ASSERT_TRUE(Sent(TYPE_SEALANSWER, &refused));
  EXPECT_EQ(refused.m_nSeat, 0);
  EXPECT_EQ(refused.m_nRound, 20);
  EXPECT_EQ(refused.m_nAgree, 0);
}

// The answers to an automatic count, by seat, agreement and mode.
TEST_F(OnlineButtonsTest, CountAnswersEndCountingConfirmOrResign) {
  Connect();
  PlayWalls();
  GetDiagram()->SetRound(40);
  g_fKomi = 7.5f;

  // The other seat agrees: I see the count and confirm it.
  g_bCounting = g_bShowTerritory = 1;
  ui.OnModal("点目结果：黑方：163.5，白方：152", [this](HWND dialog) { ClickDialogButton(ui, dialog, 8001); });
  CountAnswerBody agreed;
  agreed.m_nSeat = 1;
  agreed.m_nAgree = 1;
  ToButtons(TYPE_COUNTANSWER, agreed);
  CountConfirmBody confirm;
  ASSERT_TRUE(Sent(TYPE_COUNTCONFIRM, &confirm));
  EXPECT_EQ(confirm.m_nSeat, 0);
  EXPECT_EQ(confirm.m_nRound, 40);
  EXPECT_EQ(confirm.m_nAgree, 1);
  EXPECT_EQ(confirm.m_nAnsweredType, TYPE_COUNTANSWER);

  // My own agreement coming back: nothing.
  CountAnswerBody own = agreed;
  own.m_nSeat = 0;
  ToButtons(TYPE_COUNTANSWER, own);

  // A refusal ends counting, with a notice when it is the other player's.
  CountAnswerBody refused;
  refused.m_nSeat = 1;
  ToButtons(TYPE_COUNTANSWER, refused);
  EXPECT_EQ(g_bCounting, 0);
  EXPECT_EQ(g_bShowTerritory, 0);
  EXPECT_NE(ui.FindByText("对方取消了点目,继续下棋!"), nullptr);  // the one-line timed notice

  // The settled count: black (me) is the winner and resigns the game to itself.
  CountAnswerBody settled;
  settled.m_nSeat = -1;
  ToButtons(TYPE_COUNTANSWER, settled);
  ResignBody resign;
  ASSERT_TRUE(Sent(TYPE_RESIGN, &resign));
  EXPECT_EQ(resign.m_nField0, 0);
  EXPECT_EQ(resign.m_nDecided, 1);
  EXPECT_EQ(resign.m_nSeat, 0);
  // As white, the loser, it sends nothing.
  GetPlayerManager()->SetFirstSeat(1);
  GetPlayerManager()->AssignOrders(0);
  ToButtons(TYPE_COUNTANSWER, settled);
  Settle();
  EXPECT_EQ(server.FramesOfType(TYPE_RESIGN), 1);
  EXPECT_EQ(server.FramesOfType(TYPE_COUNTCONFIRM), 1);
  EXPECT_EQ(ui.Unanswered(), 0);
}

TEST_F(ButtonMessagesTest, AnAgreedLocalCountAnswerEndsTheGame) {
  SetUpLocalTable();
  Create();
  g_bCounting = g_bShowTerritory = 1;
  CountAnswerBody agreed;
  agreed.m_nAgree = 1;
  ToButtons(TYPE_COUNTANSWER, agreed);
  ui.PumpUntilIdle();
  EXPECT_EQ(g_bCounting, 0);
  EXPECT_EQ(g_bShowTerritory, 0);
  const ResignBody resign = Last<ResignBody>(TYPE_RESIGN);
  EXPECT_EQ(resign.m_nField0, 0);
  EXPECT_EQ(resign.m_nDecided, -1);
  EXPECT_EQ(resign.m_nSeat, 0);
  // A refusal at a local table shows nothing.
  CountAnswerBody refused;
  refused.m_nSeat = 1;
  ToButtons(TYPE_COUNTANSWER, refused);
  EXPECT_EQ(ui.MessageBoxes().size(), 0u);
}

}  // namespace
}  // namespace mainviewtest

namespace mainviewtest {
namespace {

// The counting windows and the result table, opened from their real triggers.
class CountingWindowsTest : public LocalGameTest {
 protected:
  // A local game with a wall each: black owns the 8 columns on the left, white the 9 on the right;
  // the count is asked.
  HWND PlayToTheCount() {
    SetUpLocalTable();
    Create();
    ClickButton(IDC_BTN_AGREE);
    for (int y = 0; y < 19; ++y) {
      Play(8, y);
      Play(9, y);
    }
    ClickButton(IDC_BTN_COUNT);
    return ui.FindTopLevel("点目");
  }
  std::string Shot(const char* name) {
    const std::string out = std::string(TAVELO_SKIN_ROOT) + "/skin/" + name + ".png";
    EXPECT_TRUE(ui.Screenshot(out));
    return out;
  }
};

TEST_F(CountingWindowsTest, TheAutomaticCountShowsBothFiguresAndRefusesOnceWhenItsTimeRunsOut) {
  HWND count = PlayToTheCount();
  ASSERT_NE(count, nullptr);
  // Black owns 152 points, white 171; komi 7.5.
  EXPECT_EQ(GetWindowTextString(ui.FindById(count, IDC_AUTO_BLACKLINE)), "黑方点目结果：144.5 (输26.5)");
  EXPECT_EQ(GetWindowTextString(ui.FindById(count, IDC_AUTO_WHITELINE)), "白方点目结果：171");
  Shot("autocount");
  ui.Advance(1000);
  EXPECT_EQ(GetWindowTextString(ui.FindById(count, IDC_COUNT_COUNTDOWN)), "29");
  ui.Advance(29000);
  ui.PumpUntilIdle();
  EXPECT_FALSE(::IsWindow(count));
  ASSERT_EQ(recorder.Count(TYPE_COUNTANSWER), 1) << "one refusal";
  const CountAnswerBody answer = Last<CountAnswerBody>(TYPE_COUNTANSWER);
  EXPECT_EQ(answer.m_nAgree, 0);
  EXPECT_EQ(answer.m_nHasWinner, 1);
  EXPECT_EQ(answer.m_nWinnerColor, 1) << "the seat of white, the winner";
  EXPECT_EQ(g_bCounting, 0);
  ui.Advance(5000);
  EXPECT_EQ(recorder.Count(TYPE_COUNTANSWER), 1);
}

TEST_F(CountingWindowsTest, EqualFiguresHaveNoWinner) {
  SetUpLocalTable();
  Create();
  g_fKomi = 0;
  auto* dialog = new CDialogAutoEyes(nullptr);
  dialog->m_nBlackTotal = 180;
  dialog->m_nWhiteTotal = 180;
  ASSERT_TRUE(dialog->ShowModeless(nullptr));
  HWND count = dialog->GetSafeHwnd();
  EXPECT_EQ(GetWindowTextString(ui.FindById(count, IDC_AUTO_BLACKLINE)), "黑方点目结果：180.0 (输0.0)");
  ui.ClickChild(count, 8001);
  const CountAnswerBody answer = Last<CountAnswerBody>(TYPE_COUNTANSWER);
  EXPECT_EQ(answer.m_nHasWinner, 0);
  EXPECT_EQ(answer.m_nWinnerColor, -1);
  EXPECT_EQ(answer.m_nAgree, 1);
}

TEST_F(CountingWindowsTest, TheManualCountEditsOwnersOnTheLivePositionAndSendsItsCount) {
  HWND count = PlayToTheCount();
  ASSERT_NE(count, nullptr);
  ui.ClickChild(count, 8004);  // by hand
  EXPECT_FALSE(::IsWindow(count));
  EXPECT_EQ(recorder.Count(TYPE_COUNTANSWER), 0) << "修改 sends nothing";
  HWND manual = ui.FindTopLevel("点目窗口");
  ASSERT_NE(manual, nullptr);
  auto* dialog = dynamic_cast<CDialogCountEyes*>(CWnd::FromHandlePermanent(manual));
  ASSERT_NE(dialog, nullptr);
  CGoBoardStudy* board = dialog->GetStudyBoard();
  ASSERT_EQ(board->GetDiagram(), GetDiagram()) << "the study board counts the live position";
  EXPECT_EQ(dialog->m_nWhiteCount, 171);
  EXPECT_FLOAT_EQ(dialog->m_fBlackCount, 152 - 7.5f);
  Shot("manualcount");

  // A right double-click on white's area gives all of it to black; a left click cycles one point.
  const CPoint right = board->PointToPixel(CBasePoint(15, 9));
  ui.DoubleClick(UiDriver::ToScreen(board->GetSafeHwnd(), POINT{right.x, right.y}));
  ui.MouseDown(UiDriver::ToScreen(board->GetSafeHwnd(), POINT{right.x, right.y}), ui::MouseButton::Right);
  ui.MouseUp(UiDriver::ToScreen(board->GetSafeHwnd(), POINT{right.x, right.y}), ui::MouseButton::Right);
  ui.PumpUntilIdle();
  SCOPED_TRACE("after the owner changes");
  const CPoint one = board->PointToPixel(CBasePoint(0, 0));
  ui.Click(UiDriver::ToScreen(board->GetSafeHwnd(), POINT{one.x, one.y}));
  EXPECT_EQ(GetGoDiagram()->GetOwnerMap().at(CBasePoint(0, 0).GetCode()), 1) << "black -> white";

  ui.ClickChild(manual, IDOK);
  ui.PumpUntilIdle();
  ASSERT_EQ(recorder.Count(TYPE_COUNTRESULT), 1);
  const CountResultBody sent = Last<CountResultBody>(TYPE_COUNTRESULT);
  EXPECT_EQ(sent.m_nHeader[0], 0);
  EXPECT_EQ(sent.m_nHeader[3], 7);
  int entries = 0;
  while (entries < CountResultBody::POINTS && sent.m_nPointValues[entries] != -1) ++entries;
  EXPECT_EQ(entries, static_cast<int>(GetGoDiagram()->GetOwnerMap().size()));
  for (int i = entries; i < CountResultBody::POINTS; ++i) {
    ASSERT_EQ(sent.m_nPointValues[i], -1);
    ASSERT_EQ(sent.m_nPointWords[i], -1);
  }
  EXPECT_FALSE(::IsWindow(manual));
  // The live position survives the dialog and its study board.
  EXPECT_EQ(StoneAt(8, 3), 0);
  EXPECT_EQ(StoneAt(9, 3), 1);
}

// The winner of a manual count compares black's count, komi already taken off, with white's.
TEST_F(CountingWindowsTest, TheManualCountsWinnerTakesKomiOffOnce) {
  SetUpLocalTable();
  Create();
  struct Case {
    float black;  // komi taken off
    int white;
    SHORT hasWinner, seat;
  } cases[] = {{54.5f, 53, 1, 0}, {52.5f, 53, 1, 1}, {53.0f, 53, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.black);
    auto* dialog = new CDialogCountEyes(nullptr);
    ASSERT_TRUE(dialog->ShowModeless(nullptr));
    HWND manual = dialog->GetSafeHwnd();
    CString text;
    text.Format("%.1f", c.black);
    ::SetWindowText(ui.FindById(manual, IDC_COUNT_BLACK), text);
    text.Format("%d", c.white);
    ::SetWindowText(ui.FindById(manual, IDC_COUNT_WHITE), text);
    ui.ClickChild(manual, IDOK);
    const CountResultBody sent = Last<CountResultBody>(TYPE_COUNTRESULT);
    EXPECT_EQ(sent.m_nSummary1, c.hasWinner);
    EXPECT_EQ(sent.m_nSummary2, c.seat);
  }
}

TEST_F(CountingWindowsTest, AReceivedCountIsAnsweredAndOnlyItsValidPointsAreTaken) {
  SetUpLocalTable();
  Create();
  CountResultBody received;
  for (int i = 0; i < CountResultBody::POINTS; ++i) received.m_nPointValues[i] = received.m_nPointWords[i] = -1;
  const struct {
    PointCode code;
    SHORT owner;
  } entries[] = {{CBasePoint(3, 3).GetCode(), 1},  {CBasePoint(18, 18).GetCode(), 0}, {1903, 0},
                 {319, 1},                          {10303, 1},                         {CBasePoint(4, 4).GetCode(), 5},
                 {CBasePoint(5, 5).GetCode(), -2}};
  for (size_t i = 0; i < std::size(entries); ++i) {
    received.m_nPointValues[i] = entries[i].code;
    received.m_nPointWords[i] = entries[i].owner;
  }
  auto* dialog = new CDialogCountEyes(nullptr);
  dialog->SetCountData(received);
  ASSERT_TRUE(dialog->ShowModeless(nullptr));
  HWND manual = dialog->GetSafeHwnd();
  EXPECT_EQ(GetWindowTextString(ui.FindById(manual, IDOK)), "同意");
  EXPECT_EQ(GetWindowTextString(ui.FindById(manual, IDCANCEL)), "不同意");
  const auto& owners = GetGoDiagram()->GetOwnerMap();
  EXPECT_EQ(owners.size(), 2u) << "x 19, y 19, z 1 and owners outside -1..1 are refused";
  EXPECT_EQ(owners.at(CBasePoint(3, 3).GetCode()), 1);
  EXPECT_EQ(owners.at(CBasePoint(18, 18).GetCode()), 0);
  // Left clicks do not edit in the answer role.
  CGoBoardStudy* board = dialog->GetStudyBoard();
  const CPoint p = board->PointToPixel(CBasePoint(3, 3));
  ui.Click(UiDriver::ToScreen(board->GetSafeHwnd(), POINT{p.x, p.y}));
  EXPECT_EQ(owners.at(CBasePoint(3, 3).GetCode()), 1);
  GetDiagram()->SetRound(9);
  ui.ClickChild(manual, IDOK);
  const CountConfirmBody confirm = Last<CountConfirmBody>(TYPE_COUNTCONFIRM);
  EXPECT_EQ(confirm.m_nAgree, 1);
  EXPECT_EQ(confirm.m_nRound, 9);
  EXPECT_EQ(confirm.m_nAnsweredType, TYPE_COUNTRESULT);
  EXPECT_FALSE(::IsWindow(manual));
}

TEST_F(CountingWindowsTest, CancellingTheManualCountRefusesTheCount) {
  SetUpLocalTable();
  Create();
  auto* dialog = new CDialogCountEyes(nullptr);
  ASSERT_TRUE(dialog->ShowModeless(nullptr));
  ui.ClickChild(dialog->GetSafeHwnd(), IDCANCEL);
  const CountAnswerBody answer = Last<CountAnswerBody>(TYPE_COUNTANSWER);
  EXPECT_EQ(answer.m_nHasWinner, 0);
  EXPECT_EQ(answer.m_nWinnerColor, -1);
  EXPECT_EQ(answer.m_nAgree, 0);
}

TEST_F(CountingWindowsTest, TheResultTableShowsBothSeatsAndClosesAfterItsCountdown) {
  SetUpLocalTable();
  Create();
  ResultBody result;
  const int values[10] = {12, -12, 1500, 1488, 30, 28, 20, 22, 2, 2};
  for (int i = 0; i < 10; ++i) result.m_nValues[i] = values[i];
  result.m_nValues[3] = static_cast<i32>(0x80000000u);  // 2147483648 reads negative
  // As the server's message reaches every listener (the local table loops it back).
  MessageHeader header(TYPE_RESULT, ResultBody::Size());
  GetCommunicationLayer()->SendMsg(&header, &result, 1);
  ui.PumpUntilIdle();
  const std::vector<HWND> tables =
      ui.Find([](HWND w) { return dynamic_cast<CDialogResult*>(CWnd::FromHandlePermanent(w)) != nullptr; });
  ASSERT_EQ(tables.size(), 1u);
  HWND table = tables[0];
  auto* dialog = table ? dynamic_cast<CDialogResult*>(CWnd::FromHandlePermanent(table)) : nullptr;
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->Rows().size(), 2u);
  EXPECT_STREQ(dialog->Rows()[0].name, "黑方");
  EXPECT_EQ(std::vector<int>(dialog->Rows()[0].values, dialog->Rows()[0].values + 5),
            (std::vector<int>{12, 1500, 30, 20, 2}));
  EXPECT_EQ(dialog->Rows()[1].values[1], -2147483648);
  RECT r;
  ::GetWindowRect(table, &r);
  EXPECT_EQ(r.right - r.left, 290);
  EXPECT_EQ(r.bottom - r.top, 144);
  Shot("result");
  ui.Advance(1000);
  EXPECT_EQ(GetWindowTextString(::GetDlgItem(table, IDC_COUNT_PROMPT)), "29");
  ui.Advance(29000);
  ui.PumpUntilIdle();
  EXPECT_FALSE(::IsWindow(table));
}

}  // namespace
}  // namespace mainviewtest

namespace mainviewtest {
namespace {

// The study board on its own Go position, as the counting dialog and the study window use it.
class StudyBoardTest : public ButtonBoardTest {
 protected:
  void SetUp() override {
    ButtonBoardTest::SetUp();
    SetUpLocalTable();
    Create();
    imp = std::make_unique<CGoBoardStudyImp>();
    board = imp->GetStudyBoard();
  }
  void TearDown() override {
    imp.reset();
    ButtonBoardTest::TearDown();
  }
  CGoDiagram& Position() { return *dynamic_cast<CGoDiagram*>(board->GetDiagram()); }
  SHORT Owner(int x, int y) { return Position().GetOwnerMap().at(CBasePoint(x, y).GetCode()); }
  void Study(SHORT kind, SHORT colour, int x, int y) {
    MoveRecord m = MoveOf(colour, 1, SHORT(x), SHORT(y));
    m.m_nKind = kind;
    const MessageHeader header(TYPE_MOVE, MoveRecord::Size());
    board->HandleGameMessage(&header, reinterpret_cast<const BYTE*>(&m));
  }
  std::unique_ptr<CGoBoardStudyImp> imp;
  CGoBoardStudy* board = nullptr;
};

TEST_F(StudyBoardTest, OwnerChangesCycleOnePointOrSpreadOverTheArea) {
  // Five connected black-owned points, and one neutral point.
  for (int x = 0; x < 5; ++x) Position().SetOwner(CBasePoint(x, 0).GetCode(), 0);
  Position().SetOwner(CBasePoint(10, 10).GetCode(), -1);
  board->ChangeOwner(CBasePoint(2, 0), true, 100);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(Owner(x, 0), 1) << x;
  board->ChangeOwner(CBasePoint(2, 0), false, 100);
  EXPECT_EQ(Owner(2, 0), -1);
  EXPECT_EQ(Owner(1, 0), 1) << "a single change leaves the neighbours";
  std::vector<SHORT> cycle;
  for (int i = 0; i < 3; ++i) {
    board->ChangeOwner(CBasePoint(10, 10), false, 100);
    cycle.push_back(Owner(10, 10));
  }
  EXPECT_EQ(cycle, (std::vector<SHORT>{0, 1, -1}));
  board->ChangeOwner(CBasePoint(11, 11), false, 100);
  EXPECT_EQ(Position().GetOwnerMap().count(CBasePoint(11, 11).GetCode()), 0u) << "a point not in the map";
  // The saved count is restored without a judgement.
  board->m_SavedCount.m_nPointValues[0] = CBasePoint(10, 10).GetCode();
  board->m_SavedCount.m_nPointWords[0] = 1;
  for (int i = 1; i < CountResultBody::POINTS; ++i) board->m_SavedCount.m_nPointValues[i] = -1;
  board->StartCounting(true);
  EXPECT_EQ(Owner(10, 10), 1);
  EXPECT_EQ(Owner(0, 0), 1) << "not judged afresh";
}

TEST_F(StudyBoardTest, TheCoordinatesStayInsideTheBoardWindow) {
  // Drawn with room around the board: any ink outside its rectangle is a label the window cuts.
  const CSize size = board->GetBoardSize();
  constexpr int kRoom = 20;
  CClientDC screen(board);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, size.cx + 2 * kRoom, size.cy + 2 * kRoom);
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, size.cx + 2 * kRoom, size.cy + 2 * kRoom, RGB(255, 255, 255));
  dc.SetViewportOrg(kRoom, kRoom);
  board->DrawCoordinates(&dc);
  dc.SetViewportOrg(0, 0);
  int inside = 0, outside = 0;
  for (int y = 0; y < size.cy + 2 * kRoom; ++y) {
    for (int x = 0; x < size.cx + 2 * kRoom; ++x) {
      if (dc.GetPixel(x, y) == RGB(255, 255, 255)) continue;
      const bool in = x >= kRoom && x < kRoom + size.cx && y >= kRoom && y < kRoom + size.cy;
      ++(in ? inside : outside);
    }
  }
  dc.SelectObject(old);
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0) << "the row numbers and column letters are whole";
}

TEST_F(StudyBoardTest, AStoneLeavesTheBoardVisibleAroundIt) {
  // The study board's stones are keyed: the corners of a stone's square show the board.
  const CSize size = board->GetBoardSize();
  CClientDC screen(board);
  auto corners = [&](int x, int y) {
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, size.cx, size.cy);
    CBitmap* old = dc.SelectObject(&bitmap);
    board->Draw(&dc);
    const CPoint c = board->PointToPixel(CBasePoint(SHORT(x), SHORT(y)));
    std::vector<COLORREF> out;
    for (int dy : {-10, 10})
      for (int dx : {-10, 10}) out.push_back(dc.GetPixel(c.x + dx, c.y + dy));
    dc.SelectObject(old);
    return out;
  };
  for (auto [colour, x, y] : {std::tuple{0, 4, 4}, {1, 12, 12}}) {
    SCOPED_TRACE(colour);
    const std::vector<COLORREF> before = corners(x, y);
    Study(2, SHORT(colour), x, y);
    ASSERT_NE(Position().GetPieceAt(CBasePoint(SHORT(x), SHORT(y))), nullptr);
    EXPECT_EQ(corners(x, y), before);
  }
}

TEST_F(StudyBoardTest, StudyActionsMoveTheSeatAndNeverTouchTheLivePosition) {
  EXPECT_EQ(board->GetSeatToMove(), 0);
  Study(2, 0, 3, 3);
  EXPECT_NE(Position().GetPieceAt(CBasePoint(3, 3)), nullptr);
  EXPECT_EQ(GetDiagram()->GetPieceAt(CBasePoint(3, 3)), nullptr) << "the game's position stays";
  EXPECT_EQ(board->GetSeatToMove(), 1);
  Study(3, 1, 4, 4);
  EXPECT_EQ(board->GetSeatToMove(), 1) << "kind 3 keeps the seat";
  Study(1, 1, 0, 0);
  EXPECT_EQ(board->GetSeatToMove(), 0) << "a pass advances it";
  EXPECT_EQ(Position().GetPieceAt(CBasePoint(0, 0)), nullptr);
  // With no seats a pass does nothing (and divides by nothing).
  g_nSeatCount = 0;
  CGoBoardStudyImp seatless;
  const SHORT before = seatless.GetStudyBoard()->GetSeatToMove();
  seatless.GetStudyBoard()->NextSeat();
  EXPECT_EQ(seatless.GetStudyBoard()->GetSeatToMove(), before);
}

}  // namespace
}  // namespace mainviewtest

namespace mainviewtest {
namespace {

class RecoveryTest : public LocalGameTest {
 protected:
  // Hands a message to every listener, as the frame's distribution does; body in host order.
  template <class Body>
  void ToAll(WORD type, Body body) {
    MessageBuffer out;
    body.Write(out);
    GetLinkHost()->PostToListeners(MessageHeader(type, Body::Size()), out.GetData());
    ui.PumpUntilIdle();
  }
};

// 30 moves with three captures, sent onto a running game: the board then holds exactly them.
TEST_F(RecoveryTest, ARecoveryOntoARunningGameLeavesExactlyTheServersMoves) {
  SetUpLocalTable();
  Create();
  ClickButton(IDC_BTN_AGREE);
  Play(3, 3);    // where the recovery has a white stone that black captures
  Play(15, 15);  // nothing of the recovery's
  ASSERT_EQ(StoneAt(3, 3), 0);

  std::vector<MoveRecord> moves;
  std::set<std::pair<int, int>> black, white;
  SHORT round = 1;
  auto add = [&](SHORT colour, int x, int y) {
    moves.push_back(MoveOf(colour, round, SHORT(x), SHORT(y)));
    if (colour == 1) ++round;
    (colour == 0 ? black : white).insert({x, y});
  };
  for (int cx : {3, 7, 11}) {
    add(0, cx - 1, 3);
    add(1, cx, 3);
    add(0, cx + 1, 3);
    add(1, cx, 10);
    add(0, cx, 2);
    add(1, cx, 12);
    add(0, cx, 4);  // captures the white stone at (cx, 3)
    white.erase({cx, 3});
    add(1, cx, 14);
  }
  for (int y : {10, 12, 14}) {
    add(0, 0, y);
    add(1, 18, y);
  }
  ASSERT_EQ(moves.size(), 30u);

  RecoverPlayBody play;
  play.m_nFirstSeat = 0;
  play.m_nTotalTime = 1200;
  play.m_nPeriodTime = 30;
  play.m_nMoveCount = 30;
  ToAll(TYPE_RECOVERPLAY, play);
  std::vector<BYTE> packed;
  for (MoveRecord m : moves) {
    m.Read();
    const BYTE* p = reinterpret_cast<const BYTE*>(&m);
    packed.insert(packed.end(), p, p + MoveRecord::Size());
  }
  GetLinkHost()->PostToListeners(MessageHeader(TYPE_RECOVERMOVES, static_cast<DWORD>(packed.size())), packed.data());
  ui.PumpUntilIdle();

  for (int x = 0; x < 19; ++x) {
    for (int y = 0; y < 19; ++y) {
      const int expected = black.count({x, y}) ? 0 : white.count({x, y}) ? 1 : -1;
      ASSERT_EQ(StoneAt(x, y), expected) << "at " << x << "," << y;
    }
  }
  EXPECT_EQ(GetPlayerManager()->GetPrisoners(0), 3);
  EXPECT_EQ(GetPlayerManager()->GetPrisoners(1), 0);
  EXPECT_EQ(GetPlayerTimeControl()->GetBasicTime(), 1200);
  EXPECT_EQ(Enabled(), (std::set<int>{IDC_BTN_BACK, IDC_BTN_PEACE, IDC_BTN_PACE, IDC_BTN_SAVE, IDC_BTN_DEFEATED,
                                       IDC_BTN_COUNT, IDC_BTN_MANUAL}));
}

TEST_F(RecoveryTest, PanelsFollowTheRestoredGameAndRepaintEveryField) {
  Network();
  Create();
  ui.PumpUntilIdle();
  const RECT basic = Skin().m_rcTotalTimeRect;
  auto pixels = [&] {
    std::vector<std::uint32_t> out;
    for (int y = basic.top; y < basic.bottom; ++y)
      for (int x = basic.left; x < basic.right; ++x) {
        const POINT s = ViewToScreen(POINT{x, y});
        out.push_back(ui.ScreenPixel(s.x, s.y));
      }
    return out;
  };
  const auto before = pixels();
  RecoverPlayBody play;
  play.m_nFirstSeat = 1;  // the opponent is black: I play white
  play.m_nTotalTime = 1200;
  play.m_nPeriodTime = 30;
  play.m_nUsedTime = 40;
  ToAll(TYPE_RECOVERPLAY, play);
  EXPECT_EQ(GetPlayerManager()->GetMyOrder(), 1);
  EXPECT_EQ(view->m_nBottomOrder, 1) << "my panel shows white";
  EXPECT_EQ(view->m_nTopOrder, 0);
  EXPECT_NE(pixels(), before) << "基本时间 shows the recovered 20 minutes";
  EXPECT_EQ(FormatClockTime(GetPlayerTimeControl()->GetBasicTime()), CString("20分00秒"));
  EXPECT_EQ(view->m_nTopUsedSeconds, 0) << "the elapsed 40 s count once, in the move's seconds";
  EXPECT_EQ(GetPlayerTimeControl()->GetMoveSeconds(), 40);
  // A game begin afterwards starts from clean panels.
  view->m_nRecoverMoveCount = 5;
  view->m_nTopUsedSeconds = 9;
  ToAll(TYPE_GAMEBEGIN, GameBeginBody{});
  EXPECT_EQ(view->m_nRecoverMoveCount, 0);
  EXPECT_EQ(view->m_nTopUsedSeconds, 0);
}

TEST_F(RecoveryTest, AtALocalTableEitherColourLosesOnTime) {
  SetUpLocalTable();
  Create();
  ClickButton(IDC_BTN_AGREE);
  Play(3, 3);  // white to move now
  ui.AnswerMessageBox("超时判输", IDOK);
  ui.Advance(62000);
  ui.PumpUntilIdle();
  ASSERT_GE(recorder.Count(TYPE_TIMEOUT), 1);
  EXPECT_EQ(Last<TimeoutBody>(TYPE_TIMEOUT).m_nSeat, 1) << "white's clock ran out";
  EXPECT_EQ(FormatClockTime(-5), CString("00分00秒"));
}

// The study window on a short game played at a local table.
class StudyWindowTest : public LocalGameTest {
 protected:
  static constexpr int kMoves[][2] = {{3, 3}, {15, 15}, {3, 15}, {15, 3}, {9, 9}, {10, 10}};
  CDialogManual* OpenStudy() {
    SetUpLocalTable();
    Create();
    ClickButton(IDC_BTN_AGREE);
    for (const auto& m : kMoves) Play(m[0], m[1]);
    ClickButton(IDC_BTN_MANUAL);
    return Board()->GetManualDialog();
  }
  std::vector<CString> TreeTexts(CTreeCtrl& tree) {
    std::vector<CString> out;
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
      out.push_back(tree.GetItemText(item));
    }
    return out;
  }
  int StudyStoneAt(CDialogManual* study, int x, int y) {
    const CBasePiece* piece = study->GetStudyBoard()->GetDiagram()->GetPieceAt(CBasePoint(x, y));
    return piece ? piece->GetColor() : -1;
  }
  int StudyStones(CDialogManual* study) {
    int n = 0;
    for (const auto& [code, piece] : study->GetStudyBoard()->GetDiagram()->GetBoardMap()) n += piece != nullptr;
    return n;
  }
  int SelectedIndex(CTreeCtrl& tree) {
    int i = 0;
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item), ++i) {
      if (item == tree.GetSelectedItem()) return i;
    }
    return -1;
  }
  void Select(CTreeCtrl& tree, int index) {
    HTREEITEM item = tree.GetRootItem();
    for (int i = 0; i < index && item; ++i) item = tree.GetNextSiblingItem(item);
    tree.SelectItem(item);
    ui.PumpUntilIdle();
  }
  void PlayOnStudy(CDialogManual* study, int x, int y) {
    CGoBoardStudy* board = study->GetStudyBoard();
    const CPoint pixel = board->PointToPixel(CBasePoint(x, y));
    const POINT screen = UiDriver::ToScreen(board->GetSafeHwnd(), POINT{pixel.x, pixel.y});
    ui.MoveTo(screen);
    ui.Click(screen);
    ui.PumpUntilIdle();
  }
  // Clicks down the first column until the row is chosen, then double-clicks it there.
  void DoubleClickRow(CListCtrl& list, int row) {
    for (int y = 2; y < 200; y += 3) {
      ui.Click(list.GetSafeHwnd(), POINT{10, y});
      ui.PumpUntilIdle();
      if (list.GetSelectionMark() != row) continue;
      ui.DoubleClick(list.GetSafeHwnd(), POINT{10, y});
      ui.PumpUntilIdle();
      return;
    }
    ADD_FAILURE() << "no row " << row;
  }
  size_t StudyWindows() {
    return ui.Find([](HWND h) {
               char text[64] = {};
               ::GetWindowText(h, text, sizeof text);
               return ::IsWindowVisible(h) && CString(text) == CString("棋谱研究");
             })
        .size();
  }
};

TEST_F(StudyWindowTest, TheStudyButtonListsTheGameAndStepsBothWaysOnItsOwnPosition) {
  CDialogManual* study = OpenStudy();
  ASSERT_NE(study, nullptr);
  HWND window = study->GetSafeHwnd();
  ASSERT_EQ(ui.FindTopLevel("棋谱研究"), window);
  ASSERT_TRUE(ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/study-window.png"));
  CTreeCtrl& tree = study->GetMoveTree();
  const std::vector<CString> texts = TreeTexts(tree);
  ASSERT_EQ(texts.size(), 7u) << "the root and the six moves";
  EXPECT_EQ(texts[0], CString("========"));
  EXPECT_EQ(texts[1].Left(7), CString("1 黑方:"));
  EXPECT_EQ(texts[2].Left(7), CString("1 白方:"));
  EXPECT_EQ(SelectedIndex(tree), 6) << "the last move selected";
  EXPECT_EQ(StudyStones(study), 6);
  EXPECT_NE(study->GetStudyBoard()->GetDiagram(), GetDiagram()) << "a position of its own";

  ui.ClickChild(window, IDC_MANUAL_PREV);
  ui.PumpUntilIdle();
  EXPECT_EQ(SelectedIndex(tree), 5);
  EXPECT_EQ(StudyStoneAt(study, 10, 10), -1) << "stepped back";
  EXPECT_EQ(StudyStoneAt(study, 9, 9), 0);
  ui.ClickChild(window, IDC_MANUAL_NEXT);
  ui.PumpUntilIdle();
  EXPECT_EQ(StudyStoneAt(study, 10, 10), 1) << "and forward";
  Select(tree, 0);
  EXPECT_EQ(StudyStones(study), 0) << "the root: an empty board";
  ui.ClickChild(window, IDC_MANUAL_PREV);
  ui.PumpUntilIdle();
  EXPECT_EQ(SelectedIndex(tree), 0) << "nothing before the root";

  // The game itself is untouched.
  EXPECT_EQ(GetDiagram()->GetMoveMap().size(), 6u);
  EXPECT_EQ(StoneAt(10, 10), 1);
}

TEST_F(StudyWindowTest, OneWindowPerBoardAndClosingFreesItAndClearsTheBoardsPointer) {
  CDialogManual* study = OpenStudy();
  ASSERT_NE(study, nullptr);
  HWND window = study->GetSafeHwnd();
  ClickButton(IDC_BTN_MANUAL);
  EXPECT_EQ(Board()->GetManualDialog(), study) << "the second click shows the open window";
  EXPECT_EQ(StudyWindows(), 1u);
  ui.ClickChild(window, IDOK);
  ui.PumpUntilIdle();
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(Board()->GetManualDialog(), nullptr);
  EXPECT_EQ(StudyWindows(), 0u);
  EXPECT_EQ(GetDiagram()->GetMoveMap().size(), 6u) << "the live position survives its study";
  EXPECT_EQ(StoneAt(3, 3), 0);
  // It opens afresh.
  ClickButton(IDC_BTN_MANUAL);
  ASSERT_NE(Board()->GetManualDialog(), nullptr);
  EXPECT_EQ(StudyWindows(), 1u);
}

TEST_F(StudyWindowTest, AutomaticReplayStepsOnceASecondAndStopsAtTheEnd) {
  CDialogManual* study = OpenStudy();
  ASSERT_NE(study, nullptr);
  CTreeCtrl& tree = study->GetMoveTree();
  Select(tree, 0);
  ui.ClickChild(study->GetSafeHwnd(), IDC_MANUAL_AUTO);
  ui.PumpUntilIdle();
  std::vector<int> seen;
  for (int tick = 0; tick < 8; ++tick) {
    ui.Advance(1000);
    ui.PumpUntilIdle();
    seen.push_back(SelectedIndex(tree));
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 6}));
  EXPECT_EQ(StudyStones(study), 6);
  Select(tree, 2);
  ui.Advance(3000);
  ui.PumpUntilIdle();
  EXPECT_EQ(SelectedIndex(tree), 2) << "the timer stopped at the end";
}

TEST_F(StudyWindowTest, AVariationKeepsTheOldLineAsABreakpointAndCanGoBackToIt) {
  CDialogManual* study = OpenStudy();
  ASSERT_NE(study, nullptr);
  HWND window = study->GetSafeHwnd();
  CTreeCtrl& tree = study->GetMoveTree();
  CListCtrl& list = study->GetBreakpointList();
  Select(tree, 4);
  EXPECT_EQ(StudyStones(study), 4);
  PlayOnStudy(study, 16, 16);  // black's third move, in place of (9, 9)
  ASSERT_EQ(size_t(list.GetItemCount()), 1u) << "row 1 names the old move";
  EXPECT_EQ(TreeTexts(tree).size(), 6u) << "root, four moves and the new one";
  EXPECT_EQ(study->GetLine().size(), 5u);
  EXPECT_EQ(study->GetBreakpointMap().at(1).size(), 6u) << "the old line kept whole";
  EXPECT_EQ(SelectedIndex(tree), 5);
  EXPECT_EQ(study->GetCurrentBreakpoint(), 1) << "the line shown is number one";

  // Row 1 is the line shown: neither restored nor deleted.
  DoubleClickRow(list, 0);
  EXPECT_EQ(study->GetLine().size(), 5u);
  ui.ClickChild(window, IDC_MANUAL_DELBREAK);
  ui.PumpUntilIdle();
  EXPECT_EQ(size_t(list.GetItemCount()), 1u);

  // A second variation, then back to row 2's line; the shown line is saved under id 1 first.
  Select(tree, 2);
  PlayOnStudy(study, 2, 2);
  ASSERT_EQ(size_t(list.GetItemCount()), 2u);
  EXPECT_EQ(study->GetLine().size(), 3u);
  DoubleClickRow(list, 1);
  EXPECT_EQ(study->GetCurrentBreakpoint(), 2);
  EXPECT_EQ(study->GetLine().size(), 5u) << "row 2 held the line before the second variation";
  EXPECT_EQ(study->GetBreakpointMap().at(1).size(), 3u) << "row 1 now holds the line that was shown";
  EXPECT_EQ(StudyStoneAt(study, 16, 16), 0);
  EXPECT_EQ(GetDiagram()->GetMoveMap().size(), 6u);
  EXPECT_TRUE(ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/study-breakpoints.png"));
}

TEST_F(StudyWindowTest, BreakpointsDeletingUndoPassAndCounting) {
  CDialogManual* study = OpenStudy();
  ASSERT_NE(study, nullptr);
  HWND window = study->GetSafeHwnd();
  CTreeCtrl& tree = study->GetMoveTree();
  CListCtrl& list = study->GetBreakpointList();
  // A breakpoint at the third move keeps three moves.
  Select(tree, 3);
  ui.ClickChild(window, IDC_MANUAL_SETBREAK);
  ui.PumpUntilIdle();
  ASSERT_EQ(size_t(list.GetItemCount()), 1u);
  EXPECT_EQ(study->GetBreakpointMap().begin()->second.size(), 3u);
  EXPECT_EQ(list.GetSelectionMark(), 0);
  ui.ClickChild(window, IDC_MANUAL_DELBREAK);
  ui.PumpUntilIdle();
  EXPECT_EQ(size_t(list.GetItemCount()), 1u) << "the first id after a refresh is the line shown's: kept";
  // A second breakpoint is not the line shown: it goes, and the row before it is selected.
  Select(tree, 5);
  ui.ClickChild(window, IDC_MANUAL_SETBREAK);
  ui.PumpUntilIdle();
  ASSERT_EQ(size_t(list.GetItemCount()), 2u);
  EXPECT_EQ(study->GetBreakpointMap().at(2).size(), 5u);
  ui.ClickChild(window, IDC_MANUAL_DELBREAK);
  ui.PumpUntilIdle();
  EXPECT_EQ(size_t(list.GetItemCount()), 1u);
  EXPECT_EQ(study->GetBreakpointMap().count(2), 0u);
  EXPECT_EQ(list.GetSelectionMark(), 0) << "the row before";

  // Undo takes back a round on the board and leaves the list.
  Select(tree, 6);
  ui.ClickChild(window, IDC_MANUAL_UNDO);
  ui.PumpUntilIdle();
  EXPECT_EQ(StudyStones(study), 4);
  EXPECT_EQ(TreeTexts(tree).size(), 7u);
  // The pass hands the move to the other seat.
  const SHORT seat = study->GetStudyBoard()->GetSeatToMove();
  ui.ClickChild(window, IDC_MANUAL_PASS);
  ui.PumpUntilIdle();
  EXPECT_NE(study->GetStudyBoard()->GetSeatToMove(), seat);
  // Counting on the study board, and out again.
  ui.ClickChild(window, IDC_MANUAL_COUNT);
  ui.PumpUntilIdle();
  EXPECT_TRUE(study->GetStudyBoard()->IsCounting());
  EXPECT_FALSE(dynamic_cast<CGoDiagram*>(study->GetStudyBoard()->GetDiagram())->GetOwnerMap().empty());
  ui.ClickChild(window, IDC_MANUAL_ENDCOUNT);
  ui.PumpUntilIdle();
  EXPECT_FALSE(study->GetStudyBoard()->IsCounting());

  // Deleting from the fourth move keeps the first three, rebuilt move by move.
  ui.ClickChild(window, IDC_MANUAL_REFRESH);
  ui.PumpUntilIdle();
  Select(tree, 4);
  ui.ClickChild(window, IDC_MANUAL_DELRECORD);
  ui.PumpUntilIdle();
  EXPECT_EQ(study->GetLine().size(), 3u);
  EXPECT_EQ(TreeTexts(tree).size(), 4u);
  EXPECT_EQ(StudyStones(study), 3);
  // From the first move: nothing is left, not even the root.
  Select(tree, 1);
  ui.ClickChild(window, IDC_MANUAL_DELRECORD);
  ui.PumpUntilIdle();
  EXPECT_TRUE(study->GetLine().empty());
  EXPECT_EQ(TreeTexts(tree).size(), 0u);
  EXPECT_EQ(GetDiagram()->GetMoveMap().size(), 6u);
}

}  // namespace
}  // namespace mainviewtest

namespace mainviewtest {
namespace {

// The undo limit is compared with ">", as the peers expect: a count equal to it still asks.
TEST_F(ButtonMessagesTest, TheUndoButtonAsksUpToTheLimitAndRefusesBeyondIt) {
  SetUpLocalTable();
  Create();
  Buttons().EnableAllButtons(1);
  ui.PumpUntilIdle();
  auto undoDialogs = [&] {
    return ui.Find([](HWND w) { return dynamic_cast<CDialogBackPace*>(CWnd::FromHandlePermanent(w)) != nullptr; });
  };
  g_nMaxUndoTimes = 3;
  g_nUndoCount = 3;
  ClickButton(IDC_BTN_BACK);
  ASSERT_EQ(undoDialogs().size(), 1u) << "the request opens at the limit";
  ::DestroyWindow(undoDialogs()[0]);
  ui.PumpUntilIdle();
  g_nUndoCount = 4;
  bool refused = false;
  ui.OnModal("您已经超过了允许悔棋的最大次数", [&](HWND dialog) {
    refused = true;
    ClickDialogButton(ui, dialog, 8001);
  });
  ClickButton(IDC_BTN_BACK);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(undoDialogs().empty());
  EXPECT_EQ(recorder.Count(TYPE_UNDOREQUEST), 0);
}

}  // namespace
}  // namespace mainviewtest
