/*
 * Asks for a 32 by 32 icon and traps if its colour or mask pixel count is off, then runs the
 * generic decoder through the shared checks.
 */
#include "fuzz/fuzz_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  gdi::codec::Icon icon;
  std::string error;
  if (gdi::codec::DecodeIco(data, size, 32, 32, icon, error)) {
    if (icon.color.pixels.size() !=
        static_cast<size_t>(icon.color.width) * static_cast<size_t>(icon.color.height))
      __builtin_trap();
    if (icon.hasMask && icon.mask.pixels.size() != icon.color.pixels.size()) __builtin_trap();
  }
  // The generic entry point (signature sniffing) on the same bytes.
  return FuzzDecoder(gdi::codec::Decode, data, size);
}
