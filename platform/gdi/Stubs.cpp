/*
 * Icon, image-loading and surface-saving functions that do no work: each ignores its arguments and
 * at once returns null, FALSE, false or a zeroed SIZE, so callers must take their failure path,
 * and GetIconInfo leaves its output structure untouched.
 */
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/SurfaceDC.h"
HBITMAP LoadBitmapFromFile(const char*) { return nullptr; }
HBITMAP LoadBitmapFromMemory(const void*, size_t) { return nullptr; }
HICON CreateIconIndirect(const ICONINFO*) { return nullptr; }
BOOL GetIconInfo(HICON, ICONINFO*) { return FALSE; }
BOOL DestroyIcon(HICON) { return FALSE; }
HICON CopyIcon(HICON) { return nullptr; }
SIZE GetIconSize(HICON) { return SIZE{}; }
HICON LoadIconFromMemory(const void*, size_t, int, int) { return nullptr; }
HICON LoadIconFromFile(const char*, int, int) { return nullptr; }
BOOL DrawIcon(HDC, int, int, HICON) { return FALSE; }
BOOL DrawIconEx(HDC, int, int, HICON, int, int, UINT, HBRUSH, UINT) { return FALSE; }
bool SaveSurfacePng(const Surface&, const std::string&) { return false; }
bool SaveSurfaceBmp(const Surface&, const std::string&, int) { return false; }
