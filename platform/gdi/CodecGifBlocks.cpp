// The GIF block walker behind SplitGif. The layout is GIF89a's: a 13-byte header and screen
// descriptor, an optional global colour table, then extensions (0x21) and images (0x2C) made of
// length-prefixed sub-blocks, and the trailer (0x3B).
#include <cstring>

#include "platform/gdi/ImageCodec.h"

namespace gdi::codec {
namespace {

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControl = 0xF9;
constexpr size_t kHeaderSize = 13;
constexpr size_t kImageDescriptorSize = 10;

int Word(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

size_t ColourTableSize(std::uint8_t packed) { return packed & 0x80 ? 3u * (2u << (packed & 7)) : 0; }

// Moves `pos` past a chain of sub-blocks and its zero terminator; false when it runs past the end.
bool SkipSubBlocks(const std::uint8_t* data, size_t size, size_t& pos) {
  for (;;) {
    if (pos >= size) return false;
    const size_t n = data[pos++];
    if (n == 0) return true;
    if (n > size - pos) return false;
    pos += n;
  }
}

}  // namespace

bool SplitGif(const std::uint8_t* data, size_t size, GifBlocks& out, std::string& error) {
  if (!data || size < kHeaderSize || std::memcmp(data, "GIF", 3) != 0 ||
      (std::memcmp(data + 3, "87a", 3) != 0 && std::memcmp(data + 3, "89a", 3) != 0))
    return error = "not a GIF file", false;
  if (size > kMaxFileBytes) return error = "file too large", false;
  GifBlocks gif;
  gif.width = Word(data + 6);
  gif.height = Word(data + 8);
  if (gif.width <= 0 || gif.height <= 0) return error = "bad screen size", false;
  const long long screenPixels = static_cast<long long>(gif.width) * gif.height;
  if (screenPixels > kMaxPixels) return error = "image too large", false;
  const size_t headerEnd = kHeaderSize + ColourTableSize(data[10]);
  if (headerEnd > size) return error = "colour table cut short", false;

  size_t pos = headerEnd;
  size_t control = 0, controlEnd = 0;  // the graphic control extension of the next image
  int delay = 0, disposal = 0;
  for (;;) {
    // A file that ends after a whole block lacks only its trailer: what came is kept.
    if (pos >= size || data[pos] == kTrailer) break;
    const std::uint8_t type = data[pos];
    if (type == kExtension) {
      if (size - pos < 2) return error = "extension cut short", false;
      const size_t start = pos;
      const bool isControl = data[pos + 1] == kGraphicControl;
      pos += 2;
      if (isControl) {
        // Its one data block: packed byte, delay, transparent index.
        if (pos >= size || data[pos] < 4 || size - pos - 1 < data[pos]) return error = "extension cut short", false;
        disposal = (data[pos + 1] >> 2) & 7;
        delay = Word(data + pos + 2);
      }
      if (!SkipSubBlocks(data, size, pos)) return error = "extension cut short", false;
      if (isControl) {
        control = start;
        controlEnd = pos;
      }
      continue;
    }
    if (type != kImage) return error = "unknown block", false;
    const size_t start = pos;
    if (size - pos < kImageDescriptorSize) return error = "image descriptor cut short", false;
    GifFrameBlocks frame;
    frame.left = Word(data + pos + 1);
    frame.top = Word(data + pos + 3);
    frame.width = Word(data + pos + 5);
    frame.height = Word(data + pos + 7);
    const size_t table = ColourTableSize(data[pos + 9]);
    pos += kImageDescriptorSize;
    if (table > size - pos) return error = "colour table cut short", false;
    pos += table;
    if (pos >= size) return error = "image data cut short", false;
    ++pos;  // the LZW minimum code size
    if (!SkipSubBlocks(data, size, pos)) return error = "image data cut short", false;
    if (frame.width <= 0 || frame.height <= 0) return error = "bad frame size", false;
    // Each frame decodes to a picture of the whole screen: the animation ends at the limits.
    if (static_cast<int>(gif.frames.size()) >= kMaxFrames ||
        screenPixels * static_cast<long long>(gif.frames.size() + 1) > kMaxAnimationPixels)
      break;
    frame.delayCs = control ? delay : 0;
    frame.disposal = control ? disposal : 0;
    const size_t controlSize = controlEnd - control;
    frame.file.reserve(headerEnd + controlSize + (pos - start) + 1);
    frame.file.assign(data, data + headerEnd);
    frame.file.insert(frame.file.end(), data + control, data + controlEnd);
    frame.file.insert(frame.file.end(), data + start, data + pos);
    frame.file.push_back(kTrailer);
    gif.frames.push_back(std::move(frame));
    control = controlEnd = 0;
    delay = disposal = 0;
  }
  if (gif.frames.empty()) return error = "no images", false;
  out = std::move(gif);
  return true;
}

}  // namespace gdi::codec
