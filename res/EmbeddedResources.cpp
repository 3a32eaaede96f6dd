/*
 * Finds an embedded resource by linear search on type text and id; the first match wins.
 */
#include "res/EmbeddedResources.h"

#include <cstring>

const EmbeddedResource* FindEmbeddedResource(const char* type, int id) {
  if (!type) return nullptr;
  for (const EmbeddedResource& r : EmbeddedResources())
    if (r.id == id && std::strcmp(r.type, type) == 0) return &r;
  return nullptr;
}
