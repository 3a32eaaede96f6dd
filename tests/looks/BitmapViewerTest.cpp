// The bitmap button through the window driver: hover, leave, press, the disabled look, the hover
// animation and the animation strip, the sounds it plays, the notifications it posts to its parent,
// and where its caption goes.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "looks/BitmapViewer.h"
#include "model/GlobalState.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/mfc/Dc.h"
#include "res/EmbeddedResources.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "tests/support/UiDriver.h"

namespace {

// One distinct colour per frame, so a single screen pixel tells which frame was drawn.
constexpr std::uint32_t kNormal = 0xC02020, kHover = 0x20C020, kPressed = 0x2020C0;
constexpr std::uint32_t kParentBack = 0xFFFFFF;

// Records the notifications that reach it.
class Recorder : public CWnd {
 public:
  std::vector<std::pair<UINT, WPARAM>> m_Posted;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    // The button reports to its parent with these mouse messages, and the first parameter carries
    // its control id, as the 8001 in the tests shows.
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) m_Posted.emplace_back(msg, wp);
    return CWnd::WindowProc(msg, wp, lp);
  }
  // Paints the background white, so kParentBack at a button's place means that the button drew
  // nothing there.
  BOOL OnEraseBkgnd(CDC* dc) override {
    CRect rc;
    GetClientRect(&rc);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(dc->GetSafeHdc(), &rc, white);
    DeleteObject(white);
    return TRUE;
  }
};

// The default size equals the test button's rectangle, 58 x 30.
HBITMAP Solid(std::uint32_t rgb, int w = 58, int h = 30) {
  return CreateBitmapFromSurface(Surface(w, h, 0xFF000000u | rgb));
}

class BitmapViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramResources();
    // These globals outlive a test, and one test turns the sound off, so each test starts by
    // setting them again.
    g_bSound = 1;
    g_nButtonTick = 0;
    ASSERT_TRUE(
        m_parent.CreateEx(0, nullptr, "dialog", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    ui::ClearPlayedSounds();
  }
  void TearDown() override {
    // The button is a child window, so it goes before its parent.
    if (m_button) m_button->DestroyWindow();
    m_parent.DestroyWindow();
  }

  // A dialog button as the dialogs make them: bitmap handles, no hover animation, enabled.
  void MakeButton(int frames, bool enabled = true, bool hoverAnimation = false) {
    // The old window is destroyed before the assignment below deletes its object.
    if (m_button) m_button->DestroyWindow();
    m_button = std::make_unique<CBitmapViewer>();
    ASSERT_TRUE(m_button->Create(&m_parent, CRect(10, 10, 68, 40), 1, WS_VISIBLE | 0x20));
    m_button->SetImageKind(3);
    const std::uint32_t colours[] = {kNormal, kHover, kPressed};
    // Frame 0 is the normal look, 1 hover and 2 pressed; a smaller count leaves out the later
    // looks.
    for (int i = 0; i < frames; ++i) m_button->AddFrameHandle(Solid(colours[i]));
    m_button->SetControlId(8001);
    m_button->SetHoverAnimation(hoverAnimation);
    m_button->Enable(enabled);
    // Lets the pending paint finish, since the tests read pixels from the screen.
    m_ui.PumpUntilIdle();
  }
  // Two pixels inside the button's top left corner at (10, 10), away from a centred caption.
  std::uint32_t Shown() { return m_ui.ScreenPixel(12, 12); }
  POINT Inside() const { return POINT{30, 20}; }
  POINT Outside() const { return POINT{150, 80}; }

  // The ids of the sounds played, in order.
  std::vector<int> Sounds() const {
    // A sound is recognised by comparing its bytes with the embedded WAVE resources in the id
    // range; one that matches none is left out.
    std::vector<int> ids;
    for (const ui::PlayedSound& s : m_ui.PlayedSounds())
      for (int id = IDR_WAVE_MOVE; id <= IDR_WAVE_REFUSE; ++id) {
        const EmbeddedResource* r = FindEmbeddedResource("WAVE", id);
        // The size is compared first because std::equal reads as many bytes from the resource as
        // the played sound has.
        if (r && s.wave.size() == r->size && std::equal(s.wave.begin(), s.wave.end(), r->data))
          ids.push_back(id);
      }
    return ids;
  }

  UiDriver m_ui;
  Recorder m_parent;
  std::unique_ptr<CBitmapViewer> m_button;
};

TEST_F(BitmapViewerTest, HoverLeaveAndPressWithThreeFrames) {
  MakeButton(3);
  EXPECT_EQ(Shown(), kNormal);

  m_ui.MoveTo(Inside());
  EXPECT_TRUE(m_button->IsMouseInside());
  EXPECT_EQ(m_button->GetCurrentFrame(), 1);
  EXPECT_EQ(Shown(), kHover);
  EXPECT_EQ(Sounds(), std::vector<int>{IDR_WAVE_HOVER});

  m_ui.MouseDown(Inside());
  EXPECT_EQ(m_button->GetCurrentFrame(), 2);
  EXPECT_EQ(Shown(), kPressed);
  m_ui.MouseUp(Inside());
  // The pointer is still inside after the release, so the button returns to hover and not to
  // normal.
  EXPECT_EQ(m_button->GetCurrentFrame(), 1);
  EXPECT_EQ(Shown(), kHover);
  // The record was not cleared, so the earlier hover sound is still first; press and release add a
  // single click.
  EXPECT_EQ(Sounds(), (std::vector<int>{IDR_WAVE_HOVER, IDR_WAVE_CLICK}));
  EXPECT_EQ(m_parent.m_Posted,
            (std::vector<std::pair<UINT, WPARAM>>{{WM_LBUTTONDOWN, 8001}, {WM_LBUTTONUP, 8001}}));

  m_ui.MoveTo(Outside());
  EXPECT_FALSE(m_button->IsMouseInside());
  EXPECT_EQ(m_button->GetCurrentFrame(), 0);
  EXPECT_EQ(Shown(), kNormal);
}

TEST_F(BitmapViewerTest, ANewButtonIsDisabledAndShowsItsDisabledImage) {
  MakeButton(3, false);
  EXPECT_EQ(Shown(), kParentBack) << "a bitmap kind without a disabled image draws nothing";
  m_ui.Click(Inside());
  EXPECT_TRUE(m_parent.m_Posted.empty());
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(m_button->GetCurrentFrame(), 0);

  // A disabled image by resource (bitmap kind 1): the dialog button face.
  CBitmapViewer resourced;
  // Placed to the right of the first button so that they do not overlap. Enable is not called, so
  // this one shows the state a new button starts in.
  ASSERT_TRUE(resourced.Create(&m_parent, CRect(100, 10, 158, 40), 1, WS_VISIBLE));
  resourced.SetImageKind(1);
  resourced.AddFrame(IDB_DLG_BUTTON);
  resourced.AddFrame(IDB_DLG_BUTTON_HOT);
  resourced.SetDisabledImage(IDB_DLG_BUTTON);
  // The disabled image is kept apart from the frames and is not counted.
  EXPECT_EQ(resourced.GetFrameCount(), 2);
  m_ui.PumpUntilIdle();
  EXPECT_NE(m_ui.ScreenPixel(130, 25), kParentBack);
  // This button is a local object, so its window is closed here, before the object goes out of
  // scope.
  resourced.DestroyWindow();
}

TEST_F(BitmapViewerTest, FewerFramesStillNotify) {
  struct Case {
    int frames;
    short hoverFrame;
    std::uint32_t pressedLook;
  };
  // With two frames a press keeps the hover look; with one, the button stays on frame 0
  // throughout.
  for (const Case& c : {Case{2, 1, kHover}, Case{1, 0, kNormal}}) {
    SCOPED_TRACE(c.frames);
    MakeButton(c.frames);
    m_ui.MoveTo(Inside());
    EXPECT_EQ(m_button->GetCurrentFrame(), c.hoverFrame);
    m_ui.MouseDown(Inside());
    EXPECT_EQ(Shown(), c.pressedLook) << "no pressed look without frame 2";
    m_ui.MouseUp(Inside());
    EXPECT_EQ(m_parent.m_Posted.size(), 2u);
    m_button->DestroyWindow();
    // The parent outlives the loop's buttons, so its record is emptied and the pointer moved away
    // before the next case hovers afresh.
    m_parent.m_Posted.clear();
    m_ui.MoveTo(Outside());
  }
}

TEST_F(BitmapViewerTest, HoverAnimationCyclesEveryThirdTickAndClicksSilently) {
  MakeButton(3, true, true);
  m_ui.MoveTo(Inside());
  EXPECT_EQ(m_button->GetCurrentFrame(), 1);
  // Ticks come every 250 ms: two leave frame 1 in place, and the third moves to frame 2.
  m_ui.Advance(250 * 2);
  EXPECT_EQ(m_button->GetCurrentFrame(), 1);
  m_ui.Advance(250);
  EXPECT_EQ(m_button->GetCurrentFrame(), 2);
  EXPECT_EQ(Shown(), kHover) << "the new frame waits for the next repaint";
  // Drops whatever hovering played, so that the next check is about the click alone.
  ui::ClearPlayedSounds();
  m_ui.Click(Inside());
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(m_button->GetCurrentFrame(), 2);
  EXPECT_EQ(m_parent.m_Posted.size(), 2u);
}

TEST_F(BitmapViewerTest, AnimationStripCyclesForGoodAndIgnoresTheMouse) {
  MakeButton(3, false);
  m_button->SetAnimated(true);
  m_button->EnableAnimation(true);
  m_ui.Advance(250);
  EXPECT_EQ(m_button->GetCurrentFrame(), 1);
  EXPECT_EQ(Shown(), kHover) << "an animation strip shows its frames even while disabled";
  // Two more ticks go from frame 1 to 2 and wrap to 0, as the strip advances on each tick.
  m_ui.Advance(500);
  EXPECT_EQ(m_button->GetCurrentFrame(), 0);
  m_ui.Click(Inside());
  EXPECT_TRUE(m_parent.m_Posted.empty());
  EXPECT_TRUE(Sounds().empty());
  m_button->EnableAnimation(false);
  // Four ticks would take a running three-frame strip from 0 to 1, so frame 0 shows that it really
  // stopped.
  m_ui.Advance(1000);
  EXPECT_EQ(m_button->GetCurrentFrame(), 0);
}

// A button without frames has nothing to cycle: hovering and its timers leave frame 0.
TEST_F(BitmapViewerTest, NoFramesDividesByNothing) {
  // Both ways of cycling are run with a frame count of zero, first the hover animation and then
  // the strip.
  MakeButton(0, true, true);
  m_ui.MoveTo(Inside());
  EXPECT_EQ(m_button->GetCurrentFrame(), 0);
  m_ui.Advance(1000);
  m_button->SetAnimated(true);
  m_button->EnableAnimation(true);
  m_ui.Advance(1000);
  EXPECT_EQ(m_button->GetCurrentFrame(), 0);
}

TEST_F(BitmapViewerTest, NoSoundsWhileTheSoundIsOff) {
  // Has to come after SetUp, which turns the sound on. The notifications must arrive all the same.
  g_bSound = 0;
  MakeButton(3);
  m_ui.MoveTo(Inside());
  m_ui.Click(Inside());
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(m_parent.m_Posted.size(), 2u);
}

// The caption is centred at six pixels per byte: Chinese characters count two bytes each.
TEST_F(BitmapViewerTest, CaptionIsPlacedByItsByteLength) {
  struct Case {
    const char* caption;
    int bytes;
  };
  // The spaces around the last caption do not count: three characters make 6 bytes.
  for (const Case& c : {Case{"同意", 4}, Case{"OK", 2}, Case{"  不同意 ", 6}}) {
    SCOPED_TRACE(c.bytes);
    MakeButton(1);
    m_button->SetCaption(c.caption);
    m_button->SetTextColor(RGB(255, 255, 0));
    m_button->Invalidate();
    m_ui.PumpUntilIdle();
    // For 4 bytes the text starts at 10 + (58 - 24) / 2 = 27, for 2 at 33 and for 6 at 21. The top
    // is 10 + 15 - 6 = 19, half a 12-pixel line above the middle.
    const int x0 = 10 + (58 - 6 * c.bytes) / 2, y0 = 10 + 30 / 2 - 6;
    // Start values outside the button: if no yellow pixel is found, left stays 1000 and the upper
    // bound on it fails.
    int left = 1000, right = -1, top = 1000;
    for (int y = 10; y < 40; ++y)
      for (int x = 10; x < 68; ++x)
        if (m_ui.ScreenPixel(x, y) == 0xFFFF00) {
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
        }
    EXPECT_GE(left, x0);
    // Leaves two pixels for the blank edge a glyph may have on its left.
    EXPECT_LE(left, x0 + 2);
    EXPECT_LT(right, x0 + 6 * c.bytes);
    EXPECT_GE(top, y0);
    m_button->DestroyWindow();
  }
}

}  // namespace
