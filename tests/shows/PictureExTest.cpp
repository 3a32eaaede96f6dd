// The GIF player: frame timing on the virtual clock, disposal 3, still pictures, damaged GIFs, and
// the picture popup that closes when the mouse leaves it.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/SurfaceDC.h"
#include "platform/mfc/Wnd.h"
#include "platform/ui/Input.h"
#include "shows/DialogAvct.h"
#include "shows/PictureEx.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"

namespace {

// Colour indexes of the test palette.
enum : int { kWhite, kRed, kBlue, kGreen };

struct FrameSpec {
  int left, top, width, height;
  int colour;
  int delayCs;
  int disposal;
};

int Collect(GifFileType* gif, const GifByteType* bytes, int n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + n);
  return n;
}

// A GIF89a of one-colour frames, each with its rectangle, delay and disposal.
std::vector<std::uint8_t> MakeGif(int width, int height, const std::vector<FrameSpec>& frames) {
  std::vector<std::uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, Collect, &error);
  EXPECT_NE(gif, nullptr);
  if (!gif) return out;
  EGifSetGifVersion(gif, true);
  GifColorType colours[4] = {{255, 255, 255}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  bool ok = EGifPutScreenDesc(gif, width, height, 2, kWhite, map) == GIF_OK;
  for (const FrameSpec& f : frames) {
    GraphicsControlBlock gcb{f.disposal, false, f.delayCs, NO_TRANSPARENT_COLOR};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
    ok = ok && EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<size_t>(f.width), static_cast<GifPixelType>(f.colour));
    for (int y = 0; y < f.height && ok; ++y) ok = EGifPutLine(gif, row.data(), f.width) == GIF_OK;
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  EXPECT_TRUE(ok);
  return out;
}

// A window that paints the picture over its client area, as the picture's owners do.
class PictureWnd : public CWnd {
 public:
  explicit PictureWnd(CPictureEx& picture) : m_picture(picture) {}
  void OnPaint() override {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
    RECT client;
    GetClientRect(&client);
    m_picture.Paint(dc, client);
    ::EndPaint(GetSafeHwnd(), &ps);
  }
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 private:
  CPictureEx& m_picture;
};

class PictureExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "picture", WS_POPUP | WS_VISIBLE, CRect(100, 100, 116, 116), nullptr, 0));
    ui.PumpUntilIdle();
  }
  void TearDown() override {
    picture.UnLoad();
    if (wnd.GetSafeHwnd()) wnd.DestroyWindow();
  }
  // The screen's pixel at a point of the window.
  std::uint32_t At(int x, int y) { return ui.ScreenPixel(100 + x, 100 + y); }

  UiDriver ui;
  TempDir dir;
  CPictureEx picture;
  PictureWnd wnd{picture};
};

constexpr std::uint32_t kRedPixel = 0xFF0000, kBluePixel = 0x0000FF, kGreenPixel = 0x00FF00;

TEST_F(PictureExTest, FrameDelays) {
  struct {
    int delayCs;
    UINT ms;
  } cases[] = {{0, 100}, {4, 100}, {5, 50}, {10, 100}, {35, 350}};
  for (const auto& c : cases) EXPECT_EQ(CPictureEx::FrameDelayMs(c.delayCs), c.ms) << c.delayCs;
}

// Each frame shows for its own delay on the UI thread's timer, and the last is followed by the first.
TEST_F(PictureExTest, FramesFollowTheirDelaysOnTheClock) {
  const std::vector<std::uint8_t> gif = MakeGif(16, 16, {{0, 0, 16, 16, kRed, 20, 1},
                                                         {0, 0, 16, 16, kBlue, 3, 1},
                                                         {0, 0, 16, 16, kGreen, 50, 1}});
  ASSERT_TRUE(picture.Load(gif.data(), gif.size()));
  ASSERT_TRUE(picture.IsGif());
  ASSERT_EQ(picture.GetFrameCount(), 3u);
  EXPECT_EQ(picture.GetFrame(2).delayCs, 50);
  EXPECT_EQ(picture.GetSize().cx, 16);
  ASSERT_TRUE(picture.Draw(wnd.GetSafeHwnd(), RECT{0, 0, 16, 16}));
  EXPECT_TRUE(picture.IsPlaying());
  EXPECT_EQ(At(5, 5), kRedPixel);
  struct {
    int advanceMs;
    size_t frame;
    std::uint32_t pixel;
  } steps[] = {{199, 0, kRedPixel}, {1, 1, kBluePixel},   {99, 1, kBluePixel},
               {1, 2, kGreenPixel}, {499, 2, kGreenPixel}, {1, 0, kRedPixel}};
  int elapsed = 0;
  for (const auto& s : steps) {
    elapsed += s.advanceMs;
    SCOPED_TRACE(elapsed);
    ui.Advance(s.advanceMs);
    EXPECT_EQ(picture.GetCurrentFrame(), s.frame);
    EXPECT_EQ(At(5, 5), s.pixel);
  }
  // Stopped, the frame stays; a repaint shows it again.
  picture.Stop();
  EXPECT_FALSE(picture.IsPlaying());
  ui.Advance(1000);
  EXPECT_EQ(picture.GetCurrentFrame(), 0u);
  wnd.Invalidate();
  ui.PumpUntilIdle();
  EXPECT_EQ(At(5, 5), kRedPixel);
}

// A frame of disposal 3 gives back what it covered once its delay is over; other frames stay.
TEST_F(PictureExTest, DisposalThreeRestoresTheAreaUnderTheFrame) {
  const std::vector<std::uint8_t> gif = MakeGif(16, 16, {{0, 0, 16, 16, kRed, 10, 1},
                                                         {2, 2, 4, 4, kBlue, 10, 3},
                                                         {10, 10, 2, 2, kGreen, 10, 1}});
  ASSERT_TRUE(picture.Load(gif.data(), gif.size()));
  EXPECT_EQ(picture.GetFrame(1).disposal, 3);
  EXPECT_EQ(picture.GetFrame(1).left, 2);
  EXPECT_EQ(picture.GetFrame(1).width, 4);
  ASSERT_TRUE(picture.Draw(wnd.GetSafeHwnd(), RECT{0, 0, 16, 16}));
  ui.Advance(100);
  EXPECT_EQ(At(3, 3), kBluePixel);
  EXPECT_EQ(At(8, 8), kRedPixel);  // outside the frame: the first frame stays
  ui.Advance(100);
  EXPECT_EQ(At(3, 3), kRedPixel);  // restored
  EXPECT_EQ(At(10, 10), kGreenPixel);
  ui.Advance(100);  // round again: the first frame covers everything, the green is gone
  EXPECT_EQ(At(10, 10), kRedPixel);
  ui.Screenshot("/tmp/media-pictureex.png");
}

// One image, or a picture of another format, is a still picture: drawn once, no timer.
TEST_F(PictureExTest, StillPictures) {
  const std::vector<std::uint8_t> gif = MakeGif(16, 16, {{0, 0, 16, 16, kBlue, 10, 0}});
  Surface s(8, 8, 0xFF00FF00u);
  ASSERT_TRUE(SaveSurfacePng(s, dir / "still.png"));
  struct {
    const char* name;
    bool fromFile;
    std::uint32_t pixel;
    LONG width;
  } cases[] = {{"one-image GIF", false, kBluePixel, 16}, {"PNG file", true, kGreenPixel, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.fromFile ? picture.Load((dir / "still.png").c_str()) : picture.Load(gif.data(), gif.size()));
    EXPECT_FALSE(picture.IsGif());
    EXPECT_EQ(picture.GetSize().cx, c.width);
    ASSERT_TRUE(picture.Draw(wnd.GetSafeHwnd(), RECT{0, 0, 16, 16}));
    EXPECT_FALSE(picture.IsPlaying());
    EXPECT_EQ(At(7, 7), c.pixel);
  }
  const char junk[] = "not a picture";
  EXPECT_FALSE(picture.Load(junk, sizeof junk));
  EXPECT_FALSE(picture.Load((dir / "missing.gif").c_str()));
  EXPECT_FALSE(picture.IsLoaded());
  EXPECT_FALSE(picture.Draw(wnd.GetSafeHwnd(), RECT{0, 0, 16, 16}));
}

// A GIF cut inside any block, one whose lengths point past its end, or one without images is
// refused; cut after its last image (no trailer), it plays.
TEST_F(PictureExTest, TruncatedAndHostileGifsAreRefused) {
  const std::vector<std::uint8_t> gif = MakeGif(16, 16, {{0, 0, 16, 16, kRed, 10, 1},
                                                         {2, 2, 4, 4, kBlue, 10, 3},
                                                         {10, 10, 2, 2, kGreen, 10, 1}});
  ASSERT_EQ(gif.back(), 0x3B);
  EXPECT_TRUE(picture.Load(gif.data(), gif.size() - 1));
  EXPECT_EQ(picture.GetFrameCount(), 3u);
  for (size_t n : {size_t{5}, size_t{12}, size_t{20}, gif.size() - 2, gif.size() - 5}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(picture.Load(gif.data(), n));
    EXPECT_FALSE(picture.IsLoaded());
  }
  for (size_t n = 0; n < gif.size(); ++n)  // no cut reads past the bytes (under AddressSanitizer)
    if (picture.Load(gif.data(), n)) {
      EXPECT_LE(picture.GetFrameCount(), 3u);
    }
  // No image at all; a local colour table larger than what follows; an unknown block after the header.
  std::vector<std::uint8_t> empty(gif.begin(), gif.begin() + 13 + 12);
  empty.push_back(0x3B);
  EXPECT_FALSE(picture.Load(empty.data(), empty.size()));
  std::vector<std::uint8_t> table(gif.begin(), gif.begin() + 13 + 12);
  const std::uint8_t descriptor[] = {0x2C, 0, 0, 0, 0, 16, 0, 16, 0, 0x87, 2};
  table.insert(table.end(), descriptor, descriptor + sizeof descriptor);
  EXPECT_FALSE(picture.Load(table.data(), table.size()));
  std::vector<std::uint8_t> unknown(gif.begin(), gif.begin() + 13 + 12);
  unknown.push_back(0x99);
  unknown.insert(unknown.end(), gif.begin() + 13 + 12, gif.end());
  EXPECT_FALSE(picture.Load(unknown.data(), unknown.size()));
}

// The popup covers its rectangle, holds the mouse and closes once the mouse leaves or the capture
// goes elsewhere.
TEST_F(PictureExTest, PopupClosesWhenTheMouseLeaves) {
  const std::vector<std::uint8_t> gif = MakeGif(16, 16, {{0, 0, 16, 16, kRed, 10, 1}, {0, 0, 16, 16, kBlue, 10, 1}});
  TempDir::Write(dir / "ad.gif", std::string(gif.begin(), gif.end()));
  struct {
    const char* name;
    bool leave;  // else the capture is taken away
  } cases[] = {{"the mouse leaves", true}, {"the capture is lost", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDialogAvct popup(nullptr, RECT{300, 200, 360, 260}, (dir / "ad.gif").c_str());
    ASSERT_TRUE(popup.ShowAt(nullptr));
    ui.PumpUntilIdle();
    ASSERT_NE(popup.Picture(), nullptr);
    EXPECT_TRUE(popup.Picture()->IsPlaying());
    EXPECT_EQ(::GetCapture(), popup.GetSafeHwnd());
    EXPECT_TRUE(popup.IsWindowVisible());
    RECT r;
    popup.GetWindowRect(&r);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.right, 360);
    EXPECT_EQ(ui.ScreenPixel(330, 230), kRedPixel);
    ui.MoveTo(POINT{330, 230});
    ui.Advance(100);
    EXPECT_TRUE(popup.IsWindowVisible());
    EXPECT_EQ(ui.ScreenPixel(330, 230), kBluePixel);
    if (c.leave) {
      ui.Screenshot("/tmp/media-avct.png");
      ui.MoveTo(POINT{500, 230});
    } else {
      ::SetCapture(wnd.GetSafeHwnd());
      ui.PumpUntilIdle();
    }
    EXPECT_FALSE(popup.IsWindowVisible());
    EXPECT_FALSE(popup.Picture()->IsPlaying());
    if (c.leave) {
      EXPECT_EQ(::GetCapture(), nullptr);
    }
    ::ReleaseCapture();
  }
}

}  // namespace
