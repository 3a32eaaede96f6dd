// Bitmaps from image files and bytes, and image files written from surfaces.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/base/HostPath.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/gdi/SurfaceDC.h"

using namespace gdi;

HBITMAP LoadBitmapFromMemory(const void* data, size_t size) {
  if (!data || size == 0) return nullptr;
  codec::Image img;
  std::string error;
  if (!codec::Decode(static_cast<const std::uint8_t*>(data), size, img, error) || img.frames.empty())
    return nullptr;
  return CreateBitmapFromSurface(img.frames[0]);
}

HBITMAP LoadBitmapFromFile(const char* cp936Path) {
  if (!cp936Path) return nullptr;
  std::vector<unsigned char> bytes;
  if (!ReadFileBytes(ToHostPath(cp936Path), bytes, codec::kMaxFileBytes)) return nullptr;
  return LoadBitmapFromMemory(bytes.data(), bytes.size());
}

namespace {

bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Written beside the target and renamed into place, so a failed write never leaves half a file.
  // The temporary name is unique to this process and call, so that writers of one path never share it.
  static std::atomic<unsigned> counter{0};
  const std::string temp = path + ".part" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool SaveSurfacePng(const Surface& surface, const std::string& utf8Path) {
  std::vector<std::uint8_t> bytes;
  if (!codec::EncodePng(surface, bytes)) return false;
  return WriteWhole(utf8Path, bytes);
}

bool SaveSurfaceBmp(const Surface& surface, const std::string& utf8Path, int bitsPerPixel) {
  if (surface.width <= 0 || surface.height <= 0) return false;
  return WriteWhole(utf8Path, codec::EncodeBmp(surface, bitsPerPixel));
}
