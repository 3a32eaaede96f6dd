// The objects behind the GDI handles, the handle table and the DC state. Only platform/gdi uses this.
#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace gdi {

enum class Kind { Bitmap, Pen, Brush, Font, Region, Icon, Dc };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
};

struct BitmapObj : Object {
  BitmapObj() : Object(Kind::Bitmap) {}
  Surface surface;
  bool mono = false;
};

struct PenObj : Object {
  PenObj() : Object(Kind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct BrushObj : Object {
  BrushObj() : Object(Kind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  std::shared_ptr<BitmapObj> pattern;  // a private copy for BS_PATTERN
};

struct FontObj : Object {
  FontObj() : Object(Kind::Font) {}
  LOGFONT lf;
};

struct RegionObj : Object {
  RegionObj() : Object(Kind::Region) {}
  Region region;
};

struct IconObj : Object {
  IconObj() : Object(Kind::Icon) {}
  Surface color;  // opaque colour pixels
  Surface mask;   // white where the background shows through
  bool hasMask = false;
  int hotX = 0, hotY = 0;
};

struct DcState {
  std::shared_ptr<BitmapObj> bitmap;  // memory DCs only
  HGDIOBJ hBitmap = nullptr;
  std::shared_ptr<PenObj> pen;
  HGDIOBJ hPen = nullptr;
  std::shared_ptr<BrushObj> brush;
  HGDIOBJ hBrush = nullptr;
  std::shared_ptr<FontObj> font;
  HGDIOBJ hFont = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int stretchMode = BLACKONWHITE;
  POINT viewportOrg{};
  POINT brushOrg{};
  POINT pos{};
  std::optional<Region> selectClip;  // device coordinates; none = no clip region selected
};

struct DcObj : Object {
  DcObj() : Object(Kind::Dc) {}
  bool memory = false;
  Surface* surface = nullptr;      // surface DCs
  POINT origin{};                  // device origin in the surface
  std::optional<Region> baseClip;  // surface coordinates
  DcState state;
  std::vector<DcState> saved;
  // Effective clip in surface coordinates, rebuilt when needed.
  bool clipDirty = true;
  Region clip;
};

// The handle table.
HGDIOBJ Insert(std::shared_ptr<Object> obj);
std::shared_ptr<Object> Lookup(HGDIOBJ h);
bool Remove(HGDIOBJ h);
bool IsStock(HGDIOBJ h);

template <class T>
std::shared_ptr<T> LookupAs(HGDIOBJ h, Kind k) {
  auto o = Lookup(h);
  if (!o || o->kind != k) return nullptr;
  return std::static_pointer_cast<T>(o);
}
inline std::shared_ptr<DcObj> GetDc(HDC h) { return LookupAs<DcObj>(h, Kind::Dc); }
inline std::shared_ptr<BitmapObj> GetBitmap(HGDIOBJ h) { return LookupAs<BitmapObj>(h, Kind::Bitmap); }
inline std::shared_ptr<BrushObj> GetBrush(HGDIOBJ h) { return LookupAs<BrushObj>(h, Kind::Brush); }
inline std::shared_ptr<PenObj> GetPen(HGDIOBJ h) { return LookupAs<PenObj>(h, Kind::Pen); }
inline std::shared_ptr<FontObj> GetFont(HGDIOBJ h) { return LookupAs<FontObj>(h, Kind::Font); }
inline std::shared_ptr<RegionObj> GetRegion(HGDIOBJ h) { return LookupAs<RegionObj>(h, Kind::Region); }
inline std::shared_ptr<IconObj> GetIcon(HGDIOBJ h) { return LookupAs<IconObj>(h, Kind::Icon); }

// The 1 x 1 monochrome bitmap that a new memory DC holds.
HGDIOBJ DefaultDcBitmap();

// The surface a DC draws into, or null (a memory DC always has one).
Surface* Target(DcObj& dc);
bool IsMono(DcObj& dc);
// Logical to surface coordinates.
// Coordinates are kept within 28 bits (Win32 keeps 27), so no arithmetic on them can overflow.
constexpr int kCoordLimit = 1 << 28;
inline int ClampCoord(long long v) {
  return static_cast<int>(v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : v);
}
inline int ToSurfaceX(const DcObj& dc, int x) {
  return ClampCoord(static_cast<long long>(x) + dc.origin.x + dc.state.viewportOrg.x);
}
inline int ToSurfaceY(const DcObj& dc, int y) {
  return ClampCoord(static_cast<long long>(y) + dc.origin.y + dc.state.viewportOrg.y);
}
// The effective clip in surface coordinates (surface bounds, base clip and selected clip).
const Region& Clip(DcObj& dc);
void InvalidateClip(DcObj& dc);

// Calls fn(RECT) for each part of `rc` (surface coordinates) that lies inside the clip.
template <class Fn>
void ForEachClipped(DcObj& dc, const RECT& rc, Fn&& fn) {
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  const Surface* s = Target(dc);
  if (!s) return;
  // The surface bounds again: a window's surface may have shrunk since the clip was built.
  const RECT b{std::max(rc.left, 0), std::max(rc.top, 0), std::min(rc.right, s->width),
               std::min(rc.bottom, s->height)};
  for (const RECT& c : Clip(dc).Rects()) {
    if (c.top >= b.bottom) break;
    RECT r{std::max(c.left, b.left), std::max(c.top, b.top), std::min(c.right, b.right),
           std::min(c.bottom, b.bottom)};
    if (r.right > r.left && r.bottom > r.top) fn(r);
  }
}

// Colours.
inline std::uint32_t ToPixel(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF ToColorRef(std::uint32_t p) {
  return RGB(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
             static_cast<int>(p & 0xFF));
}
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;
// The colour a monochrome target shows for `c`.
inline std::uint32_t ToMonoPixel(COLORREF c) {
  const int lum = GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11;
  return lum >= 12800 ? kWhite : kBlack;
}
// The pixel `c` becomes on the target of `dc`.
inline std::uint32_t DcPixel(DcObj& dc, COLORREF c) { return IsMono(dc) ? ToMonoPixel(c) : ToPixel(c); }
// The pixel a brush puts at surface point (x, y) of `dc`, taking the brush origin into account.
std::uint32_t BrushPixel(DcObj& dc, const BrushObj& brush, int x, int y);
// Fills a surface rectangle (already clipped) with a brush.
void FillWithBrush(DcObj& dc, const BrushObj& brush, const RECT& r);
// Fills one span of a row, clipped.
void FillSpan(DcObj& dc, int y, int x0, int x1, std::uint32_t pixel);

// Reads a whole file (CP936 or UTF-8 path given as bytes on disk), at most `limit` bytes.
bool ReadFileBytes(const std::string& diskPath, std::vector<unsigned char>& out, size_t limit);

}  // namespace gdi
