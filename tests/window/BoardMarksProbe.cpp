/*
 * Draws the marks over a plain white fill in a memory bitmap and counts the pixels that are no
 * longer white.
 */
#include "tests/window/BoardMarksProbe.h"

#include "platform/mfc/Dc.h"
#include "platform/mfc/GdiObjects.h"
#include "window/BaseBoard.h"

namespace boardtest {

int CountMarkPixels(CBaseBoard& board, int x, int y, int half) {
  const CSize size = board.GetBoardSize();
  CClientDC screen(&board);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, size.cx, size.cy);
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
  board.DrawMarks(&dc);
  // Both ends are inclusive: half 2 around x 10 scans columns 8 to 12.
  const int left = half < 0 ? 0 : x - half, right = half < 0 ? size.cx - 1 : x + half;
  const int top = half < 0 ? 0 : y - half, bottom = half < 0 ? size.cy - 1 : y + half;
  int changed = 0;
  for (int py = top; py <= bottom; ++py)
    for (int px = left; px <= right; ++px) changed += dc.GetPixel(px, py) != RGB(255, 255, 255);
  // The bitmap is destroyed before the dc, so it must be deselected first.
  dc.SelectObject(old);
  return changed;
}

}  // namespace boardtest
