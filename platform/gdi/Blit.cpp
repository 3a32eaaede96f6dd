// BitBlt, StretchBlt, PatBlt and TransparentBlt with ternary raster operations.
#include <algorithm>
#include <vector>

#include "platform/gdi/GdiInternal.h"

using namespace gdi;

namespace {

// Evaluates a ternary raster operation bit by bit: index bit 2 is the pattern, 1 the source, 0 the
// destination, as in the Win32 operation codes.
inline std::uint32_t Rop3(std::uint8_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  // The common codes are answered at once; each case gives what the loop below would give. For
  // 0x88, bits 3 and 7 are set, the two indexes where source and destination are both 1, hence s &
  // d.
  switch (rop) {
    case 0xCC:
      return s;
    case 0x88:
      return s & d;
    case 0xEE:
      return s | d;
    case 0x66:
      return s ^ d;
    case 0xF0:
      return p;
    case 0x00:
      return 0;
    case 0xFF:
      return 0xFFFFFFFFu;
    case 0xAA:
      return d;
    case 0x55:
      return ~d;
    case 0x33:
      return ~s;
    default:
      break;
  }
  // Each set bit i of the code adds the positions where p, s and d equal the three bits of i. For
  // 0x5A, bits 1, 3, 4 and 6 are set: the first two give ~p & d, the others p & ~d, together p ^
  // d.
  std::uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(rop & (1 << i))) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}

// Compares the half of the table where the source bit is 0 with the half where it is 1; if they
// match, the source cannot change the result. 0xF0 gives 0x30 on both sides, so false; 0xCC gives
// 0x33 against 0, so true.
inline bool UsesSource(std::uint8_t rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }
// The same test for the pattern: the high four bits are the results for pattern 1, the low four
// for pattern 0.
inline bool UsesPattern(std::uint8_t rop) { return ((rop >> 4) & 0x0F) != (rop & 0x0F); }

// Source pixels converted to the destination's kind (monochrome or colour).
struct SourceView {
  const Surface* s = nullptr;
  bool mono = false;
  std::uint32_t bk = 0;  // the source DC's background colour, as a pixel
};

// Carries a pixel between monochrome and colour. Monochrome to colour: white becomes the
// destination's background colour, everything else its text colour. Colour to monochrome: pixels
// equal to the source's background become white, the rest black. The top byte is ignored in
// comparisons.
struct Converter {
  bool srcMono, dstMono;
  std::uint32_t srcBk, dstText, dstBk;
  std::uint32_t operator()(std::uint32_t v) const {
    if (srcMono == dstMono) return v;
    if (srcMono) return (v & 0xFFFFFF) == 0xFFFFFF ? dstBk : dstText;
    return (v & 0xFFFFFF) == (srcBk & 0xFFFFFF) ? kWhite : kBlack;
  }
};

// Maps destination offsets [first, first + map.size()) of a stretch of `srcLen` into `dstLen` (either
// may be negative: a mirror) to source offsets. Only the visible part is mapped, so a huge
// destination costs nothing.
void BuildMap(int dstLen, int srcLen, int first, int count, std::vector<int>& map) {
  // Widened before the sign is dropped, as the lowest int has no positive counterpart. dstLen must
  // not be 0, because dn divides below.
  const long long dn = dstLen < 0 ? -static_cast<long long>(dstLen) : dstLen;
  const long long sn = srcLen < 0 ? -static_cast<long long>(srcLen) : srcLen;
  const bool mirror = (dstLen < 0) != (srcLen < 0);
  map.resize(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    // Stretching 2 pixels to 4 maps offsets 0 to 3 to 0, 0, 1, 1; mirrored, to 1, 1, 0, 0.
    long long k = ((first + i) * sn) / dn;
    if (mirror) k = sn - 1 - k;
    map[static_cast<size_t>(i)] = static_cast<int>(k);
  }
}

// Averages the source box that destination offset i covers, for HALFTONE.
void BoxRange(int i, int dn, int sn, int& a, int& b) {
  // The box is [a, b): a is rounded down and b up, so boxes may share an edge pixel. Shrinking 5
  // to 2 gives [0, 3) and [2, 5).
  a = static_cast<int>((static_cast<long long>(i) * sn) / dn);
  b = static_cast<int>((static_cast<long long>(i + 1) * sn + dn - 1) / dn);
  if (b <= a) b = a + 1;
}

// Extents may be negative, which mirrors. The key is looked at only when transparent is set.
struct BlitArgs {
  int x, y, cx, cy;      // destination, logical
  int sx, sy, scx, scy;  // source, logical
  DWORD rop;
  bool transparent = false;
  std::uint32_t key = 0;
};

// Returns FALSE when a needed DC or its surface is not there; a blit that has nothing to draw is a
// success.
BOOL DoBlit(HDC hdst, HDC hsrc, const BlitArgs& a) {
  auto dst = GetDc(hdst);
  if (!dst) return FALSE;
  // The operation code sits in bits 16 to 23: SRCCOPY, 0x00CC0020, gives 0xCC.
  const auto rop = static_cast<std::uint8_t>((a.rop >> 16) & 0xFF);
  // hsrc is looked up only if the result depends on it, which lets PatBlt pass null. A transparent
  // blit has to read the source for the key test.
  const bool needSrc = a.transparent || UsesSource(rop);
  std::shared_ptr<DcObj> src;
  const Surface* ss = nullptr;
  if (needSrc) {
    src = GetDc(hsrc);
    if (!src) return FALSE;
    ss = Target(*src);
    if (!ss) return FALSE;
  }
  Surface* ds = Target(*dst);
  if (!ds) return FALSE;
  // Returning here also keeps zero extents away from the divisions in BuildMap.
  if (a.cx == 0 || a.cy == 0) return TRUE;
  if (needSrc && (a.scx == 0 || a.scy == 0)) return TRUE;

  // Destination rectangle in surface coordinates, normalised.
  int dx0 = ToSurfaceX(*dst, a.x), dy0 = ToSurfaceY(*dst, a.y);
  int dcx = ClampCoord(a.cx), dcy = ClampCoord(a.cy);
  // Without a source the destination's extents stand in, so sameSize holds and no maps are built.
  int scx = ClampCoord(needSrc ? a.scx : a.cx), scy = ClampCoord(needSrc ? a.scy : a.cy);
  // A negative extent reaches left or up from the origin: x 10 with cx -4 covers columns 6 to 9.
  // dcx keeps its sign, which BuildMap needs to tell a mirror.
  if (dcx < 0) {
    dx0 += dcx;
  }
  if (dcy < 0) {
    dy0 += dcy;
  }
  const int dw = dcx < 0 ? -dcx : dcx, dh = dcy < 0 ? -dcy : dcy;
  int sx0 = 0, sy0 = 0;
  if (needSrc) {
    sx0 = ToSurfaceX(*src, a.sx);
    sy0 = ToSurfaceY(*src, a.sy);
    if (scx < 0) sx0 += scx;
    if (scy < 0) sy0 += scy;
  }
  const int sw = scx < 0 ? -scx : scx, sh = scy < 0 ? -scy : scy;
  // Two negative extents cancel each other, so only a difference in sign forces the mapped path.
  const bool sameSize = dw == sw && dh == sh && (dcx < 0) == (scx < 0) && (dcy < 0) == (scy < 0);

  // The part of the destination that can show: inside the surface and the clip.
  const RECT clipBox = Clip(*dst).Bounds();
  const int vx0 = std::max({dx0, 0, static_cast<int>(clipBox.left)});
  const int vy0 = std::max({dy0, 0, static_cast<int>(clipBox.top)});
  // Summed in 64 bits, as origin plus width may not fit an int.
  const int vx1 =
      static_cast<int>(std::min({static_cast<long long>(dx0) + dw, static_cast<long long>(ds->width),
                                 static_cast<long long>(clipBox.right)}));
  const int vy1 =
      static_cast<int>(std::min({static_cast<long long>(dy0) + dh, static_cast<long long>(ds->height),
                                 static_cast<long long>(clipBox.bottom)}));
  if (vx1 <= vx0 || vy1 <= vy0) return TRUE;
  std::vector<int> xmap, ymap;
  if (!sameSize) {
    // The maps start at vx0 and vy0, not at dx0 and dy0, so later lookups must subtract the
    // visible origin.
    BuildMap(dcx, scx, vx0 - dx0, vx1 - vx0, xmap);
    BuildMap(dcy, scy, vy0 - dy0, vy1 - vy0, ymap);
  }

  const bool dstMono = IsMono(*dst);
  Converter conv{src ? IsMono(*src) : false, dstMono, src ? ToPixel(src->state.bkColor) : 0,
                 ToPixel(dst->state.textColor), ToPixel(dst->state.bkColor)};
  const BrushObj* brush = UsesPattern(rop) ? dst->state.brush.get() : nullptr;
  const bool nullBrush = brush && brush->style == BS_NULL;
  // One pixel value serves the whole blit here; a pattern brush is asked again for each x and y.
  const std::uint32_t solidP =
      brush && !nullBrush && brush->style != BS_PATTERN ? BrushPixel(*dst, *brush, 0, 0) : 0;
  // Averaging only makes sense for colour channels and a straight copy; other stretches take a
  // single source pixel.
  const bool halftone = !sameSize && dst->state.stretchMode == HALFTONE && !conv.srcMono && !dstMono &&
                        rop == 0xCC && !a.transparent;
  const bool rawCopy = rop == 0xCC && !a.transparent && !conv.srcMono && !dstMono;

  if (rawCopy && !sameSize && !halftone) {
    // A plain stretch: each visible column's source column (-1 outside the source) is found once,
    // and a destination row that repeats the row above is copied from it.
    std::vector<int> cols(xmap.size());
    for (size_t i = 0; i < xmap.size(); ++i) {
      const int c = sx0 + xmap[i];
      cols[i] = c >= 0 && c < ss->width ? c : -1;
    }
    ForEachClipped(*dst, RECT{vx0, vy0, vx1, vy1}, [&](const RECT& r) {
      // A clipped rectangle may begin right of vx0, so its columns start further into the table.
      const int* col = cols.data() + (r.left - vx0);
      const int n = r.right - r.left;
      // A row with columns outside the source keeps destination pixels, so it cannot be copied.
      const bool copyable = std::find(col, col + n, -1) == col + n;
      // Reset for each rectangle, so the row above is copied only when this same rectangle has
      // just filled it. At double height, rows 0 and 1 both map to source row 0 and the second is
      // copied.
      int last = -1;
      for (int y = r.top; y < r.bottom; ++y) {
        const int syy = sy0 + ymap[static_cast<size_t>(y - vy0)];
        if (syy < 0 || syy >= ss->height) continue;
        std::uint32_t* drow = ds->Row(y) + r.left;
        if (copyable && syy == last) {
          std::copy(ds->Row(y - 1) + r.left, ds->Row(y - 1) + r.right, drow);
          continue;
        }
        last = syy;
        const std::uint32_t* srow = ss->Row(syy);
        for (int i = 0; i < n; ++i)
          if (col[i] >= 0) drow[i] = srow[col[i]];
      }
    });
    return TRUE;
  }

  ForEachClipped(*dst, RECT{vx0, vy0, vx1, vy1}, [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) {
      const int oy = y - dy0;
      int syy = 0;
      if (needSrc) {
        syy = sy0 + (sameSize ? oy : ymap[static_cast<size_t>(y - vy0)]);
        if (syy < 0 || syy >= ss->height) continue;  // outside the source: the destination stays
      }
      std::uint32_t* drow = ds->Row(y);
      const std::uint32_t* srow = needSrc ? ss->Row(syy) : nullptr;
      if (rawCopy && sameSize) {
        int x0 = r.left, x1 = r.right;
        // off turns a destination column into a source column. With sx0 -3 and dx0 5 it is -8, so
        // x0 moves from 5 to 8 and the first three columns keep their pixels.
        const int off = sx0 - dx0;
        if (x0 + off < 0) x0 = -off;
        if (x1 + off > ss->width) x1 = ss->width - off;
        if (x1 > x0) std::copy(srow + x0 + off, srow + x1 + off, drow + x0);
        continue;
      }
      for (int x = r.left; x < r.right; ++x) {
        const int ox = x - dx0;
        std::uint32_t s = 0;
        if (needSrc) {
          const int sxx = sx0 + (sameSize ? ox : xmap[static_cast<size_t>(x - vx0)]);
          if (sxx < 0 || sxx >= ss->width) continue;
          if (halftone) {
            int xa, xb, ya, yb;
            BoxRange(ox, dw, sw, xa, xb);
            BoxRange(oy, dh, sh, ya, yb);
            unsigned long long rs = 0, gs = 0, bs = 0, n = 0;
            for (int yy = sy0 + ya; yy < sy0 + yb; ++yy) {
              if (yy < 0 || yy >= ss->height) continue;
              for (int xx = sx0 + xa; xx < sx0 + xb; ++xx) {
                if (xx < 0 || xx >= ss->width) continue;
                const std::uint32_t v = ss->Row(yy)[xx];
                rs += (v >> 16) & 0xFF;
                gs += (v >> 8) & 0xFF;
                bs += v & 0xFF;
                ++n;
              }
            }
            // Pixels outside the source enter neither the sums nor n, so edges average only what
            // exists.
            if (n == 0) continue;
            drow[x] = 0xFF000000u | static_cast<std::uint32_t>((rs / n) << 16 | (gs / n) << 8 | (bs / n));
            continue;
          }
          const std::uint32_t raw = srow[sxx];
          // Tested on the raw source pixel, before any conversion, and without the top byte.
          if (a.transparent && (raw & 0xFFFFFF) == (a.key & 0xFFFFFF)) continue;
          if (rawCopy) {
            drow[x] = raw;
            continue;
          }
          s = conv(raw);
        }
        // An operation that needs a pattern draws nothing with a null brush.
        if (nullBrush) continue;
        const std::uint32_t p =
            brush ? (brush->style == BS_PATTERN ? BrushPixel(*dst, *brush, x, y) : solidP) : 0;
        // The operation also works on the top byte, which ~d would turn from 0xFF to 0, so it is
        // set again.
        std::uint32_t v = Rop3(rop, p, s, drow[x]) | 0xFF000000u;
        // A monochrome surface holds just two values; whatever is not pure white becomes black.
        if (dstMono) v = (v & 0xFFFFFF) == 0xFFFFFF ? kWhite : kBlack;
        drow[x] = v;
      }
    }
  });
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, DWORD rop) {
  // The source extents repeat the destination's, so this never stretches or mirrors.
  return DoBlit(dst, src, BlitArgs{x, y, cx, cy, sx, sy, cx, cy, rop});
}

BOOL StretchBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, int scx, int scy, DWORD rop) {
  return DoBlit(dst, src, BlitArgs{x, y, cx, cy, sx, sy, scx, scy, rop});
}

BOOL PatBlt(HDC dst, int x, int y, int cx, int cy, DWORD rop) {
  const auto code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
  // There is no source DC here: SRCCOPY is refused, while PATCOPY and DSTINVERT pass.
  if (UsesSource(code)) return FALSE;
  return DoBlit(dst, nullptr, BlitArgs{x, y, cx, cy, 0, 0, cx, cy, rop});
}

BOOL TransparentBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, int scx, int scy,
                    UINT transparent) {
  if (cx <= 0 || cy <= 0 || scx <= 0 || scy <= 0) return FALSE;  // Win32 takes no mirrors here
  BlitArgs a{x, y, cx, cy, sx, sy, scx, scy, SRCCOPY};
  a.transparent = true;
  // The key has to be in the surfaces' pixel form, as DoBlit compares it with raw pixels.
  a.key = ToPixel(transparent);
  return DoBlit(dst, src, a);
}
