/*
 * Turns bitmap and icon data from resources or files into handles. LoadImage branches on the type
 * and LR_LOADFROMFILE; its resource requests go to LoadBitmap or LoadIconResource, which find the
 * resource, lock it and pass its bytes and size to a decoder. Bitmap bytes pass through
 * BitmapFromResourceData, because the decoder wants a complete image file while a bitmap resource
 * may be a DIB without its file header. A missing resource or an unsupported type gives null.
 */
#include "platform/gdi/GdiResources.h"

#include <cstring>

#include "platform/gdi/GdiplusInternal.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/gdi/SurfaceDC.h"

namespace gdi {

HBITMAP BitmapFromResourceData(const void* data, size_t size) {
  if (!data || size < 4) return nullptr;
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (codec::Sniff(p, size) != codec::Format::Unknown) return LoadBitmapFromMemory(data, size);
  // A bare DIB: put a file header in front, pointing the pixels just past the header and palette.
  const std::uint32_t hs = static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                                      (static_cast<std::uint32_t>(p[3]) << 24));
  // The accepted header sizes also bound the reads below: after the size check a 12-byte header
  // covers p[11] and a header of 40 or more covers p[35].
  if (hs != 12 && hs != 40 && hs != 52 && hs != 56 && hs != 108 && hs != 124) return nullptr;
  if (size < hs) return nullptr;
  std::uint32_t palette = 0;
  if (hs == 12) {
    const int bpp = p[10] | (p[11] << 8);
    // The 12-byte header has 3-byte palette entries, so 8 bits per pixel gives 3 << 8 = 768 bytes.
    if (bpp <= 8) palette = 3u << bpp;
  } else if (hs >= 40) {
    const int bpp = p[14] | (p[15] << 8);
    const std::uint32_t comp =
        p[16] | (p[17] << 8) | (p[18] << 16) | (static_cast<std::uint32_t>(p[19]) << 24);
    std::uint32_t used = p[32] | (p[33] << 8) | (p[34] << 16) | (static_cast<std::uint32_t>(p[35]) << 24);
    if (bpp <= 8) {
      // Zero means a full palette, and a larger count is cut to what the depth can index. At 8
      // bits that is 256 entries of 4 bytes; after a 40-byte header the pixels then start at 14 +
      // 40 + 1024 = 1078.
      if (used == 0 || used > (1u << bpp)) used = 1u << bpp;
      palette = 4 * used;
    }
    // With the 40-byte header, bit-field compression puts three 4-byte masks between header and
    // pixels. Longer headers contain the masks themselves.
    if (hs == 40 && comp == 3) palette += 12;
  }
  std::vector<std::uint8_t> file(14 + size);
  const std::uint32_t total = static_cast<std::uint32_t>(file.size()), off = 14 + hs + palette;
  file[0] = 'B';
  file[1] = 'M';
  // File size and pixel offset are stored low byte first, whatever the byte order of the machine.
  for (int i = 0; i < 4; ++i) {
    file[2 + i] = static_cast<std::uint8_t>(total >> (8 * i));
    file[10 + i] = static_cast<std::uint8_t>(off >> (8 * i));
  }
  std::memcpy(file.data() + 14, data, size);
  return LoadBitmapFromMemory(file.data(), file.size());
}

}  // namespace gdi

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  HRSRC res =
      IS_INTRESOURCE(name)
          ? FindResource(instance, static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)), RT_BITMAP)
          : FindResource(instance, name, RT_BITMAP);
  if (!res) return nullptr;
  return gdi::BitmapFromResourceData(LockResource(LoadResource(instance, res)),
                                     SizeofResource(instance, res));
}

HICON LoadIconResource(HINSTANCE instance, LPCSTR name, int cx, int cy) {
  // The group type is tried first. Once a resource is found its result is final, even if decoding
  // gives null.
  for (LPCSTR type : {RT_GROUP_ICON, RT_ICON}) {
    HRSRC res = IS_INTRESOURCE(name)
                    ? FindResource(instance, static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)), type)
                    : FindResource(instance, name, type);
    if (res)
      return LoadIconFromMemory(LockResource(LoadResource(instance, res)), SizeofResource(instance, res), cx,
                                cy);
  }
  return nullptr;
}

HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (!name) return nullptr;
  if (type == IMAGE_BITMAP) {
    if (flags & LR_LOADFROMFILE) return LoadBitmapFromFile(name);
    return LoadBitmap(instance, name);
  }
  if (type == IMAGE_ICON) {
    if (flags & LR_DEFAULTSIZE) {
      // Only a zero size is replaced here. Without the flag, zero goes on to the icon loader.
      if (cx == 0) cx = 32;
      if (cy == 0) cy = 32;
    }
    if (flags & LR_LOADFROMFILE) return LoadIconFromFile(name, cx, cy);
    return LoadIconResource(instance, name, cx, cy);
  }
  return nullptr;
}
