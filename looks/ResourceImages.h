// Bitmaps and icons of the program's own resources (res/ResourceIds.h).
#pragma once

#include "platform/gdi/Gdi.h"

// A new bitmap from the embedded bitmap resource, or null when there is none.
HBITMAP LoadResourceBitmap(int id);
// A new icon from the embedded icon resource (the entry nearest the size; 0 = the largest), or null.
HICON LoadResourceIcon(int id, int cx = 0, int cy = 0);
