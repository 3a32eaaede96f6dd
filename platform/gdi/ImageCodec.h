// Image files: BMP (our own code, read and write), PNG (libpng, read and write), GIF (giflib, with
// frames composed by their disposal and transparency), JPEG (libjpeg-turbo) and ICO. Every decoder
// checks each length against the bytes that remain and refuses images larger than the limits below
// before allocating, so a damaged, truncated or lying file gives a clear error, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Surface.h"

namespace gdi::codec {

constexpr int kMaxDimension = 16384;
constexpr long long kMaxPixels = 16LL * 1024 * 1024;           // per frame
constexpr long long kMaxAnimationPixels = 64LL * 1024 * 1024;  // all frames of a GIF together
constexpr int kMaxFrames = 1000;
constexpr size_t kMaxFileBytes = 64u * 1024 * 1024;

enum class Format { Unknown, Bmp, Png, Gif, Jpeg, Ico };

struct Image {
  Format format = Format::Unknown;
  std::vector<Surface> frames;  // straight (not premultiplied) 0xAARRGGBB
  std::vector<int> delaysCs;    // GIF frame delays in hundredths of a second, one per frame
  bool hasAlpha = false;        // the file carries transparency
  bool hasDelays = false;       // the file gave a delay for its frames
};

Format Sniff(const std::uint8_t* data, size_t size);
// Decodes any of the formats by its signature. On failure returns false and sets `error`.
bool Decode(const std::uint8_t* data, size_t size, Image& out, std::string& error);
bool DecodeBmp(const std::uint8_t* data, size_t size, Image& out, std::string& error);
bool DecodePng(const std::uint8_t* data, size_t size, Image& out, std::string& error);
bool DecodeGif(const std::uint8_t* data, size_t size, Image& out, std::string& error);
bool DecodeJpeg(const std::uint8_t* data, size_t size, Image& out, std::string& error);

// A GIF's block structure, read without decoding its pixels: the logical screen and, for every
// image, its rectangle, delay, disposal method and a GIF of its own (the header, the screen
// descriptor and the global colour table, the image's control extension and blocks, the trailer)
// that the decoder above reads as a single image. Every length is checked against the bytes that
// remain; a block cut short, an unknown block or an image outside the limits refuses the file.
struct GifFrameBlocks {
  int left = 0, top = 0, width = 0, height = 0;
  int delayCs = 0;   // hundredths of a second
  int disposal = 0;  // 0-3 as in the file (3: restore what was under the image)
  std::vector<std::uint8_t> file;
};
struct GifBlocks {
  int width = 0, height = 0;  // the logical screen
  std::vector<GifFrameBlocks> frames;
};
bool SplitGif(const std::uint8_t* data, size_t size, GifBlocks& out, std::string& error);

// An icon entry: colour pixels with alpha (from a 32-bit entry, or from the AND mask otherwise).
struct Icon {
  Surface color;
  Surface mask;  // white where the background shows
  bool hasMask = false;
};
// Chooses the entry nearest to the wanted size (0 = the largest).
bool DecodeIco(const std::uint8_t* data, size_t size, int wantWidth, int wantHeight, Icon& out,
               std::string& error);

// Encoders. BMP writes 24 or 32 bits per pixel, bottom-up; 32 bits keep the alpha channel.
std::vector<std::uint8_t> EncodeBmp(const Surface& s, int bitsPerPixel);
bool EncodePng(const Surface& s, std::vector<std::uint8_t>& out);

}  // namespace gdi::codec
