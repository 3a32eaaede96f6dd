// The program's own resources, embedded in the binary: bitmaps (BMP files), icons (ICO files)
// and sounds (WAVE files), each under a type name and an id (res/ResourceIds.h).
#pragma once

#include <cstddef>
#include <span>

struct EmbeddedResource {
  const char* type;  // "BITMAP", "ICON" or "WAVE"
  int id;
  const unsigned char* data;
  std::size_t size;
};

// Every embedded resource, generated at build time by tools/artgen.
std::span<const EmbeddedResource> EmbeddedResources();

// The resource of a type and id, or null (with size 0) when there is none.
const EmbeddedResource* FindEmbeddedResource(const char* type, int id);
