// The frame's splitter windows: bar sizes by screen height, bars painted with the bar bitmaps, and
// which of them can be dragged.
#include <gtest/gtest.h>

#include "looks/SplitterWnds.h"
#include "res/ProgramResources.h"
#include "tests/support/UiDriver.h"

namespace {

class Host : public CWnd {};

// Exposes the geometry that the constructors set.
template <typename Splitter>
class Probe : public Splitter {
 public:
  int Bar() const { return this->m_cxSplitter; }
  int Gap() const { return this->m_cxSplitterGap; }
  int Border() const { return this->m_cxBorder; }
};

TEST(SplitterWnds, BarSizeFollowsTheScreenHeight) {
  {
    UiDriver ui(SIZE{1024, 768});
    Probe<CMySplitterWnd> tall;
    EXPECT_EQ(tall.Bar(), 9);
    EXPECT_EQ(tall.Gap(), 9);
    EXPECT_EQ(tall.Border(), 0);
    Probe<CFrameSplitter> frame;
    EXPECT_EQ(frame.Bar(), 8);
  }
  UiDriver ui(SIZE{800, 600});
  Probe<CMySplitterWnd> low;
  EXPECT_EQ(low.Bar(), 6);
}

template <typename Splitter>
struct Split {
  Host host;
  Splitter splitter;
  CWnd left, right;
  explicit Split(UiDriver& ui) {
    RegisterProgramResources();
    host.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0);
    splitter.CreateStatic(&host, 1, 2);
    splitter.SetColumnInfo(0, 100, 10);
    left.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &splitter,
                splitter.IdFromRowCol(0, 0));
    right.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &splitter,
                 splitter.IdFromRowCol(0, 1));
    splitter.RecalcLayout();
    ui.PumpUntilIdle();
  }
  int LeftWidth() {
    CRect rc;
    left.GetWindowRect(&rc);
    return rc.Width();
  }
};

TEST(SplitterWnds, BarsArePaintedWithTheBarBitmapAndDragged) {
  UiDriver ui;
  Split<CMySplitterWnd> s(ui);
  EXPECT_EQ(s.LeftWidth(), 100);
  // The bar between the columns, 9 pixels from x 100, shows the warm wood tones of its bitmap.
  std::uint32_t bar = ui.ScreenPixel(104, 50);
  EXPECT_GT((bar >> 16) & 0xFF, (bar & 0xFF) + 30) << std::hex << bar;
  ui.Drag(POINT{104, 50}, POINT{154, 50});
  EXPECT_EQ(s.LeftWidth(), 150);
}

TEST(SplitterWnds, FrameSplitterBarsCannotBeDragged) {
  UiDriver ui;
  Split<CFrameSplitter> s(ui);
  ui.Drag(POINT{104, 50}, POINT{154, 50});
  EXPECT_EQ(s.LeftWidth(), 100);
}

}  // namespace
