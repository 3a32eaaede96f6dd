/*
 * Checks WAVE images in memory, logs each accepted one and passes it to the audio backend.
 * PlaySound takes the length from the image's header, has ParseWave walk the chunks, then copies
 * the image before logging and playing it. The log is shared under g_mutex, which is released
 * before the backend is called.
 */
#include "platform/ui/Sound.h"

#include <cstring>
#include <mutex>

#include "platform/base/Clock.h"
#include "platform/ui/Backend.h"

namespace {

std::mutex g_mutex;
std::vector<ui::PlayedSound> g_played;

// Assembled byte by byte, so neither alignment nor host byte order matters: 24 08 00 00 (hex)
// gives 0x0824, or 2084.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Sounds are a few hundred kilobytes; anything claiming more is not one of ours.
constexpr std::size_t kMaxWave = 64u << 20;

}  // namespace

namespace ui {

bool ParseWave(const std::uint8_t* data, std::size_t available, WaveInfo* out) {
  if (!data || available < 12) return false;
  if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
  // The RIFF size leaves out the 8 bytes before it is counted from: a field of 2084 means an image
  // of 2092 bytes.
  std::size_t total = static_cast<std::size_t>(U32(data + 4)) + 8;
  if (total > available || total > kMaxWave || total < 12) return false;
  WaveInfo info;
  info.imageSize = total;
  bool haveFmt = false, haveData = false;
  std::size_t pos = 12;
  while (pos + 8 <= total) {
    std::size_t size = U32(data + pos + 4);
    std::size_t body = pos + 8;
    // Written as a subtraction because body + size could wrap; the loop condition keeps body at or
    // below total.
    if (size > total - body) return false;
    if (std::memcmp(data + pos, "fmt ", 4) == 0) {
      if (size < 16) return false;
      if (U16(data + body) != 1) return false;  // PCM only
      info.channels = U16(data + body + 2);
      info.sampleRate = static_cast<int>(U32(data + body + 4));
      info.bitsPerSample = U16(data + body + 14);
      haveFmt = true;
    } else if (std::memcmp(data + pos, "data", 4) == 0) {
      info.dataOffset = body;
      info.dataSize = size;
      haveData = true;
    }
    // Chunks are padded to an even length, so a 5-byte body advances by 6. Unknown chunks are
    // stepped over in the same way.
    pos = body + size + (size & 1);
  }
  if (!haveFmt || !haveData) return false;
  if (info.channels < 1 || info.channels > 2) return false;
  if (info.bitsPerSample != 8 && info.bitsPerSample != 16) return false;
  if (info.sampleRate < 1000 || info.sampleRate > 192000) return false;
  if (out) *out = info;
  return true;
}

std::vector<PlayedSound> GetPlayedSounds() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_played;
}

void ClearPlayedSounds() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_played.clear();
}

}  // namespace ui

BOOL PlaySound(LPCSTR sound, HMODULE, DWORD flags) {
  ui::Backend* backend = ui::GetBackend();
  // Tested before SND_MEMORY, so a stop works whatever the other flags are, and succeeds without a
  // backend.
  if (!sound || (flags & SND_PURGE)) {
    if (backend) backend->StopSound();
    return TRUE;
  }
  if (!(flags & SND_MEMORY)) return FALSE;
  const auto* data = reinterpret_cast<const std::uint8_t*>(sound);
  // The image's own header says how long it is; read the header first, then check the whole.
  if (std::memcmp(data, "RIFF", 4) != 0) return FALSE;
  std::size_t total = static_cast<std::size_t>(U32(data + 4)) + 8;
  if (total > kMaxWave) return FALSE;
  ui::WaveInfo info;
  if (!ui::ParseWave(data, total, &info)) return FALSE;
  // The log and the backend work from this copy, so the caller's buffer need not outlive the call.
  std::vector<std::uint8_t> image(data, data + info.imageSize);
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_played.push_back(ui::PlayedSound{image, flags, GetClock().NowMs()});
  }
  if (backend) backend->PlayWave(image, (flags & SND_LOOP) != 0);
  return TRUE;
}
