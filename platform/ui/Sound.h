// PlaySound of WAVE data in memory, played asynchronously by the backend (SDL audio, or nothing in
// headless mode). Every sound started is also recorded, so that tests can read what was played.
// One sound plays at a time: a new one replaces it; PlaySound(nullptr, ...) stops it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ui/WinUser.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_MEMORY = 0x0004;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_PURGE = 0x0040;
constexpr DWORD SND_FILENAME = 0x00020000;

// Only SND_MEMORY sounds are played: `sound` points to a whole RIFF WAVE image, whose own header
// gives its length. A sync request is played asynchronously as well (the loop must not stall).
// FALSE for anything else and for data that is not PCM WAVE (8 or 16 bits, 1 or 2 channels).
BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags);

namespace ui {

struct WaveInfo {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::size_t dataOffset = 0;  // of the samples in the image
  std::size_t dataSize = 0;
  std::size_t imageSize = 0;  // the whole RIFF image
};
// Checks a RIFF WAVE image of at most `available` bytes (read no further); false when it is damaged.
bool ParseWave(const std::uint8_t* data, std::size_t available, WaveInfo* out);

struct PlayedSound {
  std::vector<std::uint8_t> wave;  // the whole image
  DWORD flags = 0;
  std::uint64_t timeMs = 0;  // process clock
};
std::vector<PlayedSound> GetPlayedSounds();
void ClearPlayedSounds();

}  // namespace ui
