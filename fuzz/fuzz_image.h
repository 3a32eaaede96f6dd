// Shared body of the image decoder targets: decode, and on success touch every pixel so that a
// wrong size shows up under AddressSanitizer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdi/ImageCodec.h"

inline void CheckImage(const gdi::codec::Image& img) {
  volatile std::uint32_t sink = 0;
  if (img.frames.size() != img.delaysCs.size()) __builtin_trap();
  for (const Surface& s : img.frames) {
    if (s.pixels.size() != static_cast<size_t>(s.width) * static_cast<size_t>(s.height)) __builtin_trap();
    for (std::uint32_t p : s.pixels) sink = sink + p;
  }
}

template <class Decoder>
int FuzzDecoder(Decoder decode, const std::uint8_t* data, size_t size) {
  gdi::codec::Image img;
  std::string error;
  if (decode(data, size, img, error))
    CheckImage(img);
  else if (error.empty())
    __builtin_trap();  // every failure says why
  return 0;
}
