// Bitmaps from image files and bytes, and image files written from surfaces.

#include <string>
#include <utility>

#include "platform/base/HostPath.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/gdi/ImagePrefetch.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/sys/AtomicFile.h"

using namespace gdi;

// Only the first frame becomes the bitmap, so an animated GIF shows its opening picture. The frame
// is moved, not copied.
HBITMAP LoadBitmapFromMemory(const void* data, size_t size) {
  if (!data || size == 0) return nullptr;
  codec::Image img;
  std::string error;
  if (!codec::Decode(static_cast<const std::uint8_t*>(data), size, img, error) || img.frames.empty())
    return nullptr;
  return CreateBitmapFromSurface(std::move(img.frames[0]));
}

HBITMAP LoadBitmapFromFile(const char* cp936Path) {
  if (!cp936Path) return nullptr;
  const std::string path = ToHostPath(cp936Path);
  codec::Image ahead;
  HBITMAP bitmap = nullptr;
  if (TakePrefetchedImage(path, &ahead)) {
    // Frame 0 exists here: a worker marks an entry Decoded only when it has at least one frame.
    bitmap = CreateBitmapFromSurface(std::move(ahead.frames[0]));
  } else {
    std::vector<unsigned char> bytes;
    if (!ReadFileBytes(path, bytes, codec::kMaxFileBytes)) return nullptr;
    bitmap = LoadBitmapFromMemory(bytes.data(), bytes.size());
  }
  // Loads from either route are noted, but only once a bitmap exists, so files that fail to decode
  // are not named for prefetching.
  if (bitmap) NoteImageLoad(path);
  return bitmap;
}

namespace {

bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return WriteFileAtomically(path, bytes.data(), bytes.size());
}

}  // namespace

// The file is encoded completely in memory first, so a failed encode returns before anything is
// written.
bool SaveSurfacePng(const Surface& surface, const std::string& utf8Path) {
  std::vector<std::uint8_t> bytes;
  if (!codec::EncodePng(surface, bytes)) return false;
  return WriteWhole(utf8Path, bytes);
}

bool SaveSurfaceBmp(const Surface& surface, const std::string& utf8Path, int bitsPerPixel) {
  // An empty surface is refused here, before the encoder, whose result carries no failure flag.
  if (surface.width <= 0 || surface.height <= 0) return false;
  return WriteWhole(utf8Path, codec::EncodeBmp(surface, bitsPerPixel));
}
