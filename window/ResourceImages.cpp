/*
 * Finds a resource by id and type and builds a bitmap or icon from its bytes in memory; a resource
 * that is not found gives null.
 */
#include "window/ResourceImages.h"

#include "platform/sys/Resources.h"

namespace {

// The bytes of a resource of the program's resource module, or null.
const void* ResourceBytes(UINT id, LPCSTR type, DWORD* size) {
  HRSRC res = FindResource(nullptr, id, type);
  if (!res) return nullptr;
  *size = SizeofResource(nullptr, res);
  return LockResource(LoadResource(nullptr, res));
}

}  // namespace

HBITMAP LoadResourceBitmap(int id) {
  DWORD size = 0;
  const void* data = ResourceBytes(static_cast<UINT>(id), RT_BITMAP, &size);
  return data ? LoadBitmapFromMemory(data, size) : nullptr;
}

HICON LoadResourceIcon(int id, int cx, int cy) {
  DWORD size = 0;
  // RT_ICON names a single icon image, so id is not that of an icon group.
  const void* data = ResourceBytes(static_cast<UINT>(id), RT_ICON, &size);
  return data ? LoadIconFromMemory(data, size, cx, cy) : nullptr;
}
