/*
 * Builds skin images from GDI raster operations. DrawTransparentStretch is the base: it masks out
 * one colour and combines the rest with the destination. DrawSkinStretch fills the centre with
 * plain copies and lays the edges over it in unscaled transparent pieces. DrawBitmapToRect copies
 * directly when the sizes agree and otherwise has DrawSkinStretch compose the result off screen
 * first.
 */
#include "looks/DrawRoutines.h"

#include <algorithm>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

bool DrawTransparentStretch(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, int scx, int scy,
                            COLORREF key) {
  if (cx <= 0 || cy <= 0 || scx <= 0 || scy <= 0) return false;
  // 1. A colour copy of the source rectangle.
  OwnedBitmap copy(CreateCompatibleBitmap(dst, scx, scy));
  // 2. A monochrome mask: key colour 1, everything else 0.
  OwnedBitmap mask(CreateBitmap(scx, scy, 1, 1, nullptr));
  OwnedBitmap stretchedCopy(CreateCompatibleBitmap(dst, cx, cy));
  OwnedBitmap stretchedMask(CreateBitmap(cx, cy, 1, 1, nullptr));
  // Everything is created and tested before the destination is touched, so a failure leaves it
  // unchanged.
  if (!copy.Get() || !mask.Get() || !stretchedCopy.Get() || !stretchedMask.Get()) return false;
  // The memory DCs are declared after the bitmaps and therefore destroyed first, which deselects
  // each bitmap before it is deleted.
  MemoryDC copyDC(dst, copy.Get()), maskDC(dst, mask.Get());
  MemoryDC stretchedCopyDC(dst, stretchedCopy.Get()), stretchedMaskDC(dst, stretchedMask.Get());
  if (!copyDC.Ok() || !maskDC.Ok() || !stretchedCopyDC.Ok() || !stretchedMaskDC.Ok()) return false;

  BitBlt(copyDC.Get(), 0, 0, scx, scy, src, sx, sy, SRCCOPY);
  // When a colour bitmap is copied to a monochrome one, GDI turns pixels equal to the source DC's
  // background colour into 1 and all others into 0. The key must therefore be set before the next
  // copy.
  SetBkColor(copyDC.Get(), key);
  BitBlt(maskDC.Get(), 0, 0, scx, scy, copyDC.Get(), 0, 0, SRCCOPY);
  // 3. The key-colour pixels of the copy become black.
  SetBkColor(copyDC.Get(), kBlack);
  // Going back to colour, 1 bits take the background colour and 0 bits the text colour. Key pixels
  // are ANDed with black and vanish; the others are ANDed with white and stay.
  SetTextColor(copyDC.Get(), kWhite);
  BitBlt(copyDC.Get(), 0, 0, scx, scy, maskDC.Get(), 0, 0, SRCAND);
  // 4. Both stretched to the destination size.
  SetStretchBltMode(stretchedMaskDC.Get(), COLORONCOLOR);
  // This mode drops or repeats whole pixels instead of blending them, so no mixed colours arise
  // and mask and copy stay aligned.
  SetStretchBltMode(stretchedCopyDC.Get(), COLORONCOLOR);
  StretchBlt(stretchedMaskDC.Get(), 0, 0, cx, cy, maskDC.Get(), 0, 0, scx, scy, SRCCOPY);
  StretchBlt(stretchedCopyDC.Get(), 0, 0, cx, cy, copyDC.Get(), 0, 0, scx, scy, SRCCOPY);
  // 5. The opaque area of the destination becomes black, then the colour copy is added.
  COLORREF oldText = SetTextColor(dst, kBlack);
  COLORREF oldBack = SetBkColor(dst, kWhite);
  // An opaque red pixel: the destination AND black is 0, then OR red gives red. A key pixel: the
  // destination AND white is unchanged, and OR black leaves it so.
  BitBlt(dst, x, y, cx, cy, stretchedMaskDC.Get(), 0, 0, SRCAND);
  SetTextColor(dst, oldText);
  SetBkColor(dst, oldBack);
  BitBlt(dst, x, y, cx, cy, stretchedCopyDC.Get(), 0, 0, SRCPAINT);
  return true;
}

bool DrawBitmapToRect(HDC dst, const RECT& d, HBITMAP bitmap, const RECT& s, const RECT* border) {
  if (!dst || !bitmap) return false;
  const int dw = d.right - d.left, dh = d.bottom - d.top;
  // The equal-size path is an opaque copy: black is drawn like any other colour and the border is
  // not used.
  if (dw == s.right - s.left && dh == s.bottom - s.top) {
    MemoryDC mem(dst, bitmap);
    if (!mem.Ok()) return false;
    SIZE size = GetBitmapSize(bitmap);
    BitBlt(dst, d.left, d.top, size.cx, size.cy, mem.Get(), s.left, s.top, SRCCOPY);
    return true;
  }
  // Composing off screen lets the destination change in one copy instead of piece by piece. The
  // canvas starts at 0, 0, so the rectangle is shifted to match.
  OwnedBitmap canvas(CreateCompatibleBitmap(dst, dw, dh));
  if (!canvas.Get()) return false;
  MemoryDC mem(dst, canvas.Get());
  if (!mem.Ok()) return false;
  DrawSkinStretch(mem.Get(), RECT{0, 0, dw, dh}, bitmap, &s, border, true);
  BitBlt(dst, d.left, d.top, dw, dh, mem.Get(), 0, 0, SRCCOPY);
  return true;
}

bool DrawSkinStretch(HDC dst, const RECT& D, HBITMAP bitmap, const RECT* srcRect, const RECT* border,
                     bool fillCentre) {
  if (!dst || !bitmap) return false;
  SIZE bmp = GetBitmapSize(bitmap);
  MemoryDC src(dst, bitmap);
  if (!src.Ok()) return false;
  const RECT S = srcRect ? *srcRect : RECT{0, 0, bmp.cx, bmp.cy};
  const int W = S.right - S.left, H = S.bottom - S.top;

  // Widths of the four edges, measured inward. A source from 0 to 30 with a border from 10 to 20
  // gives L = R = 10. Without a border, a width of 31 gives 15 on each side and leaves one column
  // for the centre.
  int L, T, R, Bt;
  if (border) {
    L = border->left - S.left;
    T = border->top - S.top;
    R = S.right - border->right;
    Bt = S.bottom - border->bottom;
  } else {
    L = R = W / 2;
    T = Bt = H / 2;
  }
  L = std::min<int>(L, bmp.cx);
  R = std::min<int>(R, bmp.cx);
  T = std::min<int>(T, bmp.cy);
  Bt = std::min<int>(Bt, bmp.cy);

  // Source and destination sizes are equal, so edge pieces are repeated but never scaled.
  auto piece = [&](int x, int y, int cx, int cy, int sx, int sy) {
    DrawTransparentStretch(dst, x, y, cx, cy, src.Get(), sx, sy, cx, cy, kBlack);
  };

  // 3. The centre: 4 x 4 blocks, each from the same fraction of the source's inner area.
  const int innerLeft = D.left + L, innerRight = D.right - R, innerTop = D.top + T,
            innerBottom = D.bottom - Bt;
  if (fillCentre && innerLeft < innerRight && innerTop < innerBottom) {
    const int innerW = innerRight - innerLeft, innerH = innerBottom - innerTop;
    const int srcLeft = S.left + L, srcTop = S.top + T;
    const int srcW = (S.right - R) - srcLeft, srcH = (S.bottom - Bt) - srcTop;
    for (int j = 0; j < innerH; j += 4)
      for (int i = 0; i < innerW; i += 4) {
        // With 50 source pixels for 200 inner ones, the block at i = 100 reads from offset 25. The
        // product is formed in 64 bits so that it cannot overflow.
        int sx = srcLeft + static_cast<int>(static_cast<long long>(i) * srcW / innerW);
        int sy = srcTop + static_cast<int>(static_cast<long long>(j) * srcH / innerH);
        // The last block is cut at the inner edge: an inner width of 10 gives blocks of 4, 4 and
        // 2.
        BitBlt(dst, innerLeft + i, innerTop + j, std::min(4, innerW - i), std::min(4, innerH - j), src.Get(),
               sx, sy, SRCCOPY);
      }
  }

  // 4. Top and bottom edges: left piece, tiles, right piece. A source without width has no tiles.
  if (T > 0 || Bt > 0) {
    // A width of 30 gives m = 15, third = 10, tile = 10 and rightW = 5: left piece from 0, tiles
    // from 15, right piece from 25.
    const int m = W / 2, third = W / 3, tile = W - m - W / 6, rightW = W - m - third;
    const int end = D.right - rightW;
    if (T > 0) {
      piece(D.left, D.top, m, T, S.left, S.top);
      // A tile of 0 would never advance x, and the loop would not end.
      if (tile > 0)
        for (int x = D.left + m; x < end; x += tile) piece(x, D.top, tile, T, S.left + m, S.top);
      piece(end, D.top, rightW, T, S.left + m + third, S.top);
    }
    if (Bt > 0) {
      const int y = D.bottom - Bt, sy = S.bottom - Bt;
      piece(D.left, y, m, Bt, S.left, sy);
      // The last tile is pulled back to finish at the right piece: with D.left = 0, tile = 10 and
      // end = 93, the one due at 85 is drawn at 83.
      if (tile > 0)
        for (int x = D.left + m; x < end; x += tile)
          piece(std::min(x, end - tile), y, tile, Bt, S.right - m, sy);
      piece(end, y, rightW, Bt, S.left + m + third, sy);
    }
  }

  // 5. Left and right edges: upper piece, pieces between, lower piece.
  if (L > 0 || R > 0) {
    // The step is at least 1, so the loop below also ends for sources under 6 pixels high.
    const int half = H / 2, step = std::max(H / 6, 1);
    auto edge = [&](int x, int cx, int sx) {
      if (cx <= 0) return;
      piece(x, D.top, cx, half, sx, S.top);
      // A source 30 high gives half = 15 and step = 5. In a destination from 0 to 42, pieces start
      // at 15, 20 and then 22, the last moved up to meet the lower piece at 27.
      for (int y = D.top + half; y < D.bottom - half; y += step)
        piece(x, std::min(y, D.bottom - half - step), cx, step, sx, S.top + half);
      piece(x, D.bottom - half, cx, half, sx, S.bottom - half);
    };
    edge(D.left, L, S.left);
    edge(D.right - R, R, S.right - R);
  }
  return true;
}
