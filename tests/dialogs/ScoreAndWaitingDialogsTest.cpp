// The score list, the waiting notice and the timed notice: what they show, where, and how they close.
#include <cstring>

#include "dialogs/DialogScore.h"
#include "platform/controls/ListView.h"
#include "res/ResourceIds.h"
#include "table/PersonRecord.h"
#include "table/PlayerManager.h"
#include "tests/dialogs/DialogFixture.h"

namespace dialogtest {
namespace {

using ScoreAndWaitingDialogs = DialogFixture;

// Pending messages are handled first so that the picture shows the finished painting. A screenshot
// that fails also fails the test.
void Shoot(UiDriver& ui, const char* name) {
  ui.PumpUntilIdle();
  EXPECT_TRUE(ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/dialog-" + name + ".png"));
}

// Fills the records of both seats, then opens the list twice, because each of the two buttons
// closes a dialog for good.
TEST_F(ScoreAndWaitingDialogs, TheScoreListShowsTheSeatedPlayersAndClosesByEitherButton) {
  PersonRecord* me = GetPlayerManager()->FindBySeat(0);
  PersonRecord* other = GetPlayerManager()->FindBySeat(1);
  me->gamescore = 1520, me->winnum = 12, me->equalnum = 3, me->losenum = 7;
  other->gamescore = -40, other->winnum = 0, other->equalnum = 0, other->losenum = 2;
  for (int closeId : {IDC_DLGBTN_CLOSE, IDC_DLGBTN_CANCEL}) {
    auto* d = new CDialogScore;
    ASSERT_TRUE(d->ShowModeless());
    HWND h = OpenDialog();
    ASSERT_EQ(h, d->m_hWnd);
    CRect wr;
    ::GetWindowRect(h, &wr);
    // Centred across, but with only a quarter of the free height above it: left 734 / 2 = 367, top
    // 618 / 4 = 154.
    EXPECT_EQ(wr, CRect((1024 - 290) / 2, (768 - 150) / 4, (1024 - 290) / 2 + 290, (768 - 150) / 4 + 150));
    EXPECT_TRUE(::GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_LAYERED);
    CListCtrl& list = d->List();
    ASSERT_EQ(list.GetItemCount(), 2);
    // After the name and a second column, the order is score, won, drawn, lost.
    const char* const expected[2][6] = {{"我", "0", "1520", "12", "3", "7"}, {"对手", "0", "-40", "0", "0", "2"}};
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 6; ++col) EXPECT_EQ(list.GetItemText(row, col), expected[row][col]) << row << "," << col;
    // The columns share 266 pixels evenly: 266 / 6 = 44.
    EXPECT_EQ(list.GetColumnWidth(5), 266 / 6);
    // Its countdown timer runs but closes nothing.
    ui.Advance(60000);
    ASSERT_TRUE(::IsWindow(h));
    if (closeId == IDC_DLGBTN_CLOSE) {
      Shoot(ui, "score");
      // A press on the background drags, it does not close.
      ui.Drag(h, POINT{150, 20}, POINT{170, 30});
      ASSERT_TRUE(::IsWindow(h));
    }
    // After this click only the handle may be used; d points to a freed object.
    ClickButton(h, closeId);
    ui.PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(h)) << closeId;  // and the object freed itself (the sanitizer build checks)
  }
}

// The callback never clicks a button; releasing the mouse at the end of the drag is what ends the
// dialog, so the drag has to come last.
TEST_F(ScoreAndWaitingDialogs, TheWaitingNoticeAnimatesAndEndsAtTheRelease) {
  CDialogSynchronous d;
  bool seen = false;
  ui.OnModal("正在等待对方响应", [&](HWND h) {
    seen = true;
    CRect wr;
    ::GetWindowRect(h, &wr);
    EXPECT_EQ(wr, CRect((1024 - 240) / 2, (768 - 53) / 2, (1024 - 240) / 2 + 240, (768 - 53) / 2 + 53));
    EXPECT_EQ(d.Picture().GetFrameCount(), 2);
    const short first = d.Picture().GetCurrentFrame();
    bool moved = false;
    // Small steps that stop at the first change: the picture has only two frames, so one long jump
    // could land on the first frame again.
    for (int i = 0; i < 40 && !moved; ++i) {
      ui.Advance(100);
      moved = d.Picture().GetCurrentFrame() != first;
    }
    EXPECT_TRUE(moved) << "the picture cycles its frames";
    Shoot(ui, "synchronous");
    ui.Drag(h, POINT{120, 10}, POINT{140, 20});
  });
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(seen);
}

TEST_F(ScoreAndWaitingDialogs, TheTimedNoticeClosesOnItsTimerOrByItsButtons) {
  // Text and interval are set on the class, before any object exists, and the dialogs in the loop
  // below reuse them.
  CTimerDialog::SetText("对方已离开");
  CTimerDialog::SetInterval(3000);
  {
    CTimerDialog d;
    ui.OnModal("对方已离开", [&](HWND h) {
      CRect wr;
      ::GetWindowRect(h, &wr);
      EXPECT_EQ(wr.Size(), CSize(200, 40));
      EXPECT_EQ(wr.TopLeft(), CPoint((1024 - 200) / 2, (768 - 40) / 2));
      EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, IDOK)));
      CRect line;
      ::GetWindowRect(::GetDlgItem(h, IDC_PROMPT), &line);
      // 90 pixels, the same as the whole window's width in the button form below.
      EXPECT_EQ(line.Width(), 7 * 10 + 20);
      Shoot(ui, "timer");
      // 2900 ms is just short of the 3000 ms interval; the next 200 reach 3100 and close it.
      ui.Advance(2900);
      EXPECT_TRUE(::IsWindowVisible(h));
      ui.Advance(200);
    });
    d.DoModal();
    EXPECT_EQ(d.m_bResult, 0);
  }
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0));
  for (int button : {IDOK, IDCANCEL}) {
    CTimerDialog d;
    // Without the timer the OK button is visible, and a button has to end the dialog.
    d.SetAutoClose(0);
    d.SetCenterOver(&owner);
    ui.OnModal("对方已离开", [&](HWND h) {
      CRect wr;
      ::GetWindowRect(h, &wr);
      EXPECT_EQ(wr.Width(), 90);
      // The middle of the owner, (100 + 500) / 2, and not the screen's 512.
      EXPECT_EQ(wr.CenterPoint().x, 300);
      EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, IDOK)));
      ui.ClickChild(h, button);
    });
    d.DoModal();
    EXPECT_EQ(d.m_bResult, button == IDOK ? 1 : 0);
  }
  owner.DestroyWindow();
}

}  // namespace
}  // namespace dialogtest
