// PNG through libpng, reading from and writing to memory.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/gdi/ImageCodec.h"

namespace gdi::codec {
namespace {

// Converts between PNG bytes in memory and a 32-bit surface. Reading steps a cursor through the
// input and asks libpng to expand each colour type to four bytes per pixel, stored straight into
// the surface's rows; writing appends to a byte vector. Errors in either direction do not return:
// they jump to the setjmp point of the running function, which frees the libpng structs and
// returns false.
struct ReadState {
  const std::uint8_t* data;
  size_t size;
  size_t pos;
  char message[128];
};

// Keeps the message in ReadState, because the jump carries no text back to DecodePng.
void OnError(png_structp png, png_const_charp msg) {
  auto* st = static_cast<ReadState*>(png_get_error_ptr(png));
  if (st) std::snprintf(st->message, sizeof st->message, "%s", msg ? msg : "error");
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Compares with the bytes left instead of adding to pos, so a huge n cannot wrap round.
void OnRead(png_structp png, png_bytep out, png_size_t n) {
  auto* st = static_cast<ReadState*>(png_get_io_ptr(png));
  if (n > st->size - st->pos) png_error(png, "truncated file");
  std::memcpy(out, st->data + st->pos, n);
  st->pos += n;
}

void OnWrite(png_structp png, png_bytep in, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), in, in + n);
}
// The vector already holds everything written, so there is nothing to flush.
void OnFlush(png_structp) {}

}  // namespace

bool DecodePng(const std::uint8_t* data, size_t size, Image& out, std::string& error) {
  ReadState st{data, size, 0, "damaged file"};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, OnError, OnWarning);
  if (!png) return error = "out of memory", false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return error = "out of memory", false;
  }
  // Declared before setjmp, so a longjmp back here skips no destructor.
  Surface pixels;
  std::vector<png_bytep> rows;
  bool alpha = false;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = st.message;
    return false;
  }
  png_set_read_fn(png, &st, OnRead);
  // Makes libpng reject oversized sides while it reads the header; the pixel total is checked
  // separately below.
  png_set_user_limits(png, kMaxDimension, kMaxDimension);
  png_set_chunk_malloc_max(png, 8u * 1024 * 1024);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
  if (w == 0 || h == 0 || static_cast<long long>(w) * h > kMaxPixels) png_error(png, "image too large");
  // A tRNS chunk gives transparency to images without an alpha channel, so both sources count.
  alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  // Palette entries become RGB, small grey depths become 8 bits and tRNS becomes an alpha channel.
  png_set_expand(png);
  png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  // Without alpha a pixel would take three bytes; the filler adds an opaque fourth one.
  if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Must follow all the transforms, as it fixes the row size that is checked next.
  png_read_update_info(png, info);
  // The rows are written directly into the surface, so any other size would overrun or misplace
  // them. A width of 100 must give 400 bytes.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "unexpected pixel layout");
  pixels = Surface(static_cast<int>(w), static_cast<int>(h), 0);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(pixels.Row(static_cast<int>(y)));
  png_read_image(png, rows.data());
  // Reads on to the end chunk, so a file cut off after its pixels still fails.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  out = Image{};
  out.format = Format::Png;
  out.frames.push_back(std::move(pixels));
  out.delaysCs.push_back(0);
  out.hasAlpha = alpha;
  return true;
}

bool EncodePng(const Surface& s, std::vector<std::uint8_t>& out) {
  out.clear();
  if (s.width <= 0 || s.height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows(static_cast<size_t>(s.height));
  // A null info ends the test before setjmp; otherwise later libpng errors come back here, and the
  // partly written bytes are discarded.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return false;
  }
  png_set_write_fn(png, &out, OnWrite, OnFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The surface stores blue first, while the file wants red first.
  png_set_bgr(png);
  for (int y = 0; y < s.height; ++y)
    rows[static_cast<size_t>(y)] = reinterpret_cast<png_bytep>(const_cast<std::uint32_t*>(s.Row(y)));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace gdi::codec
