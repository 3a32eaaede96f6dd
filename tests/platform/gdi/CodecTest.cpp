/*
 * Builds small image files in memory, decodes them and compares the pixels, then damages the files
 * and expects a refusal. BMP and PNG files come from the project's encoders or are written field
 * by field, GIF and JPEG files from giflib and libjpeg, and the icon by hand. Most tests share the
 * same path: make the bytes, decode them, check the frames, then pass the same bytes to the prefix
 * check, which cuts them at each length. Nothing is read from disk and no state is shared between
 * tests.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstring>

#include "platform/gdi/ImageCodec.h"

using namespace gdi::codec;

namespace {

// Low byte first, as BMP and ICO files store their numbers; bits above the sixteenth are dropped.
void Put16(std::vector<std::uint8_t>& o, unsigned v) {
  o.push_back(static_cast<std::uint8_t>(v));
  o.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
  Put16(o, v & 0xFFFF);
  Put16(o, v >> 16);
}

// A paletted BMP (1, 4 or 8 bits) of `w` x `h` whose pixel (x, y) has palette index idx(x, y).
std::vector<std::uint8_t> MakePalettedBmp(int bpp, int w, int h, bool topDown,
                                          const std::vector<std::uint32_t>& palette, int (*idx)(int, int)) {
  // Rows are padded to whole groups of 4 bytes: 9 pixels take 4 bytes at 1 bit, 8 at 4 bits and 12
  // at 8 bits.
  const int stride = ((w * bpp + 31) / 32) * 4;
  std::vector<std::uint8_t> o;
  // Pixels start after the 14-byte file header, the 40-byte info header and 4 bytes per colour;
  // with two colours that is 62.
  const std::uint32_t off = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
  Put16(o, 0x4D42);
  Put32(o, off + static_cast<std::uint32_t>(stride * h));
  Put32(o, 0);
  Put32(o, off);
  Put32(o, 40);
  Put32(o, static_cast<std::uint32_t>(w));
  // A negative height marks rows stored from the top down.
  Put32(o, static_cast<std::uint32_t>(topDown ? -h : h));
  Put16(o, 1);
  Put16(o, static_cast<unsigned>(bpp));
  // These are the last six header fields, from compression on. Only the fifth, the number of
  // colours, is set; zero compression means plain rows.
  for (int i = 0; i < 6; ++i) Put32(o, i == 4 ? static_cast<std::uint32_t>(palette.size()) : 0);
  for (std::uint32_t c : palette) Put32(o, c & 0xFFFFFF);  // stored B, G, R, 0
  for (int row = 0; row < h; ++row) {
    const int y = topDown ? row : h - 1 - row;
    std::vector<std::uint8_t> line(static_cast<size_t>(stride), 0);
    for (int x = 0; x < w; ++x) {
      const int v = idx(x, y);
      const int bit = x * bpp;
      // The leftmost pixel takes the highest bits. At 1 bit, x = 8 goes to byte 1, shifted by 7;
      // at 4 bits, x = 1 goes to byte 0, shifted by 0. OR works because the line starts zeroed,
      // and idx must return a value that fits in bpp bits.
      line[static_cast<size_t>(bit / 8)] |= static_cast<std::uint8_t>(v << (8 - bpp - bit % 8));
    }
    o.insert(o.end(), line.begin(), line.end());
  }
  return o;
}

// With alpha, column 0 is fully transparent and each further column adds 40. The colour terms are
// not masked, so keep w at 9 or less and h at 13 or less: x = 9 would give 270 and spill into the
// alpha byte.
Surface Pattern(int w, int h, bool alpha) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.Row(y)[x] = (alpha ? static_cast<std::uint32_t>((x * 40) & 0xFF) << 24 : 0xFF000000u) |
                    static_cast<std::uint32_t>(x * 30 << 16 | y * 20 << 8 | (x + y) * 7);
  return s;
}

bool Decodes(const std::vector<std::uint8_t>& bytes, Image& img) {
  std::string error;
  return Decode(bytes.data(), bytes.size(), img, error);
}

// Every prefix of a valid file fails cleanly or decodes; none may crash (ASan watches).
void ExpectPrefixesFailCleanly(const std::vector<std::uint8_t>& bytes, size_t mustFailBelow) {
  // Starts at zero bytes, so empty input is covered; the complete file is left out.
  for (size_t n = 0; n < bytes.size(); ++n) {
    Image img;
    std::string error;
    const bool ok = Decode(bytes.data(), n, img, error);
    // Shorter prefixes must fail and give a message. From this length on either result is
    // accepted, since some formats can lose their tail.
    if (n < mustFailBelow) {
      EXPECT_FALSE(ok) << "prefix " << n;
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace

TEST(BmpCodec, PalettedDepthsBothRowOrders) {
  const std::vector<std::uint32_t> pal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  struct Case {
    int bpp;
    bool topDown;
  };
  const Case cases[] = {{1, false}, {1, true}, {4, false}, {4, true}, {8, false}, {8, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.bpp << (k.topDown ? " top-down" : " bottom-up"));
    auto idx = [](int x, int y) { return (x + y) % 2; };
    auto bytes = MakePalettedBmp(k.bpp, 9, 3, k.topDown, {pal[0], pal[1]}, idx);
    Image img;
    ASSERT_TRUE(Decodes(bytes, img));
    ASSERT_EQ(img.frames.size(), 1u);
    const Surface& s = img.frames[0];
    EXPECT_EQ(s.width, 9);
    EXPECT_EQ(s.height, 3);
    // The fourth byte of a palette entry is stored as 0 but must not be read as alpha: the colours
    // come out opaque.
    EXPECT_EQ(s.Row(0)[0], 0xFF000000u);
    EXPECT_EQ(s.Row(0)[1], 0xFFFF0000u);
    EXPECT_EQ(s.Row(2)[8], 0xFF000000u);
    EXPECT_EQ(s.Row(1)[8], 0xFFFF0000u);
  }
}

TEST(BmpCodec, RoundTripKeepsPixels) {
  struct Case {
    int bpp;
    bool alpha;
  };
  for (const Case& k : {Case{24, false}, Case{32, true}, Case{32, false}}) {
    SCOPED_TRACE(k.bpp);
    const Surface s = Pattern(7, 5, k.alpha);  // odd width exercises row padding
    Image img;
    ASSERT_TRUE(Decodes(EncodeBmp(s, k.bpp), img));
    const Surface& d = img.frames[0];
    ASSERT_EQ(d.width, 7);
    for (size_t i = 0; i < s.pixels.size(); ++i) {
      // 24 bits have no room for alpha, so the decoder has to supply 255.
      const std::uint32_t want = k.bpp == 24 ? (s.pixels[i] | 0xFF000000u) : s.pixels[i];
      ASSERT_EQ(d.pixels[i], want) << i;
    }
    // The flag follows the pixels, not the depth: the opaque 32-bit image must report no alpha.
    EXPECT_EQ(img.hasAlpha, k.alpha);
  }
}

TEST(BmpCodec, DamagedAndLyingFilesFail) {
  const auto good = EncodeBmp(Pattern(4, 4, false), 24);
  ExpectPrefixesFailCleanly(good, good.size());
  struct Case {
    const char* what;
    size_t offset;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"width beyond the limit", 18, 100000},
      {"height claims more rows than the data", 22, 5000},
      {"zero width", 18, 0},
      {"unknown header size", 14, 77},
      {"run-length compression", 30, 1},
      {"bit depth 7", 28, 7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto bad = good;
    // The depth field has two bytes; writing four would run into the compression field at offset
    // 30, and each case should falsify one field only.
    if (k.offset == 28) {
      bad[28] = static_cast<std::uint8_t>(k.value);
      bad[29] = 0;
    } else {
      // Low byte first: 100000 is 0x186A0 and is written as A0 86 01 00.
      for (int i = 0; i < 4; ++i) bad[k.offset + i] = static_cast<std::uint8_t>(k.value >> (8 * i));
    }
    Image img;
    std::string error;
    EXPECT_FALSE(Decode(bad.data(), bad.size(), img, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(PngCodec, RoundTripWithAlphaAndDamage) {
  const Surface s = Pattern(6, 4, true);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(EncodePng(s, bytes));
  Image img;
  ASSERT_TRUE(Decodes(bytes, img));
  EXPECT_EQ(img.format, Format::Png);
  EXPECT_TRUE(img.hasAlpha);
  // Exact equality also covers column 0, where alpha is 0: its colour values must survive although
  // they are invisible.
  EXPECT_EQ(img.frames[0].pixels, s.pixels);
  ExpectPrefixesFailCleanly(bytes, bytes.size() - 12);  // the IEND chunk may go missing harmlessly
  auto corrupt = bytes;
  // PNG chunks carry a checksum, so a changed byte in the middle must be noticed, not shown as
  // wrong pixels.
  corrupt[corrupt.size() / 2] ^= 0x55;
  Image img2;
  std::string error;
  EXPECT_FALSE(Decode(corrupt.data(), corrupt.size(), img2, error));
}

namespace {

struct GifBuffer {
  std::vector<std::uint8_t> bytes;
};

// Called by giflib for each piece of output; UserData is the pointer given to EGifOpen. A return
// value other than n would count as a write error.
int GifWrite(GifFileType* gif, const GifByteType* data, int n) {
  auto* b = static_cast<GifBuffer*>(gif->UserData);
  b->bytes.insert(b->bytes.end(), data, data + n);
  return n;
}

// A 4 x 2 animation: frame 1 fills red; frame 2 paints blue at the left half with colour 0 transparent
// on the right, disposed to background; frame 3 paints green at (3, 1) only.
std::vector<std::uint8_t> MakeGif() {
  GifBuffer buf;
  int err = 0;
  GifFileType* gif = EGifOpen(&buf, GifWrite, &err);
  // Frame pixels are indices into this table: 1 red, 2 blue, 3 green. GifMakeMapObject needs a
  // power of two as the count.
  GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  // Must precede the screen descriptor, which writes the version header; the control extensions
  // used below belong to GIF89.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 4, 2, 2, 0, map);
  auto frame = [&](int delay, int disposal, int transparent, int left, int top, int w, int h,
                   const GifPixelType* px) {
    GraphicsControlBlock gcb{disposal, false, delay, transparent};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    // A control extension applies to the image that follows it, so it is written before the image
    // descriptor.
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    EGifPutImageDesc(gif, left, top, w, h, false, nullptr);
    for (int y = 0; y < h; ++y) EGifPutLine(gif, const_cast<GifPixelType*>(px + y * w), w);
  };
  const GifPixelType red[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  const GifPixelType blue[8] = {2, 2, 0, 0, 2, 2, 0, 0};
  const GifPixelType green[1] = {3};
  frame(10, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, 0, 0, 4, 2, red);
  frame(25, DISPOSE_BACKGROUND, 0, 0, 0, 4, 2, blue);
  frame(0, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, 3, 1, 1, 1, green);
  // Closing writes the trailer byte, so the buffer is complete only after this call.
  EGifCloseFile(gif, &err);
  // giflib made its own copy of the map for the screen, so this one is still ours to free.
  GifFreeMapObject(map);
  return buf.bytes;
}

}  // namespace

TEST(GifCodec, FramesComposedWithDisposalTransparencyAndDelays) {
  const auto bytes = MakeGif();
  Image img;
  ASSERT_TRUE(Decodes(bytes, img));
  ASSERT_EQ(img.frames.size(), 3u);
  EXPECT_EQ(img.delaysCs, (std::vector<int>{10, 25, 0}));
  EXPECT_TRUE(img.hasDelays);
  constexpr std::uint32_t R = 0xFFFF0000u, B = 0xFF0000FFu, G = 0xFF00FF00u;
  // Each decoded frame is the whole 4 x 2 canvas, even where the file stores a smaller image, as
  // for frame 3.
  EXPECT_EQ(img.frames[0].pixels, (std::vector<std::uint32_t>{R, R, R, R, R, R, R, R}));
  // Transparent pixels show the frame below.
  EXPECT_EQ(img.frames[1].pixels, (std::vector<std::uint32_t>{B, B, R, R, B, B, R, R}));
  // Frame 2 went back to the (transparent) background before frame 3 was drawn.
  EXPECT_EQ(img.frames[2].pixels, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 0, G}));
}

TEST(GifCodec, TruncationKeepsWholeFramesOrFails) {
  const auto bytes = MakeGif();
  // Header, screen descriptor and four colours take 6 + 7 + 12 = 25 bytes, so a prefix under 30
  // cannot contain an image yet.
  ExpectPrefixesFailCleanly(bytes, 30);
  // Cut inside the last frame: the first two remain.
  Image img;
  std::string error;
  // Six bytes off the end remove the trailer and part of the third image's data.
  ASSERT_TRUE(Decode(bytes.data(), bytes.size() - 6, img, error));
  EXPECT_EQ(img.frames.size(), 2u);
  // A screen claiming 60000 x 60000 is refused before anything is allocated.
  auto huge = bytes;
  // 60000 is 0xEA60, low byte first: width in bytes 6 and 7, height in 8 and 9.
  huge[6] = huge[8] = 0x60;
  huge[7] = huge[9] = 0xEA;
  EXPECT_FALSE(Decode(huge.data(), huge.size(), img, error));
}

namespace {

// One flat colour, because JPEG is lossy: without edges the decoded values stay close to r, g and
// b.
std::vector<std::uint8_t> MakeJpeg(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer and size 0, libjpeg allocates the memory itself and leaves it to
  // the caller to free.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so it is set first.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<std::uint8_t> row(static_cast<size_t>(w) * 3);
  for (int x = 0; x < w; ++x) {
    row[static_cast<size_t>(x) * 3] = r;
    row[static_cast<size_t>(x) * 3 + 1] = g;
    row[static_cast<size_t>(x) * 3 + 2] = b;
  }
  // The library advances next_scanline with each row written; the same row serves for the whole
  // height.
  while (c.next_scanline < c.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  // `out` and `size` are final only after jpeg_finish_compress.
  std::vector<std::uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

}  // namespace

TEST(JpegCodec, DecodesAndRefusesTruncation) {
  const auto bytes = MakeJpeg(16, 8, 200, 40, 90);
  Image img;
  ASSERT_TRUE(Decodes(bytes, img));
  const std::uint32_t p = img.frames[0].Row(4)[8];
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 200, 4);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 40, 4);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 90, 4);
  // The last two bytes are the end marker; without it the picture data is still complete, so that
  // prefix may decode.
  ExpectPrefixesFailCleanly(bytes, bytes.size() - 2);
}

TEST(IcoCodec, PicksTheNearestEntryAndReadsTheMask) {
  // One 2 x 2 entry of 24 bits with an AND mask: pixel (1, 0) transparent.
  std::vector<std::uint8_t> dib;
  Put32(dib, 40);
  Put32(dib, 2);
  Put32(dib, 4);  // twice the height: colour rows, then mask rows
  Put16(dib, 1);
  Put16(dib, 24);
  for (int i = 0; i < 6; ++i) Put32(dib, 0);
  // Rows bottom first, pixels as B, G, R: bottom green and white, top red and blue.
  const std::uint8_t colorRows[2][8] = {{0, 255, 0, 255, 255, 255, 0, 0}, {0, 0, 255, 255, 0, 0, 0, 0}};
  // Two pixels of 3 bytes are padded to 8 per row, as in a BMP; the 1-bit mask rows are padded to
  // 4.
  for (auto& r : colorRows) dib.insert(dib.end(), r, r + 8);
  // 0x40 is binary 01000000: the highest bit is x = 0, so this sets x = 1.
  const std::uint8_t maskRows[2][4] = {{0, 0, 0, 0},
                                       {0x40, 0, 0, 0}};  // bottom row, then top row with x = 1 set
  for (auto& r : maskRows) dib.insert(dib.end(), r, r + 4);
  std::vector<std::uint8_t> ico;
  Put16(ico, 0);
  Put16(ico, 1);
  Put16(ico, 1);
  ico.push_back(2);
  ico.push_back(2);
  ico.push_back(0);
  ico.push_back(0);
  Put16(ico, 1);
  Put16(ico, 24);
  Put32(ico, static_cast<std::uint32_t>(dib.size()));
  // The image starts after the 6-byte directory header and its single 16-byte entry.
  Put32(ico, 22);
  ico.insert(ico.end(), dib.begin(), dib.end());
  Icon icon;
  std::string error;
  // Asks for 32 x 32 although the only entry is 2 x 2: the nearest size is taken, and an exact
  // match is not required.
  ASSERT_TRUE(DecodeIco(ico.data(), ico.size(), 32, 32, icon, error)) << error;
  EXPECT_EQ(icon.color.Row(0)[0], 0xFFFF0000u);  // top-left red, opaque
  EXPECT_EQ(icon.color.Row(0)[1] >> 24, 0u);     // masked out
  EXPECT_EQ(icon.mask.Row(0)[1], 0xFFFFFFFFu);
  EXPECT_EQ(icon.color.Row(1)[1], 0xFFFFFFFFu);
  // The mask rows come last, so a cut of even one byte leaves the entry incomplete and must fail.
  ExpectPrefixesFailCleanly(ico, ico.size());
}
