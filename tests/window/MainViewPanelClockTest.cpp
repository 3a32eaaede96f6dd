#include <gtest/gtest.h>

#include "platform/base/Cp936.h"
#include "window/PlayerPanelClock.h"

namespace {

std::string Utf8(const CString& s) { return Cp936ToUtf8(static_cast<const char*>(s)); }

TEST(MainViewPanelClockTest, ClockTextsKeepMinutesPast59) {
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{0, "00分00秒"}, {65, "01分05秒"}, {605, "10分05秒"}, {3599, "59分59秒"}, {3725, "62分05秒"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Utf8(FormatClockTime(c.seconds)), Utf8(c.text));
  }
}

TEST(MainViewPanelClockTest, PeriodDisplayOfBothSides) {
  struct Case {
    const char* name;
    int used, cur;
    bool toMove;
    int total, period;
  } cases[] = {
      // Basic 600, period 30 throughout.
      {"mover inside basic time", 100, 15, true, 115, 30},
      {"mover spends the first period inside the basic time", 590, 15, true, 605, 25},
      {"other side shows the full period and no move seconds", 590, 15, false, 590, 30},
      {"mover in the periods", 620, 12, true, 632, 18},
      {"overdrawn period shows zero", 620, 45, true, 665, 0},
      {"overdrawn basic check shows zero", 590, 50, true, 640, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PanelClock clock = ComputePanelClock(c.used, c.cur, c.toMove, 600, 30);
    EXPECT_EQ(clock.total, c.total);
    EXPECT_EQ(clock.period, c.period);
  }
}

TEST(MainViewPanelClockTest, IndicatorPulsesOncePerTenSteps) {
  // 24 pixels: w / 3 = 8, so the image grows to 32 at step 5 and is back at 24 after ten steps.
  EXPECT_EQ(IndicatorSize(24, 0), 24);
  EXPECT_EQ(IndicatorSize(24, 5), 32);
  EXPECT_EQ(IndicatorSize(24, 10), 24);
  EXPECT_EQ(IndicatorSize(24, 13), IndicatorSize(24, 3));
  for (int step = 0; step < 10; ++step) {
    EXPECT_GE(IndicatorSize(24, step), 24);
    EXPECT_LE(IndicatorSize(24, step), 32);
  }
}

TEST(MainViewPanelClockTest, AvatarRectGrowsAboutItsCentreAndStartsAtZero) {
  // A 100 x 80 area grown to 120 x 60: wider about its centre, the height kept.
  EXPECT_EQ(GrowAvatarRect(RECT{100, 100, 200, 180}, 120, 60).left, 90);
  const RECT grown = GrowAvatarRect(RECT{100, 100, 200, 180}, 120, 60);
  EXPECT_EQ(grown.right, 210);
  EXPECT_EQ(grown.top, 100);
  EXPECT_EQ(grown.bottom, 180);
  // At the left edge with a larger avatar: moved right to start at 0, the right edge grows alike.
  const RECT edge = GrowAvatarRect(RECT{0, 10, 40, 50}, 100, 20);
  EXPECT_EQ(edge.left, 0);
  EXPECT_EQ(edge.right, 100);
  EXPECT_EQ(edge.top, 10);
  const RECT corner = GrowAvatarRect(RECT{0, 0, 40, 40}, 100, 100);
  EXPECT_EQ(corner.top, 0);
  EXPECT_EQ(corner.bottom, 100);
}

}  // namespace
