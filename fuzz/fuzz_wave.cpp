// The WAVE reader on arbitrary data, given exactly the bytes there are: whatever it accepts lies
// inside them.
#include <cstddef>
#include <cstdint>

#include "platform/ui/Sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  ui::WaveInfo info;
  if (!ui::ParseWave(data, size, &info)) return 0;
  if (info.imageSize > size || info.dataOffset > info.imageSize || info.dataSize > info.imageSize - info.dataOffset)
    __builtin_trap();
  volatile std::uint8_t sum = 0;
  for (size_t i = 0; i < info.dataSize; ++i) sum = static_cast<std::uint8_t>(sum + data[info.dataOffset + i]);
  return 0;
}
