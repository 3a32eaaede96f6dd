// The web pane placeholder and the tip window through the window driver.
#include <gtest/gtest.h>

#include "looks/TipToolWnd.h"
#include "looks/WebView.h"
#include "platform/mfc/Dc.h"
#include "tests/support/UiDriver.h"

namespace {

// Adds nothing to CWnd; the tests only need a real parent window to hold the control under test.
class Host : public CWnd {};

TEST(WebView, KeepsItsAddressDrawsItAndOutlivesItsWindow) {
  UiDriver ui;
  Host host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 120), nullptr, 0));
  CWebView web;
  ASSERT_TRUE(
      web.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 390, 60), &host, IDC_WEBVIEW));
  web.Navigate("http://example.org/adv?type=103&subtype=1&roomid=7");
  ui.PumpUntilIdle();
  EXPECT_EQ(web.GetLocationURL(), "http://example.org/adv?type=103&subtype=1&roomid=7");
  // The host sits at the screen origin without a border, so the pane's client rectangle can be
  // scanned in screen coordinates. A lower bound of 50 matching pixels avoids depending on exact
  // glyph shapes.
  int ink = 0;
  for (int y = 10; y < 60; ++y)
    for (int x = 10; x < 390; ++x) ink += ui.ScreenPixel(x, y) == 0x786046;
  EXPECT_GT(ink, 50) << "the address is drawn";

  web.DestroyWindow();
  EXPECT_EQ(web.m_hWnd, nullptr);
  // With the handle already null, the address has to come from the object itself.
  EXPECT_EQ(web.GetLocationURL(), "http://example.org/adv?type=103&subtype=1&roomid=7");
  host.DestroyWindow();
}

TEST(TipToolWnd, SizedToItsTextBelowThePointAndGoneAfterItsLifetime) {
  UiDriver ui;
  Host host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  // Parks the pointer outside the tip's rectangle, which a mouse move would otherwise hide early.
  ui.MoveTo(POINT{5, 190});
  CTipToolWnd tip(POINT{50, 40}, "hello", 200);
  ASSERT_TRUE(tip.Create(&host));
  CRect rc;
  tip.GetWindowRect(&rc);
  // Five characters at 7 pixels plus 3 give a width of 38. The top lies 20 pixels below the given
  // y of 40.
  EXPECT_EQ(rc.Width(), 7 * 5 + 3);
  EXPECT_EQ(rc.Height(), 17);
  EXPECT_EQ(rc.left, 50);
  EXPECT_EQ(rc.top, 60);
  ui.PumpUntilIdle();
  EXPECT_EQ(ui.ScreenPixel(rc.left + rc.Width() - 3, rc.top + 14), 0xFAFAC8u) << "pale yellow ground";

  // Clamped into the parent's client area.
  tip.ShowAt(290, 195);
  tip.GetWindowRect(&rc);
  // Unclamped, the 38 by 17 tip would reach x 328 and y 232.
  EXPECT_EQ(rc.right, 300);
  EXPECT_EQ(rc.bottom, 200);

  // 200 ms of lifetime are ten ticks of 50 ms; the eleventh hides the tip.
  tip.ShowAt(50, 40);
  ui.Advance(500);
  EXPECT_TRUE(tip.IsWindowVisible());
  ui.Advance(50);
  EXPECT_FALSE(tip.IsWindowVisible());

  // ShowAt must also revive a tip that its timer has hidden, without another Create.
  tip.ShowAt(50, 40);
  EXPECT_TRUE(tip.IsWindowVisible());
  ui.MoveTo(tip.m_hWnd, POINT{5, 5});
  EXPECT_FALSE(tip.IsWindowVisible()) << "a mouse move over the tip hides it";
  tip.DestroyWindow();
  host.DestroyWindow();
}

}  // namespace
