// Icons: colour pixels and an AND mask (or an alpha channel), drawn with DrawIconEx.
#include "platform/base/HostPath.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/TextEngine.h"

using namespace gdi;

namespace {

// Tells whether the alpha channel carries information. All 0xFF (opaque) and all 0 (alpha never
// filled in) both return false, so DrawIconEx falls back to the mask. One pixel with alpha 0
// beside one with 0xFF is enough for true.
bool HasRealAlpha(const Surface& s) {
  bool partial = false, any = false;
  for (std::uint32_t p : s.pixels) {
    const std::uint32_t a = p >> 24;
    if (a != 0xFF) partial = true;
    if (a != 0) any = true;
  }
  return partial && any;
}

HICON InsertIcon(std::shared_ptr<IconObj> icon) { return static_cast<HICON>(Insert(std::move(icon))); }

}  // namespace

// Builds the icon from copies of the bitmaps' surfaces, so the caller's bitmaps stay its own. The
// mask bitmap is required even for a colour icon.
HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info || !info->hbmMask) return nullptr;
  auto mask = GetBitmap(info->hbmMask);
  if (!mask) return nullptr;
  auto icon = std::make_shared<IconObj>();
  icon->hotX = static_cast<int>(info->xHotspot);
  icon->hotY = static_cast<int>(info->yHotspot);
  if (info->hbmColor) {
    auto color = GetBitmap(info->hbmColor);
    if (!color) return nullptr;
    icon->color = color->surface;
    icon->mask = mask->surface;
    // DrawIconEx reads both surfaces at the same coordinates, so a mask of another size would be
    // read out of its bounds.
    if (icon->mask.width != icon->color.width || icon->mask.height != icon->color.height) return nullptr;
  } else {
    // A monochrome icon: the upper half of the mask is the AND mask, the lower half the XOR image.
    const int w = mask->surface.width, h = mask->surface.height / 2;
    // A mask one row high halves to 0 and is refused. A 32x64 mask gives a 32x32 icon, its XOR
    // image starting at row 32; with an odd height the last row is ignored.
    if (h <= 0) return nullptr;
    icon->mask = Surface(w, h);
    icon->color = Surface(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        icon->mask.Row(y)[x] = mask->surface.Row(y)[x];
        icon->color.Row(y)[x] = mask->surface.Row(y + h)[x];
      }
  }
  icon->hasMask = true;
  return InsertIcon(icon);
}

// Hands out two new bitmaps that the caller must delete; changing them leaves the icon as it is.
BOOL GetIconInfo(HICON hicon, ICONINFO* out) {
  auto icon = GetIcon(hicon);
  if (!icon || !out) return FALSE;
  out->fIcon = TRUE;
  out->xHotspot = static_cast<DWORD>(icon->hotX);
  out->yHotspot = static_cast<DWORD>(icon->hotY);
  out->hbmColor = CreateBitmapFromSurface(icon->color);
  out->hbmMask = CreateBitmap(icon->mask.width, icon->mask.height, 1, 1, nullptr);
  // The bitmap is created without bits, then its surface is replaced whole by a copy of the icon's
  // mask.
  if (Surface* m = GetBitmapSurface(out->hbmMask)) *m = icon->mask;
  return TRUE;
}

// A handle that GetIcon does not resolve never reaches Remove.
BOOL DestroyIcon(HICON hicon) {
  if (!GetIcon(hicon)) return FALSE;
  return Remove(hicon) ? TRUE : FALSE;
}

// Duplicates the whole object under a new handle, so either icon can be destroyed without
// affecting the other.
HICON CopyIcon(HICON hicon) {
  auto icon = GetIcon(hicon);
  if (!icon) return nullptr;
  return InsertIcon(std::make_shared<IconObj>(*icon));
}

SIZE GetIconSize(HICON hicon) {
  auto icon = GetIcon(hicon);
  if (!icon) return SIZE{};
  return SIZE{icon->color.width, icon->color.height};
}

HICON LoadIconFromMemory(const void* data, size_t size, int wantWidth, int wantHeight) {
  if (!data || size == 0) return nullptr;
  codec::Icon decoded;
  std::string error;
  if (!codec::DecodeIco(static_cast<const std::uint8_t*>(data), size, wantWidth, wantHeight, decoded, error))
    return nullptr;
  auto icon = std::make_shared<IconObj>();
  icon->color = std::move(decoded.color);
  // The blank mask takes its size from icon->color because decoded.color has already been moved
  // from.
  icon->mask = decoded.hasMask ? std::move(decoded.mask) : Surface(icon->color.width, icon->color.height);
  icon->hasMask = true;
  // Without a mask in the file one is derived from alpha: fully transparent pixels become white
  // and keep the background, while any other alpha, even 1, becomes black.
  if (!decoded.hasMask)
    for (size_t i = 0; i < icon->color.pixels.size(); ++i)
      icon->mask.pixels[i] = (icon->color.pixels[i] >> 24) == 0 ? kWhite : kBlack;
  return InsertIcon(icon);
}

HICON LoadIconFromFile(const char* cp936Path, int wantWidth, int wantHeight) {
  if (!cp936Path) return nullptr;
  std::vector<unsigned char> bytes;
  if (!ReadFileBytes(ToHostPath(cp936Path), bytes, codec::kMaxFileBytes)) return nullptr;
  return LoadIconFromMemory(bytes.data(), bytes.size(), wantWidth, wantHeight);
}

// Draws by nearest-pixel sampling, stretched to cx by cy; a size of zero or less means the icon's
// own. Each destination pixel inside the clip is mapped back to one source pixel.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON hicon, int cx, int cy, UINT, HBRUSH, UINT flags) {
  auto dc = GetDc(hdc);
  auto icon = GetIcon(hicon);
  if (!dc || !icon) return FALSE;
  const int w = icon->color.width, h = icon->color.height;
  if (w <= 0 || h <= 0) return FALSE;
  if (cx <= 0) cx = w;
  if (cy <= 0) cy = h;
  // With neither DI_MASK nor DI_IMAGE set, both are assumed, so the call still draws something.
  if ((flags & DI_NORMAL) == 0) flags = DI_NORMAL;
  Surface* s = Target(*dc);
  const bool alpha = HasRealAlpha(icon->color);
  const int dx0 = ToSurfaceX(*dc, x), dy0 = ToSurfaceY(*dc, y);
  ForEachClipped(*dc, RECT{dx0, dy0, dx0 + cx, dy0 + cy}, [&](const RECT& r) {
    for (int yy = r.top; yy < r.bottom; ++yy) {
      // Offsets count from the unclipped origin, so clipping does not shift the picture. For a
      // 32-pixel icon drawn 16 high, row 5 reads source row 5 * 32 / 16 = 10. The offset stays
      // below cy, which keeps the result below h, and the product is 64-bit so that it cannot
      // overflow.
      const int sy = static_cast<int>(static_cast<long long>(yy - dy0) * h / cy);
      std::uint32_t* row = s->Row(yy);
      for (int xx = r.left; xx < r.right; ++xx) {
        const int sx = static_cast<int>(static_cast<long long>(xx - dx0) * w / cx);
        const std::uint32_t c = icon->color.Row(sy)[sx];
        const std::uint32_t m = icon->mask.Row(sy)[sx];
        std::uint32_t& d = row[xx];
        // Real alpha replaces the mask entirely; the mask is consulted only when alpha says
        // nothing.
        if ((flags & DI_NORMAL) == DI_NORMAL && alpha) {
          text::BlendPixel(d, c, 255, false);
        } else if ((flags & DI_NORMAL) == DI_NORMAL) {
          // White mask bits keep the destination and black ones clear it, then the colour is XORed
          // in: white mask with black colour leaves the background, white with white inverts it.
          // The top byte is forced to 0xFF so the result stays opaque.
          d = ((d & m) ^ c) | 0xFF000000u;
        } else if (flags & DI_MASK) {
          d = (d & m) | 0xFF000000u;
        } else {
          d = c | 0xFF000000u;
        }
      }
    }
  });
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}
