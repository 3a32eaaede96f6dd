// BMP and ICO, read and written by our own code through a checked little-endian reader.
#include <algorithm>
#include <cstring>

#include "platform/base/LeReader.h"
#include "platform/gdi/ImageCodec.h"

namespace gdi::codec {
namespace {

constexpr std::uint32_t BI_RGB = 0, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;

// One channel's bit field within a pixel: 0x03E0 gives shift 5 and bits 5. A field with bits 0
// means the channel is absent.
struct Mask {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  explicit Mask(std::uint32_t m = 0) : mask(m) {
    // A zero mask has no set bit to find, and the search below would shift past bit 31.
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  // Scales the field to 0..255. Wide fields keep their top 8 bits, so 1023 of 10 bits gives 255.
  // Narrow ones are scaled with rounding: of 5 bits, 31 gives 255 and 16 gives (4080 + 15) / 31 =
  // 132.
  std::uint32_t Get(std::uint32_t v) const {
    if (!bits) return 0;
    const std::uint32_t x = (v & mask) >> shift;
    if (bits >= 8) return x >> (bits - 8);
    const std::uint32_t maxv = (1u << bits) - 1;
    return (x * 255 + maxv / 2) / maxv;
  }
};

// ReadDibHeader fills this and ReadDibPixels relies on its checks: the size is positive and within
// the limits, the depth is a known one, and a palette has all 2^bpp entries, so no pixel value can
// index past it. The masks are in the order red, green, blue, alpha.
struct DibInfo {
  int width = 0, height = 0;  // height > 0
  bool topDown = false;
  int bpp = 0;
  std::uint32_t compression = BI_RGB;
  std::uint32_t masks[4] = {0, 0, 0, 0};
  std::vector<std::uint32_t> palette;
};

// Reads a DIB header and its palette at the reader's position. `iconHeight`: the height counts the
// colour and mask images together, as icon entries store it.
bool ReadDibHeader(LeReader& r, DibInfo& info, bool iconHeight, std::string& error) {
  // The header size counts from the header's own first byte, which in a BMP file is not the start
  // of the data.
  const size_t start = r.Pos();
  std::uint32_t hs;
  if (!r.U32(hs)) return error = "truncated header", false;
  if (hs != 12 && hs != 40 && hs != 52 && hs != 56 && hs != 64 && hs != 108 && hs != 124)
    return error = "unknown header size", false;
  std::int32_t w = 0, h = 0;
  std::uint16_t planes = 0, bpp = 0;
  std::uint32_t clrUsed = 0;
  // The oldest header has unsigned 16-bit sizes and no compression or colour count, so its images
  // are uncompressed and bottom-up.
  if (hs == 12) {
    std::uint16_t w16, h16;
    if (!r.U16(w16) || !r.U16(h16) || !r.U16(planes) || !r.U16(bpp)) return error = "truncated header", false;
    w = w16;
    h = h16;
  } else {
    std::uint32_t comp, sizeImage, xppm, yppm, clrImportant;
    if (!r.I32(w) || !r.I32(h) || !r.U16(planes) || !r.U16(bpp) || !r.U32(comp) || !r.U32(sizeImage) ||
        !r.U32(xppm) || !r.U32(yppm) || !r.U32(clrUsed) || !r.U32(clrImportant))
      return error = "truncated header", false;
    info.compression = comp;
    // From 52 bytes on the masks are part of the header, and from 56 bytes alpha is among them.
    // The 64-byte OS/2 header has other fields in that place.
    if (hs >= 52 && hs != 64) {
      const int n = hs >= 56 ? 4 : 3;
      for (int i = 0; i < n; ++i)
        if (!r.U32(info.masks[i])) return error = "truncated masks", false;
    }
  }
  // Skips the fields not read here. After a 40-byte header it changes nothing, and the reader
  // stands at the masks or the palette.
  if (!r.Seek(start + hs)) return error = "truncated header", false;
  if ((hs == 40 || hs == 64) && (info.compression == BI_BITFIELDS || info.compression == BI_ALPHABITFIELDS)) {
    const int n = info.compression == BI_ALPHABITFIELDS ? 4 : 3;  // the masks follow a plain header
    for (int i = 0; i < n; ++i)
      if (!r.U32(info.masks[i])) return error = "truncated masks", false;
  }
  if (info.compression != BI_RGB && info.compression != BI_BITFIELDS && info.compression != BI_ALPHABITFIELDS)
    return error = "unsupported compression", false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return error = "unsupported bit depth", false;
  if (info.compression != BI_RGB && bpp != 16 && bpp != 32)
    return error = "bit fields need 16 or 32 bits", false;
  // INT32_MIN must be refused before the negation below, as it has no positive counterpart.
  if (w <= 0 || h == 0 || h == INT32_MIN) return error = "bad size", false;
  // A negative height marks rows stored from the top: -16 becomes 16 rows with topDown set.
  info.topDown = h < 0;
  if (info.topDown) h = -h;
  if (iconHeight) {
    if (info.topDown) return error = "bad icon size", false;
    // A stored height of 64 means a 32-row image and its 32-row mask; a height of 1 halves to 0
    // and is refused.
    h /= 2;
    if (h == 0) return error = "bad icon size", false;
  }
  // Checked after the halving, on the real image size, and multiplied in 64 bits so that the
  // product cannot wrap.
  if (w > kMaxDimension || h > kMaxDimension || static_cast<long long>(w) * h > kMaxPixels)
    return error = "image too large", false;
  info.width = w;
  info.height = h;
  info.bpp = bpp;
  if (bpp <= 8) {
    const std::uint32_t maxEntries = 1u << bpp;
    // A count of 0 or one above the maximum means a full palette. With 4 bits and a count of 5,
    // five entries are read and the other eleven stay opaque black.
    std::uint32_t n = clrUsed == 0 || clrUsed > maxEntries ? maxEntries : clrUsed;
    const size_t entry = hs == 12 ? 3 : 4;
    if (r.Left() < n * entry)
      n = static_cast<std::uint32_t>(r.Left() / entry);  // short palettes: the rest black
    info.palette.assign(maxEntries, 0xFF000000u);
    for (std::uint32_t i = 0; i < n; ++i) {
      // Entries are stored blue, green, red, with a fourth unused byte except after the 12-byte
      // header. The reads need no check, as n was cut to what is left.
      std::uint8_t b = 0, g = 0, rr = 0, x = 0;
      r.U8(b);
      r.U8(g);
      r.U8(rr);
      if (entry == 4) r.U8(x);
      info.palette[i] =
          0xFF000000u | (static_cast<std::uint32_t>(rr) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
    }
  }
  // The reader now stands behind the masks and the palette entries read. DecodeIco takes its
  // pixels from there, and DecodeBmp does when the file's own offset is unusable.
  return true;
}

// Reads the pixel rows at `pixels` (an offset into the data). With `alphaUsed` set, 32-bit pixels
// keep their alpha byte.
bool ReadDibPixels(const std::uint8_t* data, size_t size, size_t pixels, const DibInfo& info, Surface& out,
                   bool& alphaUsed, std::string& error) {
  // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, rounded up to 96,
  // which is 12 bytes.
  const unsigned long long stride = ((static_cast<unsigned long long>(info.width) * info.bpp + 31) / 32) * 4;
  const unsigned long long need = stride * static_cast<unsigned long long>(info.height);
  // Comparing with size - pixels, after checking pixels, avoids a sum that could wrap. Once this
  // passes, each row read below lies inside the data.
  if (pixels > size || need > size - pixels) return error = "truncated pixel data", false;
  out = Surface(info.width, info.height, 0xFF000000u);
  Mask mr, mg, mb, ma;
  // 16-bit pixels without masks hold five bits per channel, with the top bit unused.
  if (info.compression == BI_RGB && info.bpp == 16) {
    mr = Mask(0x7C00);
    mg = Mask(0x03E0);
    mb = Mask(0x001F);
  } else if (info.compression == BI_RGB && info.bpp == 32) {
    mr = Mask(0x00FF0000);
    mg = Mask(0x0000FF00);
    mb = Mask(0x000000FF);
    // On entry alphaUsed says whether the fourth byte of a plain 32-bit pixel counts: DecodeBmp
    // passes false, DecodeIco true. With bit fields the alpha mask decides instead and overwrites
    // it.
    ma = alphaUsed ? Mask(0xFF000000u) : Mask(0);
  } else if (info.compression != BI_RGB) {
    mr = Mask(info.masks[0]);
    mg = Mask(info.masks[1]);
    mb = Mask(info.masks[2]);
    ma = Mask(info.masks[3]);
    alphaUsed = info.masks[3] != 0;
  }
  bool anyAlpha = false;
  for (int y = 0; y < info.height; ++y) {
    // Bottom-up files store the last row first: of 4 rows, y 0 is file row 3.
    const int fileRow = info.topDown ? y : info.height - 1 - y;
    const std::uint8_t* row = data + pixels + static_cast<size_t>(stride) * static_cast<size_t>(fileRow);
    std::uint32_t* dst = out.Row(y);
    // The common depths in loops of their own; the rest pixel by pixel below.
    if (info.bpp == 24) {
      for (int x = 0; x < info.width; ++x) {
        const std::uint8_t* p = row + x * 3;
        dst[x] = 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
      }
      continue;
    }
    if (info.bpp == 8) {
      for (int x = 0; x < info.width; ++x) dst[x] = info.palette[row[x]];
      continue;
    }
    for (int x = 0; x < info.width; ++x) {
      std::uint32_t v = 0xFF000000u;
      switch (info.bpp) {
        case 1:
          // The leftmost pixel is in the highest bit: x 10 reads bit 5 of byte 1.
          v = info.palette[(row[x / 8] >> (7 - x % 8)) & 1];
          break;
        case 4:
          // The high half of the byte holds the even, left pixel.
          v = info.palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
          break;
        case 8:
          v = info.palette[row[x]];
          break;
        case 24: {
          const std::uint8_t* p = row + x * 3;
          v = 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) |
              (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
          break;
        }
        case 16:
        case 32: {
          std::uint32_t raw;
          if (info.bpp == 16)
            raw = static_cast<std::uint32_t>(row[x * 2] | (row[x * 2 + 1] << 8));
          else
            raw = static_cast<std::uint32_t>(row[x * 4]) | (static_cast<std::uint32_t>(row[x * 4 + 1]) << 8) |
                  (static_cast<std::uint32_t>(row[x * 4 + 2]) << 16) |
                  (static_cast<std::uint32_t>(row[x * 4 + 3]) << 24);
          // With no alpha field the pixel is opaque.
          const std::uint32_t a = ma.bits ? ma.Get(raw) : 255;
          if (a != 255) anyAlpha = true;
          v = (a << 24) | (mr.Get(raw) << 16) | (mg.Get(raw) << 8) | mb.Get(raw);
          break;
        }
      }
      dst[x] = v;
    }
  }
  // Alpha that is 255 in every pixel is reported as none. Alpha of 0 everywhere still counts here;
  // DecodeIco deals with that case itself.
  alphaUsed = alphaUsed && anyAlpha;
  return true;
}

// Low byte first; bits above 16 are dropped.
void Put16(std::vector<std::uint8_t>& o, std::uint32_t v) {
  o.push_back(static_cast<std::uint8_t>(v));
  o.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
  Put16(o, v & 0xFFFF);
  Put16(o, v >> 16);
}

}  // namespace

bool DecodeBmp(const std::uint8_t* data, size_t size, Image& out, std::string& error) {
  LeReader r(data, size);
  std::uint16_t magic;
  std::uint32_t fileSize, reserved, offBits;
  if (!r.U16(magic) || !r.U32(fileSize) || !r.U32(reserved) || !r.U32(offBits))
    return error = "truncated file header", false;
  // The letters 'B' and 'M' read as a little-endian number.
  if (magic != 0x4D42) return error = "not a BMP file", false;
  DibInfo info;
  if (!ReadDibHeader(r, info, false, error)) return false;
  // An offset that points into the 14-byte file header or past the data is ignored, and the pixels
  // are taken from right behind the palette.
  const size_t pixels = offBits >= 14 && offBits < size ? offBits : r.Pos();
  Surface s;
  bool alpha = false;
  if (!ReadDibPixels(data, size, pixels, info, s, alpha, error)) return false;
  // out is replaced only once everything has been decoded, so a failed call leaves it as it was.
  out = Image{};
  out.format = Format::Bmp;
  out.frames.push_back(std::move(s));
  out.delaysCs.push_back(0);
  out.hasAlpha = alpha;
  return true;
}

// Picks one directory entry, decodes it as PNG or as a DIB with a mask, and for a DIB brings mask
// and alpha into agreement. A wanted size of 0 or less asks for the largest image.
bool DecodeIco(const std::uint8_t* data, size_t size, int wantW, int wantH, Icon& out, std::string& error) {
  LeReader r(data, size);
  std::uint16_t reserved, type, count;
  if (!r.U16(reserved) || !r.U16(type) || !r.U16(count)) return error = "truncated icon header", false;
  // Type 1 is an icon, type 2 a cursor.
  if (reserved != 0 || (type != 1 && type != 2) || count == 0) return error = "not an icon file", false;
  struct Entry {
    int w, h, bpp;
    std::uint32_t size, offset;
  };
  std::vector<Entry> entries;
  for (int i = 0; i < count; ++i) {
    std::uint8_t w, h, colors, res;
    std::uint16_t planes, bpp;
    std::uint32_t bytes, offset;
    if (!r.U8(w) || !r.U8(h) || !r.U8(colors) || !r.U8(res) || !r.U16(planes) || !r.U16(bpp) ||
        !r.U32(bytes) || !r.U32(offset))
      return error = "truncated icon directory", false;
    if (offset >= size || bytes > size - offset) continue;  // an entry outside the file is skipped
    // The directory has one byte for each side, so 0 stands for 256.
    entries.push_back(Entry{w ? w : 256, h ? h : 256, bpp, bytes, offset});
  }
  if (entries.empty()) return error = "no usable icon entry", false;
  // The lowest score wins. With no wanted size the area leads and depth breaks ties: 32x32 at 32
  // bits scores -65568. Otherwise each pixel of difference costs 1000: for a wanted 16x16, that
  // size scores -32 at 32 bits and -8 at 8 bits, while 24x24 at 32 bits scores 15968.
  auto score = [&](const Entry& e) {
    if (wantW <= 0 || wantH <= 0) return -(e.w * e.h * 64 + e.bpp);
    return std::abs(e.w - wantW) * 1000 + std::abs(e.h - wantH) * 1000 - e.bpp;
  };
  // Of entries with equal scores, the first in the directory is taken.
  const Entry best = *std::min_element(entries.begin(), entries.end(),
                                       [&](const Entry& a, const Entry& b) { return score(a) < score(b); });
  const std::uint8_t* p = data + best.offset;
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Such an entry is a whole PNG file with its own transparency, so no mask is read for it.
  if (best.size >= 8 && std::memcmp(p, kPng, 8) == 0) {
    Image img;
    if (!DecodePng(p, best.size, img, error)) return false;
    out.color = std::move(img.frames[0]);
    out.hasMask = false;
    return true;
  }
  LeReader dr(p, best.size);
  DibInfo info;
  if (!ReadDibHeader(dr, info, true, error)) return false;
  // Only 32-bit entries have room for alpha; ReadDibPixels clears the flag if all pixels turn out
  // opaque.
  bool alpha = info.bpp == 32;
  if (!ReadDibPixels(p, best.size, dr.Pos(), info, out.color, alpha, error)) return false;
  // The AND mask follows the colour rows; old icons may leave it out.
  const unsigned long long colorStride =
      ((static_cast<unsigned long long>(info.width) * info.bpp + 31) / 32) * 4;
  // This cannot pass the end of the entry, as ReadDibPixels has already found that the colour rows
  // fit.
  const size_t maskPos =
      dr.Pos() + static_cast<size_t>(colorStride * static_cast<unsigned long long>(info.height));
  // The mask has one bit per pixel and its own padding: a width of 48 takes 8 bytes a row.
  const unsigned long long maskStride = ((static_cast<unsigned long long>(info.width) + 31) / 32) * 4;
  // Black in the mask means the pixel shows, white that it is transparent. It starts black, so a
  // missing mask hides nothing.
  out.mask = Surface(info.width, info.height, 0xFF000000u);
  out.hasMask = false;
  if (maskPos <= best.size &&
      maskStride * static_cast<unsigned long long>(info.height) <= best.size - maskPos) {
    out.hasMask = true;
    for (int y = 0; y < info.height; ++y) {
      const std::uint8_t* row =
          p + maskPos + static_cast<size_t>(maskStride) * static_cast<size_t>(info.height - 1 - y);
      for (int x = 0; x < info.width; ++x)
        if ((row[x / 8] >> (7 - x % 8)) & 1) out.mask.Row(y)[x] = 0xFFFFFFFFu;
    }
  }
  if (alpha) {  // 32-bit entries of old icons leave alpha at 0 everywhere and rely on the mask
    bool anyVisible = false;
    for (int y = 0; y < info.height && !anyVisible; ++y)
      for (int x = 0; x < info.width; ++x)
        if (out.color.Row(y)[x] >> 24) {
          anyVisible = true;
          break;
        }
    // From here on the entry is treated like one without alpha; otherwise the whole icon would be
    // invisible.
    if (!anyVisible) alpha = false;
  }
  // Without alpha, the mask decides what shows; with alpha, the alpha channel does.
  for (int y = 0; y < info.height; ++y)
    for (int x = 0; x < info.width; ++x) {
      // Masked pixels lose their top byte but keep their colour bits, and the others become
      // opaque. After this the alpha of the colour image alone tells what shows.
      std::uint32_t& c = out.color.Row(y)[x];
      if (!alpha)
        c = (out.hasMask && out.mask.Row(y)[x] == 0xFFFFFFFFu) ? (c & 0x00FFFFFFu) : (c | 0xFF000000u);
    }
  // Builds the missing mask from alpha. Only fully transparent pixels are masked out; an alpha of
  // 1 already counts as visible.
  if (alpha && !out.hasMask) {
    out.hasMask = true;
    for (int y = 0; y < info.height; ++y)
      for (int x = 0; x < info.width; ++x)
        out.mask.Row(y)[x] = (out.color.Row(y)[x] >> 24) == 0 ? 0xFFFFFFFFu : 0xFF000000u;
  }
  return true;
}

std::vector<std::uint8_t> EncodeBmp(const Surface& s, int bitsPerPixel) {
  // Any depth other than 32 is written as 24 bits, which drops alpha.
  const int bpp = bitsPerPixel == 32 ? 32 : 24;
  const std::uint32_t stride = static_cast<std::uint32_t>(((s.width * bpp + 31) / 32) * 4);
  // The 40-byte header has no place for an alpha mask, so 32-bit images use the 108-byte one with
  // bit fields.
  const std::uint32_t headerSize = bpp == 32 ? 108 : 40;
  const std::uint32_t offBits = 14 + headerSize;
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(s.height);
  std::vector<std::uint8_t> o;
  o.reserve(offBits + imageSize);
  Put16(o, 0x4D42);
  Put32(o, offBits + imageSize);
  Put32(o, 0);
  Put32(o, offBits);
  Put32(o, headerSize);
  Put32(o, static_cast<std::uint32_t>(s.width));
  // A positive height declares bottom-up rows, which the loop below has to match.
  Put32(o, static_cast<std::uint32_t>(s.height));
  Put16(o, 1);
  Put16(o, static_cast<std::uint32_t>(bpp));
  Put32(o, bpp == 32 ? BI_BITFIELDS : BI_RGB);
  Put32(o, imageSize);
  Put32(o, 2835);
  Put32(o, 2835);
  Put32(o, 0);
  Put32(o, 0);
  if (bpp == 32) {
    Put32(o, 0x00FF0000);
    Put32(o, 0x0000FF00);
    Put32(o, 0x000000FF);
    Put32(o, 0xFF000000u);
    Put32(o, 0x73524742);  // 'sRGB'
    // The fields so far take 60 bytes, and these 48 fill the header to 108. offBits counts on
    // exactly that size.
    for (int i = 0; i < 12; ++i) Put32(o, 0);
  }
  for (int y = s.height - 1; y >= 0; --y) {
    const std::uint32_t* row = s.Row(y);
    // Padding is counted from the row's own start, since the headers need not end on a multiple of
    // 4. One 24-bit pixel takes 3 bytes and 1 of padding.
    const size_t rowStart = o.size();
    for (int x = 0; x < s.width; ++x) {
      const std::uint32_t v = row[x];
      o.push_back(static_cast<std::uint8_t>(v));
      o.push_back(static_cast<std::uint8_t>(v >> 8));
      o.push_back(static_cast<std::uint8_t>(v >> 16));
      if (bpp == 32) o.push_back(static_cast<std::uint8_t>(v >> 24));
    }
    while (o.size() - rowStart < stride) o.push_back(0);
  }
  return o;
}

// Each test checks the length before it touches a byte, so empty data gives Unknown without being
// read. Only the first bytes are compared; the decoders make the fuller checks.
Format Sniff(const std::uint8_t* d, size_t n) {
  if (n >= 2 && d[0] == 'B' && d[1] == 'M') return Format::Bmp;
  if (n >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G') return Format::Png;
  if (n >= 6 && std::memcmp(d, "GIF8", 4) == 0) return Format::Gif;
  if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return Format::Jpeg;
  if (n >= 4 && d[0] == 0 && d[1] == 0 && (d[2] == 1 || d[2] == 2) && d[3] == 0) return Format::Ico;
  return Format::Unknown;
}

bool Decode(const std::uint8_t* data, size_t size, Image& out, std::string& error) {
  // A null pointer with size 0 passes and ends as an unknown format, because Sniff reads nothing
  // then.
  if (!data && size) return error = "no data", false;
  switch (Sniff(data, size)) {
    case Format::Bmp:
      return DecodeBmp(data, size, out, error);
    case Format::Png:
      return DecodePng(data, size, out, error);
    case Format::Gif:
      return DecodeGif(data, size, out, error);
    case Format::Jpeg:
      return DecodeJpeg(data, size, out, error);
    case Format::Ico: {
      Icon icon;
      // The zero sizes ask for the largest image in the file.
      if (!DecodeIco(data, size, 0, 0, icon, error)) return false;
      out = Image{};
      out.format = Format::Ico;
      out.frames.push_back(std::move(icon.color));
      out.delaysCs.push_back(0);
      // The mask is dropped with the Icon, but DecodeIco has already worked it into the alpha of
      // the colour image, so callers must honour that alpha.
      out.hasAlpha = true;
      return true;
    }
    default:
      return error = "unknown image format", false;
  }
}

}  // namespace gdi::codec
