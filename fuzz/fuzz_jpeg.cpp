/*
 * Runs the JPEG decoder on the input through the shared checks.
 */
#include "fuzz/fuzz_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  return FuzzDecoder(gdi::codec::DecodeJpeg, data, size);
}
