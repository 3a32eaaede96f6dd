/*
 * Decodes the whole input as a GIF, then splits it into single-frame files and decodes each of
 * those too.
 */
#include "fuzz/fuzz_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzDecoder(gdi::codec::DecodeGif, data, size);
  // The block walker, and the decoder on every single-image GIF it rebuilds.
  gdi::codec::GifBlocks blocks;
  std::string error;
  if (!gdi::codec::SplitGif(data, size, blocks, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (blocks.frames.empty() || blocks.width <= 0 || blocks.height <= 0) __builtin_trap();
  for (const gdi::codec::GifFrameBlocks& f : blocks.frames) {
    // The shortest file is a 6-byte signature, a 7-byte screen descriptor and the 0x3B trailer;
    // disposal is a 3-bit field.
    if (f.file.size() < 14 || f.file.back() != 0x3B || f.disposal < 0 || f.disposal > 7) __builtin_trap();
    FuzzDecoder(gdi::codec::DecodeGif, f.file.data(), f.file.size());
  }
  return 0;
}
