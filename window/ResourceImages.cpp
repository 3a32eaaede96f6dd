#include "window/ResourceImages.h"

#include "res/EmbeddedResources.h"

HBITMAP LoadResourceBitmap(int id) {
  const EmbeddedResource* r = FindEmbeddedResource("BITMAP", id);
  return r ? LoadBitmapFromMemory(r->data, r->size) : nullptr;
}

HICON LoadResourceIcon(int id, int cx, int cy) {
  const EmbeddedResource* r = FindEmbeddedResource("ICON", id);
  return r ? LoadIconFromMemory(r->data, r->size, cx, cy) : nullptr;
}
