// Region values behind HRGN handles, for the window manager (visible regions, window shapes).
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Region.h"

// Copies the region of `rgn` into `out`; false for a stale handle.
bool GetRegionValue(HRGN rgn, Region& out);
// A new region handle holding `value`.
HRGN CreateRgnFromValue(const Region& value);
