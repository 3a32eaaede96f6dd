/*
 * Copies region values out of and into handle objects, so caller and handle do not share one
 * value.
 */
#include "platform/gdi/RegionAccess.h"

#include "platform/gdi/GdiInternal.h"

bool GetRegionValue(HRGN rgn, Region& out) {
  auto r = gdi::GetRegion(rgn);
  if (!r) return false;
  out = r->region;
  return true;
}

HRGN CreateRgnFromValue(const Region& value) {
  HRGN h = CreateRectRgn(0, 0, 0, 0);
  if (auto r = gdi::GetRegion(h)) r->region = value;
  return h;
}
