// Bitmaps and icons loaded from the program's resources (platform/sys) or from files, as LoadBitmap
// and LoadImage load them. Icon resources hold the bytes of an .ico file.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/sys/Resources.h"

using HANDLE = void*;

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
#ifndef RT_GROUP_ICON
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#endif

// A bitmap resource (RT_BITMAP) by name or MAKEINTRESOURCE id; null when missing or damaged.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
// IMAGE_BITMAP or IMAGE_ICON, from a resource or, with LR_LOADFROMFILE, from the CP936 path `name`.
// A bitmap is loaded at its natural size; an icon picks the entry nearest to cx x cy (0 = largest).
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
// An icon resource (RT_GROUP_ICON, else RT_ICON) holding .ico bytes.
HICON LoadIconResource(HINSTANCE instance, LPCSTR name, int cx, int cy);
