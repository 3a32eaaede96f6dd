/*
 * Loads bitmaps and icons by turning numeric ids into resource names with a null module.
 */
#include "looks/ResourceImages.h"

#include "platform/gdi/GdiResources.h"

HBITMAP LoadResourceBitmap(int id) { return LoadBitmap(nullptr, MAKEINTRESOURCE(id)); }

HICON LoadResourceIcon(int id, int cx, int cy) {
  return LoadIconResource(nullptr, MAKEINTRESOURCE(id), cx, cy);
}
