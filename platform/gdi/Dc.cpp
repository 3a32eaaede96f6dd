// Device contexts: creation, state, save and restore, origins and clipping.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/SurfaceDC.h"

namespace gdi {

// Keeps the drawing state behind each device context handle and works out where drawing may land.
// A context draws either on a surface given by its creator or, for a memory context, on the bitmap
// selected into it. Three coordinate systems meet here: logical points plus the viewport origin
// give device points, and device points plus the context's origin give surface pixels. The
// effective clip is cached in surface pixels and rebuilt on demand, so code that changes the
// selected clip or the target must mark it dirty first.
Surface* Target(DcObj& dc) {
  if (dc.memory) return dc.state.bitmap ? &dc.state.bitmap->surface : nullptr;
  return dc.surface;
}

bool IsMono(DcObj& dc) { return dc.memory && dc.state.bitmap && dc.state.bitmap->mono; }

void InvalidateClip(DcObj& dc) { dc.clipDirty = true; }

// Returns a reference to the cached region, which a later rebuild overwrites.
const Region& Clip(DcObj& dc) {
  if (!dc.clipDirty) {
    // A surface DC's window may have been resized since; check the cached bounds cheaply.
    return dc.clip;
  }
  Surface* s = Target(dc);
  // Without a target the bounds are empty, so nothing can be drawn.
  Region r = Region::FromRect(RECT{0, 0, s ? s->width : 0, s ? s->height : 0});
  // The base clip is already in surface pixels and needs no shift, unlike the selected clip below.
  if (dc.baseClip) r = Region::Combine(r, *dc.baseClip, RGN_AND);
  if (dc.state.selectClip) {
    Region sel = *dc.state.selectClip;
    // Shifts a copy, leaving the stored clip in device coordinates. With origin 10,20 a clip of
    // 0,0-50,50 becomes 10,20-60,70.
    sel.Offset(dc.origin.x, dc.origin.y);
    r = Region::Combine(r, sel, RGN_AND);
  }
  dc.clip = std::move(r);
  dc.clipDirty = false;
  return dc.clip;
}

// Takes surface coordinates and returns the brush's colour at that pixel. Patterns are anchored to
// the context's origin plus the brush origin, so neighbouring fills line up.
std::uint32_t BrushPixel(DcObj& dc, const BrushObj& brush, int x, int y) {
  if (brush.style == BS_PATTERN && brush.pattern) {
    const Surface& p = brush.pattern->surface;
    int px = (x - dc.origin.x - dc.state.brushOrg.x) % p.width;
    int py = (y - dc.origin.y - dc.state.brushOrg.y) % p.height;
    // The remainder of a negative number is negative in C++: -7 % 8 is -7, and adding the width
    // gives column 1.
    if (px < 0) px += p.width;
    if (py < 0) py += p.height;
    std::uint32_t v = p.Row(py)[px] | 0xFF000000u;
    if (brush.pattern->mono && !IsMono(dc))  // monochrome patterns take the DC's colours
      v = v == kWhite ? ToPixel(dc.state.bkColor) : ToPixel(dc.state.textColor);
    return v;
  }
  return DcPixel(dc, brush.color);
}

// Does no clipping of its own: r must already lie inside the target, or the row writes go out of
// bounds.
void FillWithBrush(DcObj& dc, const BrushObj& brush, const RECT& r) {
  if (brush.style == BS_NULL) return;
  Surface* s = Target(dc);
  if (!s) return;
  if (brush.style == BS_PATTERN) {
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* row = s->Row(y);
      for (int x = r.left; x < r.right; ++x) row[x] = BrushPixel(dc, brush, x, y);
    }
    return;
  }
  // Without a pattern the colour is the same everywhere, so one lookup at any position will do.
  const std::uint32_t v = BrushPixel(dc, brush, 0, 0);
  for (int y = r.top; y < r.bottom; ++y) std::fill(s->Row(y) + r.left, s->Row(y) + r.right, v);
}

// Covers x0 up to but not including x1, and clips for itself, unlike FillWithBrush.
void FillSpan(DcObj& dc, int y, int x0, int x1, std::uint32_t pixel) {
  Surface* s = Target(dc);
  if (!s || x1 <= x0) return;
  ForEachClipped(dc, RECT{x0, y, x1, y + 1},
                 [&](const RECT& r) { std::fill(s->Row(r.top) + r.left, s->Row(r.top) + r.right, pixel); });
}

// Returns false on a failed open or read, or when the content exceeds limit. The vector may then
// hold part of the file, so callers must check the result first.
bool ReadFileBytes(const std::string& diskPath, std::vector<unsigned char>& out, size_t limit) {
  out.clear();
  const int fd = ::open(diskPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Read in one piece at the size the file has: a buffer grown as it fills would be copied and its
  // pages touched again at every step (images are megabytes).
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && S_ISREG(st.st_mode)) {
    if (static_cast<unsigned long long>(st.st_size) > limit)
      ok = false;
    else
      out.resize(static_cast<size_t>(st.st_size));
  }
  size_t have = 0;
  while (ok && have < out.size()) {
    const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
    // A signal interrupted the call before any data came, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    have += static_cast<size_t>(n);
  }
  // Cuts off the unread tail if the file shrank after its size was taken.
  out.resize(have);
  // Whatever follows (a file that grew, or one that is not a plain file), up to the limit.
  unsigned char buf[16384];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    // Checked before appending, so the vector does not grow past the limit here.
    if (out.size() + static_cast<size_t>(n) > limit) {
      ok = false;
      break;
    }
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return ok;
}

}  // namespace gdi

using namespace gdi;

namespace {

// Sets each object together with its handle from the same stock item, so the two agree.
void SelectDefaults(DcState& s) {
  s.pen = GetPen(GetStockObject(BLACK_PEN));
  s.hPen = GetStockObject(BLACK_PEN);
  s.brush = GetBrush(GetStockObject(WHITE_BRUSH));
  s.hBrush = GetStockObject(WHITE_BRUSH);
  s.font = GetFont(GetStockObject(SYSTEM_FONT));
  s.hFont = GetStockObject(SYSTEM_FONT);
}

}  // namespace

// Keeps the raw surface pointer, so the surface must outlive the context. A clip handle that names
// no region makes the creation fail.
HDC CreateSurfaceDC(Surface* surface, POINT origin, HRGN clip) {
  if (!surface) return nullptr;
  auto dc = std::make_shared<DcObj>();
  dc->surface = surface;
  dc->origin = origin;
  if (clip) {
    auto r = GetRegion(clip);
    if (!r) return nullptr;
    dc->baseClip = r->region;
  }
  SelectDefaults(dc->state);
  return static_cast<HDC>(Insert(dc));
}

// The argument is ignored. A new memory context starts with the default bitmap, so it has a target
// as soon as that lookup succeeds.
HDC CreateCompatibleDC(HDC) {
  auto dc = std::make_shared<DcObj>();
  dc->memory = true;
  SelectDefaults(dc->state);
  dc->state.hBitmap = DefaultDcBitmap();
  dc->state.bitmap = GetBitmap(dc->state.hBitmap);
  return static_cast<HDC>(Insert(dc));
}

BOOL DeleteDC(HDC hdc) {
  if (!GetDc(hdc)) return FALSE;
  return Remove(hdc) ? TRUE : FALSE;
}

Surface* GetDCSurface(HDC hdc) {
  auto dc = GetDc(hdc);
  return dc ? Target(*dc) : nullptr;
}

// Gives the surface position of logical 0,0. An invalid handle also yields 0,0, so the result
// cannot signal an error.
POINT GetDCOrigin(HDC hdc) {
  auto dc = GetDc(hdc);
  if (!dc) return POINT{};
  return POINT{dc->origin.x + dc->state.viewportOrg.x, dc->origin.y + dc->state.viewportOrg.y};
}

// The returned depth is the number RestoreDC accepts, counted from 1; 0 means failure.
int SaveDC(HDC hdc) {
  auto dc = GetDc(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  auto dc = GetDc(hdc);
  if (!dc) return FALSE;
  const int n = static_cast<int>(dc->saved.size());
  // With three saved states, -1 and 3 both give index 2, while 1 gives index 0. Zero becomes -1
  // and is refused.
  const int index = saved < 0 ? n + saved : saved - 1;  // -1 is the most recent
  if (index < 0 || index >= n) return FALSE;
  dc->state = dc->saved[static_cast<size_t>(index)];
  // Drops the restored state and those saved after it, so each can be restored only once.
  dc->saved.resize(static_cast<size_t>(index));
  // The restored state may carry another selected clip or bitmap, and both shape the cached
  // region.
  InvalidateClip(*dc);
  return TRUE;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  auto dc = GetDc(hdc);
  if (!dc) return CLR_INVALID;
  const COLORREF old = dc->state.textColor;
  // Keeps only the 24 colour bits, so a stored colour cannot equal CLR_INVALID, the error result.
  dc->state.textColor = color & 0xFFFFFF;
  return old;
}
COLORREF GetTextColor(HDC hdc) {
  auto dc = GetDc(hdc);
  return dc ? dc->state.textColor : CLR_INVALID;
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
  auto dc = GetDc(hdc);
  if (!dc) return CLR_INVALID;
  const COLORREF old = dc->state.bkColor;
  dc->state.bkColor = color & 0xFFFFFF;
  return old;
}
COLORREF GetBkColor(HDC hdc) {
  auto dc = GetDc(hdc);
  return dc ? dc->state.bkColor : CLR_INVALID;
}
int SetBkMode(HDC hdc, int mode) {
  auto dc = GetDc(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int old = dc->state.bkMode;
  dc->state.bkMode = mode;
  return old;
}
int GetBkMode(HDC hdc) {
  auto dc = GetDc(hdc);
  return dc ? dc->state.bkMode : 0;
}
int SetStretchBltMode(HDC hdc, int mode) {
  auto dc = GetDc(hdc);
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  const int old = dc->state.stretchMode;
  dc->state.stretchMode = mode;
  return old;
}
int GetStretchBltMode(HDC hdc) {
  auto dc = GetDc(hdc);
  return dc ? dc->state.stretchMode : 0;
}

// The cached clip stays valid, because clips are stored in device coordinates with the viewport
// already added.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  auto dc = GetDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.viewportOrg;
  dc->state.viewportOrg = POINT{x, y};
  return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT out) {
  auto dc = GetDc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->state.viewportOrg;
  return TRUE;
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  auto dc = GetDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.viewportOrg;
  dc->state.viewportOrg.x += dx;
  dc->state.viewportOrg.y += dy;
  return TRUE;
}
// Existing pixels do not change; BrushPixel reads the new origin at the next patterned fill.
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  auto dc = GetDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.brushOrg;
  dc->state.brushOrg = POINT{x, y};
  return TRUE;
}

// An invalid handle gives sizes of 0, but the fixed answers such as 96 dots per inch still come
// back.
int GetDeviceCaps(HDC hdc, int index) {
  auto dc = GetDc(hdc);
  Surface* s = dc ? Target(*dc) : nullptr;
  switch (index) {
    case HORZRES:
      return s ? s->width : 0;
    case VERTRES:
      return s ? s->height : 0;
    case BITSPIXEL:
      return dc && IsMono(*dc) ? 1 : 32;
    case PLANES:
      return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    default:
      return 0;
  }
}

// Clipping.

namespace {

// The clip region in device coordinates as it stands (none = the whole surface).
Region CurrentDeviceClip(DcObj& dc) {
  // A selected clip is returned as it is, without the surface bounds; Clip applies those later.
  if (dc.state.selectClip) return *dc.state.selectClip;
  Surface* s = Target(dc);
  // The surface as seen from the context's origin: with origin 10,20 and a 100 by 80 surface it is
  // -10,-20 to 90,60.
  RECT all{-dc.origin.x, -dc.origin.y, (s ? s->width : 0) - dc.origin.x, (s ? s->height : 0) - dc.origin.y};
  if (dc.baseClip) {
    Region b = *dc.baseClip;
    b.Offset(-dc.origin.x, -dc.origin.y);
    return Region::Combine(b, Region::FromRect(all), RGN_AND);
  }
  return Region::FromRect(all);
}

// Rebuilds the clip if needed, so the kind describes the visible result and not just the selected
// region.
int ClipKind(DcObj& dc) { return Clip(dc).Kind(); }

}  // namespace

// The region is taken in device coordinates, so the viewport origin is not added. Bad handles and
// modes return before any state changes.
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
  auto dc = GetDc(hdc);
  if (!dc) return ERROR;
  if (!rgn) {
    if (mode != RGN_COPY) return ERROR;
    // A null region removes the selected clip; the surface bounds and the base clip still apply.
    dc->state.selectClip.reset();
  } else {
    auto r = GetRegion(rgn);
    if (!r) return ERROR;
    if (mode == RGN_COPY)
      dc->state.selectClip = r->region;
    else if (mode >= RGN_AND && mode <= RGN_DIFF)
      dc->state.selectClip = Region::Combine(CurrentDeviceClip(*dc), r->region, mode);
    else
      return ERROR;
  }
  // Must precede ClipKind, which would otherwise report on the old cached region.
  InvalidateClip(*dc);
  return ClipKind(*dc);
}

int SelectClipRgn(HDC hdc, HRGN rgn) { return ExtSelectClipRgn(hdc, rgn, RGN_COPY); }

namespace {

// Combines the clip with a rectangle in logical coordinates.
int CombineClipRect(HDC hdc, int left, int top, int right, int bottom, int mode) {
  auto dc = GetDc(hdc);
  if (!dc) return ERROR;
  // Turns the logical rectangle into device coordinates: with viewport 5,5 the rectangle 0,0-10,10
  // becomes 5,5-15,15.
  const POINT v = dc->state.viewportOrg;
  dc->state.selectClip = Region::Combine(
      CurrentDeviceClip(*dc), Region::FromRect(RECT{left + v.x, top + v.y, right + v.x, bottom + v.y}), mode);
  InvalidateClip(*dc);
  return ClipKind(*dc);
}

}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return CombineClipRect(hdc, left, top, right, bottom, RGN_AND);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return CombineClipRect(hdc, left, top, right, bottom, RGN_DIFF);
}

int GetClipBox(HDC hdc, LPRECT out) {
  auto dc = GetDc(hdc);
  if (!dc || !out) return ERROR;
  RECT b = Clip(*dc).Bounds();
  // Both offsets are removed to get back to logical coordinates: surface column 15 with origin 10
  // and viewport 5 is reported as 0.
  const int dx = dc->origin.x + dc->state.viewportOrg.x, dy = dc->origin.y + dc->state.viewportOrg.y;
  // An empty clip's bounds are passed on unshifted, so they do not depend on the origins.
  if (!Clip(*dc).IsEmpty()) {
    b.left -= dx;
    b.right -= dx;
    b.top -= dy;
    b.bottom -= dy;
  }
  *out = b;
  return ClipKind(*dc);
}

BOOL PtVisible(HDC hdc, int x, int y) {
  auto dc = GetDc(hdc);
  if (!dc) return FALSE;
  return Clip(*dc).Contains(ToSurfaceX(*dc, x), ToSurfaceY(*dc, y)) ? TRUE : FALSE;
}
