// JPEG through libjpeg-turbo, from memory.
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

#include "platform/gdi/ImageCodec.h"

namespace gdi::codec {
namespace {

// Decodes a JPEG held in memory into one opaque picture. libjpeg reports trouble through
// callbacks, which find their state by casting the library's error pointer back to this struct, so
// pub must stay the first member. Fatal errors and the scan limit store a message and jump back
// into DecodeJpeg, which frees the decoder and returns false. Running out of data is only a
// warning to libjpeg, so it is recorded in a flag and turned into a failure at the end.
struct ErrorMgr {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool truncated;
};

void OnError(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<ErrorMgr*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  // libjpeg requires that error_exit does not return.
  std::longjmp(e->jump, 1);
}

// Negative levels are warnings; other messages are dropped instead of being printed.
void OnMessage(j_common_ptr cinfo, int level) {
  auto* e = reinterpret_cast<ErrorMgr*>(cinfo->err);
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) e->truncated = true;
}

// Ends progressive files with absurd numbers of scans, which would only burn time.
void OnProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->is_decompressor && d->input_scan_number > 300) {
    auto* e = reinterpret_cast<ErrorMgr*>(cinfo->err);
    std::snprintf(e->message, sizeof e->message, "too many scans");
    std::longjmp(e->jump, 1);
  }
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, size_t size, Image& out, std::string& error) {
  jpeg_decompress_struct cinfo{};
  ErrorMgr err{};
  jpeg_progress_mgr progress{};
  Surface pixels;
  std::vector<std::uint8_t> row;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  // Reached again by longjmp. cinfo starts zeroed, so destroying it is harmless even if creation
  // itself failed.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    error = err.message[0] ? err.message : "damaged file";
    return false;
  }
  jpeg_create_decompress(&cinfo);
  progress.progress_monitor = OnProgress;
  // Set after creation, which zeroes the struct apart from its error pointer and client data.
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return error = "no image", false;
  }
  if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kMaxDimension ||
      cinfo.image_height > kMaxDimension ||
      static_cast<long long>(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
    jpeg_destroy_decompress(&cinfo);
    return error = "image too large", false;
  }
  // libjpeg does not convert these two to RGB, so they are taken as CMYK and converted by hand
  // below.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  pixels = Surface(w, h, 0xFF000000u);
  row.resize(static_cast<size_t>(w) * 4);
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW rp = cmyk ? row.data() : reinterpret_cast<JSAMPROW>(pixels.Row(y));
    if (jpeg_read_scanlines(&cinfo, &rp, 1) != 1) break;
    if (cmyk) {
      // Adobe writes inverted CMYK.
      for (int x = 0; x < w; ++x) {
        const unsigned c = row[x * 4], m = row[x * 4 + 1], yy = row[x * 4 + 2], k = row[x * 4 + 3];
        // With inverted values 255 means no ink, so multiplying by k darkens: c = 200 and k = 128
        // give red 100.
        pixels.Row(y)[x] = 0xFF000000u | ((c * k / 255) << 16) | ((m * k / 255) << 8) | (yy * k / 255);
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  // Tested last, since the warning can come at any point up to the finish.
  if (err.truncated) return error = "truncated file", false;
  for (auto& p : pixels.pixels) p |= 0xFF000000u;
  out = Image{};
  out.format = Format::Jpeg;
  out.frames.push_back(std::move(pixels));
  out.delaysCs.push_back(0);
  return true;
}

}  // namespace gdi::codec
