// GIF through giflib's record reader, so that every frame is checked before anything is allocated.
// Frames are composed onto the logical screen with their disposal and transparency; each frame of
// the result is the whole screen as it shows at that moment.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/base/WinTypes.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/gdi/SurfaceDC.h"

namespace gdi::codec {
namespace {

// Turns GIF bytes in memory into full-screen pictures, and writes pictures out as a GIF file.
// Decoding reads through a cursor that moves as giflib asks for bytes, walks the records in file
// order and draws each image onto one shared canvas, which is copied into the result after each
// complete image. A control extension's delay, disposal and transparent index are held until the
// next image takes them. Writing maps each pixel to a fixed palette and adds extensions only when
// there is more than one frame.
struct Source {
  const std::uint8_t* data;
  size_t size;
  size_t pos;
};

// Hands over at most what is left, so a short count, or 0 at the end, is how giflib learns that
// the data ran out.
int OnRead(GifFileType* gif, GifByteType* out, int n) {
  auto* src = static_cast<Source*>(gif->UserData);
  if (n <= 0) return 0;
  const size_t take = std::min(static_cast<size_t>(n), src->size - src->pos);
  std::memcpy(out, src->data + src->pos, take);
  src->pos += take;
  return static_cast<int>(take);
}

// Closes the reader on each return path of DecodeGif, including the early size errors.
struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int err = 0;
    if (gif) DGifCloseFile(gif, &err);
  }
};

}  // namespace

bool DecodeGif(const std::uint8_t* data, size_t size, Image& out, std::string& error) {
  Source src{data, size, 0};
  int err = 0;
  GifFileType* gif = DGifOpen(&src, OnRead, &err);
  if (!gif) return error = "not a GIF file", false;
  GifCloser closer{gif};
  const int sw = gif->SWidth, sh = gif->SHeight;
  if (sw <= 0 || sh <= 0) return error = "bad screen size", false;
  // The product is taken in 64 bits, so two large sides cannot overflow an int before the
  // comparison.
  if (sw > kMaxDimension || sh > kMaxDimension || static_cast<long long>(sw) * sh > kMaxPixels)
    return error = "image too large", false;
  const long long screenPixels = static_cast<long long>(sw) * sh;

  Image img;
  img.format = Format::Gif;
  Surface canvas(sw, sh, 0);
  Surface previous;
  // Holds the control values for the next image only; haveGcb tells real values from these
  // defaults.
  GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  bool haveGcb = false;
  std::vector<GifPixelType> line;
  std::string failure;
  int lastDisposal = DISPOSAL_UNSPECIFIED;
  RECT lastRect{0, 0, 0, 0};

  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
      failure = "damaged file";
      break;
    }
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) {
        failure = "damaged extension";
        break;
      }
      // ext[0] is the block's length and the data starts at ext + 1. It must be read before the
      // loop below, which moves ext on to the following sub-blocks.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        DGifExtensionToGCB(ext[0], ext + 1, &gcb);
        haveGcb = true;
      }
      bool bad = false;
      // The remaining sub-blocks have to be consumed up to the terminator, where ext becomes null,
      // or the next record type would be read from the middle of this extension.
      while (ext) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) {
          bad = true;
          break;
        }
      }
      if (bad) {
        failure = "damaged extension";
        break;
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) {
      failure = "damaged image descriptor";
      break;
    }
    // The total counts the frame about to be added: each one stores a whole screen, however small
    // its own rectangle is.
    if (static_cast<int>(img.frames.size()) >= kMaxFrames ||
        screenPixels * static_cast<long long>(img.frames.size() + 1) > kMaxAnimationPixels) {
      break;  // the animation ends at the limit
    }
    const GifImageDesc& d = gif->Image;
    // A frame's own colour table takes precedence over the global one.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (d.Width <= 0 || d.Height <= 0) {
      failure = "bad frame size";
      break;
    }
    if (!map || !map->Colors) {
      failure = "no colour table";
      break;
    }

    // The previous frame's disposal, applied before this frame is drawn.
    if (lastDisposal == DISPOSE_BACKGROUND) {
      // Clears only the last frame's rectangle, to transparent black. That rectangle may reach
      // outside the screen, so it is clamped here.
      for (int y = std::max(0, static_cast<int>(lastRect.top));
           y < std::min(sh, static_cast<int>(lastRect.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(lastRect.left));
             x < std::min(sw, static_cast<int>(lastRect.right)); ++x)
          canvas.Row(y)[x] = 0;
    } else if (lastDisposal == DISPOSE_PREVIOUS && previous.width == sw) {
      canvas = previous;
    }
    const int disposal = haveGcb ? gcb.DisposalMode : DISPOSAL_UNSPECIFIED;
    // The copy is made after the old disposal and before any drawing, so it holds exactly what
    // must come back when this frame is removed.
    if (disposal == DISPOSE_PREVIOUS) previous = canvas;
    const int transparent = haveGcb ? gcb.TransparentColor : NO_TRANSPARENT_COLOR;
    if (transparent != NO_TRANSPARENT_COLOR) img.hasAlpha = true;

    line.assign(static_cast<size_t>(d.Width), 0);
    // Interlaced rows arrive in four passes. With a height of 10 they are 0, 8, then 4, then 2, 6,
    // then 1, 3, 5, 7, 9.
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    bool bad = false;
    auto putRow = [&](int row) {
      const int y = d.Top + row;
      // Rows and columns off the screen are dropped, yet their data is still read, which keeps the
      // decoder in step.
      if (y < 0 || y >= sh) return;
      std::uint32_t* dst = canvas.Row(y);
      for (int i = 0; i < d.Width; ++i) {
        const int x = d.Left + i;
        if (x < 0 || x >= sw) continue;
        const int idx = line[static_cast<size_t>(i)];
        // A transparent pixel leaves the canvas as it was, so earlier frames show through.
        if (idx == transparent) continue;
        // An index beyond the colour table has no colour to look up and is skipped likewise.
        if (idx >= map->ColorCount) continue;
        const GifColorType& c = map->Colors[idx];
        dst[x] = 0xFF000000u | (static_cast<std::uint32_t>(c.Red) << 16) |
                 (static_cast<std::uint32_t>(c.Green) << 8) | c.Blue;
      }
    };
    if (d.Interlace) {
      for (int pass = 0; pass < 4 && !bad; ++pass)
        for (int row = kStart[pass]; row < d.Height; row += kStep[pass]) {
          if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) {
            bad = true;
            break;
          }
          putRow(row);
        }
    } else {
      for (int row = 0; row < d.Height; ++row) {
        if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) {
          bad = true;
          break;
        }
        putRow(row);
      }
    }
    // The canvas may be half drawn at this point; leaving before the push keeps that picture out
    // of the result.
    if (bad) {
      failure = "damaged image data";
      break;
    }
    img.frames.push_back(canvas);
    img.delaysCs.push_back(haveGcb ? gcb.DelayTime : 0);
    if (haveGcb) img.hasDelays = true;
    lastDisposal = disposal;
    lastRect = RECT{d.Left, d.Top, d.Left + d.Width, d.Top + d.Height};
    // A control extension applies to one image, so the next image starts from the defaults unless
    // it brings its own.
    haveGcb = false;
    gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  }
  // A damaged later frame ends the animation at the last whole frame; with none, the file fails.
  if (img.frames.empty()) return error = failure.empty() ? "no frames" : failure, false;
  // The caller's image is replaced only on success; on failure just the error text changes.
  out = std::move(img);
  return true;
}

}  // namespace gdi::codec

// The writer: frames quantised to the 6x6x6 colour cube.
bool SaveSurfacesGif(const std::vector<Surface>& frames, const std::vector<int>& delaysCs,
                     const std::string& utf8Path) {
  if (frames.empty()) return false;
  const int w = frames[0].width, h = frames[0].height;
  // Each frame is written at 0,0 with the screen's size, so they must all match the first.
  for (const Surface& f : frames)
    if (f.width != w || f.height != h || w <= 0 || h <= 0) return false;
  int error = 0;
  GifFileType* gif = EGifOpenFileName(utf8Path.c_str(), false, &error);
  if (!gif) return false;
  GifColorType colours[256] = {};
  // The index is red * 36 + green * 6 + blue, with levels 51 apart. Entry 100 gives levels 2, 4,
  // 4, which is the colour 102, 204, 204. Entries from 216 up stay black and no pixel uses them.
  for (int i = 0; i < 216; ++i)
    colours[i] = GifColorType{static_cast<GifByteType>(i / 36 * 51), static_cast<GifByteType>(i / 6 % 6 * 51),
                              static_cast<GifByteType>(i % 6 * 51)};
  ColorMapObject* map = GifMakeMapObject(256, colours);
  const bool animated = frames.size() > 1;
  // Must come before the screen descriptor, because the version is written along with it.
  if (animated) EGifSetGifVersion(gif, true);
  bool ok = map && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
  if (ok && animated) {
    // The application extension that makes the animation loop forever.
    static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0};
    ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kNetscape, kNetscape) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  }
  // Rounds 0..255 to the nearest of six levels: 25 gives 252 / 255 = 0, 26 gives 257 / 255 = 1,
  // and 255 gives 5.
  auto level = [](std::uint32_t v) { return static_cast<int>((v * 5 + 127) / 255); };
  std::vector<GifPixelType> row(static_cast<size_t>(w));
  for (size_t f = 0; ok && f < frames.size(); ++f) {
    if (animated) {
      // A list shorter than the frames repeats its last delay; an empty list means 10 hundredths
      // of a second for each frame.
      const int delay = delaysCs.empty() ? 10 : delaysCs[std::min(f, delaysCs.size() - 1)];
      GraphicsControlBlock gcb{};
      // Nothing needs to be erased between frames, as each covers the whole screen with opaque
      // pixels.
      gcb.DisposalMode = DISPOSE_DO_NOT;
      gcb.DelayTime = std::max(0, delay);
      gcb.TransparentColor = NO_TRANSPARENT_COLOR;
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y) {
      const std::uint32_t* p = frames[f].Row(y);
      for (int x = 0; x < w; ++x)
        row[static_cast<size_t>(x)] = static_cast<GifPixelType>(level((p[x] >> 16) & 0xFF) * 36 +
                                                                level((p[x] >> 8) & 0xFF) * 6 + level(p[x] & 0xFF));
      ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
    }
  }
  // The writer keeps its own copy of the map, so this one is freed here; a null map is accepted.
  GifFreeMapObject(map);
  // Uses &= rather than && so that the file is closed even after an earlier failure.
  ok &= EGifCloseFile(gif, &error) == GIF_OK;
  return ok;
}
