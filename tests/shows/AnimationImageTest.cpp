#include <gtest/gtest.h>

#include "platform/gdi/SurfaceDC.h"
#include "shows/AnimationImage.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"

namespace {

class AnimationImageTest : public ::testing::Test {
 protected:
  std::string Gif(int frames, int delayCs) {
    std::vector<Surface> s;
    for (int i = 0; i < frames; ++i) s.emplace_back(8, 6, i % 2 ? 0xFF0000FFu : 0xFFFF0000u);
    const std::string path = dir / ("a" + std::to_string(frames) + "_" + std::to_string(delayCs) + ".gif");
    EXPECT_TRUE(SaveSurfacesGif(s, {delayCs}, path));
    return path;
  }
  UiDriver ui;
  TempDir dir;
  CAnimationImage image;
};

TEST_F(AnimationImageTest, FramesChangeOnlyWhenTheirDelayHasPassed) {
  ASSERT_TRUE(image.Load(Gif(3, 5).c_str()));
  EXPECT_EQ(image.GetFrameCount(), 3);
  EXPECT_EQ(image.GetFrameDelay(2), 50u);
  EXPECT_TRUE(image.Advance());  // running, frame unchanged
  EXPECT_EQ(image.GetCurrentFrame(), 0);
  ui.Clock().Advance(50);
  image.Advance();
  EXPECT_EQ(image.GetCurrentFrame(), 0);  // strictly longer than the delay
  ui.Clock().Advance(1);
  image.Advance();
  EXPECT_EQ(image.GetCurrentFrame(), 1);
  // Delay 0: a new frame at every call once a millisecond has passed.
  ASSERT_TRUE(image.Load(Gif(2, 0).c_str()));
  image.Advance();
  EXPECT_EQ(image.GetCurrentFrame(), 0);
  for (int expected : {1, 0, 1}) {
    ui.Clock().Advance(1);
    EXPECT_TRUE(image.Advance());
    EXPECT_EQ(image.GetCurrentFrame(), expected);
  }
  // Without the loop the last frame stays and Advance says false from then on.
  image.SetLoop(false);
  ui.Clock().Advance(1);
  EXPECT_FALSE(image.Advance());
  EXPECT_EQ(image.GetCurrentFrame(), 1);
  ui.Clock().Advance(1);
  EXPECT_FALSE(image.Advance());
}

TEST_F(AnimationImageTest, StillMissingAndRendering) {
  Surface s(5, 4, 0xFF102030u);
  ASSERT_TRUE(SaveSurfacePng(s, dir / "p.png"));
  ASSERT_TRUE(image.Load((dir / "p.png").c_str()));
  EXPECT_FALSE(image.IsAnimated());
  ui.Clock().Advance(1000);
  EXPECT_FALSE(image.Advance());
  // (0, 0, 0, 0) draws the picture at its own size at the origin.
  Surface target(10, 10, 0xFFFFFFFFu);
  HDC dc = CreateSurfaceDC(&target, POINT{0, 0}, nullptr);
  EXPECT_TRUE(image.Render(dc, 0, 0, 0, 0));
  EXPECT_EQ(target.pixels[3 * 10 + 4] & 0xFFFFFFu, 0x102030u);
  EXPECT_EQ(target.pixels[4 * 10 + 5] & 0xFFFFFFu, 0xFFFFFFu);
  DeleteDC(dc);
  // A missing file: false, and nothing draws.
  EXPECT_FALSE(image.Load((dir / "none.gif").c_str()));
  EXPECT_FALSE(image.DrawAt(nullptr, 0, 0));
  EXPECT_EQ(image.GetSize().cx, 0);
}

}  // namespace
