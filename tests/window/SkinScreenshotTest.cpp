// The generated skins as the live board paints them: the background's part under the board, the
// stones of the skin at natural size around their points, and the last-move frame stretched over
// the newest stone. The pictures are written beside the skins for a look.
#include <gtest/gtest.h>

#include <string>

#include "looks/DrawRoutines.h"
#include "looks/ImageHolder.h"
#include "looks/SkinManager.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/SurfaceDC.h"

namespace {

// The parameter is the screen width that the skin manager takes to choose its skin.
class SkinScreenshot : public ::testing::TestWithParam<int> {
 protected:
  // GDI+ must be running before a picture is loaded. The image holders are locals of the test
  // body, so they are gone before TearDown shuts it down.
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }
  ULONG_PTR m_token = 0;
};

TEST_P(SkinScreenshot, BoardWithStones) {
  CSkinManager skin;
  skin.LoadFrom(CString(TAVELO_SKIN_ROOT "/"), GetParam());
  ASSERT_NE(skin.m_hbmFrameBack, nullptr);
  const RECT& board = skin.m_rcChessBoardRect;
  const int w = board.right - board.left, h = board.bottom - board.top;
  const POINT origin = skin.m_ptChessOffset;
  const SIZE cell = skin.m_szPieceIntervalSize, piece = skin.m_szPieceSize;

  ImageHolder black, white, frame;
  ASSERT_TRUE(black.LoadFromFile(skin.m_strBlackPieceFile));
  ASSERT_TRUE(white.LoadFromFile(skin.m_strWhitePieceFile));
  ASSERT_TRUE(frame.LoadFromFile(skin.m_strPieceBorderFile));

  HBITMAP canvas = CreateBitmapFromSurface(Surface(w, h));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, canvas);
  // The board's part of the window background lands at 0, 0, so the coordinates below are relative
  // to the board and not to the window.
  ASSERT_TRUE(DrawBitmapToRect(dc, RECT{0, 0, w, h}, skin.m_hbmFrameBack, board, nullptr));

  struct Stone {
    int x, y, colour;
  };
  // Column, row and colour, counted from 0, where colour 0 is black and anything else is drawn
  // white. The last entry is the newest stone.
  const Stone stones[] = {{3, 3, 0}, {15, 15, 1}, {15, 3, 0},  {3, 15, 1}, {2, 5, 0},   {16, 13, 1},
                          {9, 9, 0}, {10, 9, 1},  {10, 10, 0}, {11, 9, 1}, {11, 10, 0}, {9, 10, 1}};
  // With an offset of 20 and cells of 30, point 3, 3 lies at 20 + 3 * 30 = 110 in both directions.
  auto centre = [&](int x, int y) { return POINT{origin.x + x * cell.cx, origin.y + y * cell.cy}; };
  for (const Stone& s : stones) {
    POINT p = centre(s.x, s.y);
    (s.colour == 0 ? black : white).DrawAt(dc, p.x - piece.cx / 2, p.y - piece.cy / 2);
  }
  // This must stay the point of the last stone in the list, since the frame is drawn around it.
  POINT last = centre(9, 10);
  frame.DrawStretched(dc,
                      RECT{last.x - piece.cx / 2, last.y - piece.cy / 2, last.x - piece.cx / 2 + piece.cx,
                           last.y - piece.cy / 2 + piece.cy},
                      RECT{0, 0, frame.GetSize().cx, frame.GetSize().cy});

  const Surface* pixels = GetBitmapSurface(canvas);
  auto luma = [&](POINT p) {
    std::uint32_t v = pixels->Row(p.y)[p.x];
    return static_cast<int>(((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF)) / 3;
  };
  EXPECT_LT(luma(centre(3, 3)), 60) << "a black stone";
  EXPECT_GT(luma(centre(15, 15)), 200) << "a white stone";
  // No stone in the list stands on 6, 6, so the background must show through; a stone added there
  // would break both checks.
  POINT empty = centre(6, 6);
  EXPECT_LT(luma(empty), 80) << "an empty point shows the grid's crossing";
  EXPECT_GT(luma(POINT{empty.x + cell.cx / 2, empty.y + cell.cy / 2}), 130) << "wood between the lines";

  std::string out = std::string(TAVELO_SKIN_ROOT) + "/skin/board" + std::to_string(GetParam()) + ".png";
  // Saved before the canvas is deleted, because the pixels belong to it.
  EXPECT_TRUE(SaveSurfacePng(*pixels, out));
  // The canvas is taken out of the device context first, since GDI does not delete a bitmap that
  // is still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(canvas);
}

INSTANTIATE_TEST_SUITE_P(BothSkins, SkinScreenshot, ::testing::Values(1024, 800));

}  // namespace
