/*
 * Holds an uncompressed bitmap as a header, a colour table for depths up to 8 bits and pixel rows
 * stored bottom-up, and loads, converts, edits and filters it. New sizes and formats go through
 * Allocate, which checks the header, sizes the buffers and points m_Rows into m_Pixels with the
 * top row first. Creating, loading and copying then fill those buffers, while the canvas edits
 * build a second image and copy it back. The row pointers belong to one pixel buffer, so code that
 * replaces m_Pixels must set them again.
 */
#include "looks/BitmapUtility.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/base/HostPath.h"
#include "platform/base/LeReader.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/ui/Window.h"

namespace {

// The largest bitmap accepted: 16384 x 16384 at 32 bits.
constexpr int kMaxSide = 16384;

// Rounds a row up to whole 32-bit words. Ten pixels at 24 bits are 240 bits, (240 + 31) / 32 is 8
// words, so the row takes 32 bytes.
int StrideOf(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

bool ValidDepth(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

// Keeps the top five bits of each channel: 0xFF8040 has 31, 16 and 8, which pack to 0x7E08.
DWORD Pack555(DWORD rgb) {
  DWORD r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
}

// Each channel's top bits are repeated in its low bits, so that 31 becomes 255 and not 248. The
// lost bits do not come back: 0x7E08 gives 0xFF8442.
DWORD Expand555(DWORD v) {
  DWORD r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
  return (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
}

}  // namespace

// The row pointers must go together with the pixels they point into.
void CImageTest::Clear() {
  m_header = BITMAPV4HEADER{};
  m_ColorTable.clear();
  m_Pixels.clear();
  m_Rows.clear();
  m_nStride = 0;
}

// The checks come before Clear, so a refused header leaves the image as it was. The header passed
// in must not be this image's own m_header, which Clear zeroes before it is copied.
bool CImageTest::Allocate(const BITMAPV4HEADER& header) {
  const int w = header.bV4Width, h = std::abs(header.bV4Height), bpp = header.bV4BitCount;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || !ValidDepth(bpp)) return false;
  if (header.bV4V4Compression != BI_RGB && header.bV4V4Compression != BI_BITFIELDS) return false;
  Clear();
  m_header = header;
  m_header.bV4Size = kBitmapV4HeaderBytes;
  // The stored height is positive whatever the sign was, so a caller that cares about top-down
  // order must note the sign beforehand.
  m_header.bV4Height = h;
  m_header.bV4Planes = 1;
  m_nStride = StrideOf(w, bpp);
  m_header.bV4SizeImage = static_cast<DWORD>(m_nStride) * static_cast<DWORD>(h);
  m_Pixels.assign(static_cast<size_t>(m_nStride) * static_cast<size_t>(h), 0);
  // The table has its full 2, 16 or 256 entries, so every pixel value of that depth is a valid
  // index into it.
  if (bpp <= 8) m_ColorTable.assign(static_cast<size_t>(1) << bpp, RGBQUAD{});
  m_Rows.resize(static_cast<size_t>(h));
  // The last row in memory is the top one: with a height of 3, row 0 starts two strides into the
  // buffer.
  for (int y = 0; y < h; ++y)
    m_Rows[static_cast<size_t>(y)] = m_Pixels.data() + static_cast<size_t>(h - 1 - y) * m_nStride;
  return true;
}

// A zero width or height means the screen's, and zero bits mean 32. Callers that compute a size
// must therefore rule out zero themselves. Masks are used only with BI_BITFIELDS.
bool CImageTest::Create(int width, int height, int bitsPerPixel, DWORD compression, const DWORD* masks,
                        bool grey) {
  if (width == 0) width = GetSystemMetrics(SM_CXSCREEN);
  if (height == 0) height = GetSystemMetrics(SM_CYSCREEN);
  if (bitsPerPixel == 0) bitsPerPixel = 32;
  BITMAPV4HEADER h;
  h.bV4Width = width;
  h.bV4Height = height;
  h.bV4BitCount = static_cast<WORD>(bitsPerPixel);
  h.bV4V4Compression = compression;
  if (compression == BI_BITFIELDS && masks) {
    h.bV4RedMask = masks[0];
    h.bV4GreenMask = masks[1];
    h.bV4BlueMask = masks[2];
  }
  if (!Allocate(h)) return false;
  if (grey && bitsPerPixel <= 8) {
    const int entries = static_cast<int>(m_ColorTable.size());
    // The steps are 255, 17 and 1 for 2, 16 and 256 entries, so the last entry comes out at
    // exactly 255.
    const int step = 255 / (entries - 1);
    for (int i = 0; i < entries; ++i) {
      BYTE v = static_cast<BYTE>(i * step);
      m_ColorTable[static_cast<size_t>(i)] = RGBQUAD{v, v, v, 0};
    }
  }
  return true;
}

// An empty source empties this image and counts as success. Copying onto itself must return early,
// because Allocate would clear the source.
bool CImageTest::CopyFrom(const CImageTest& other) {
  if (&other == this) return true;
  if (other.IsEmpty()) {
    Clear();
    return true;
  }
  if (!Allocate(other.m_header)) return false;
  m_Pixels = other.m_Pixels;
  m_ColorTable = other.m_ColorTable;
  // The assignment may have moved the pixels to another buffer, so the pointers from Allocate are
  // set again.
  for (int y = 0; y < Height(); ++y)
    m_Rows[static_cast<size_t>(y)] = m_Pixels.data() + static_cast<size_t>(Height() - 1 - y) * m_nStride;
  return true;
}

// No lengths are passed: colours must hold a full table for the depth, and pixels the stride times
// the height in bytes. A null pointer leaves that part zeroed.
bool CImageTest::CreateFromHeader(const BITMAPV4HEADER& header, const RGBQUAD* colours, const void* pixels) {
  if (header.bV4V4Compression == BI_RLE8 || header.bV4V4Compression == BI_RLE4) return false;
  if (!Allocate(header)) return false;
  if (colours && !m_ColorTable.empty()) std::copy_n(colours, m_ColorTable.size(), m_ColorTable.begin());
  if (pixels) std::memcpy(m_Pixels.data(), pixels, m_Pixels.size());
  return true;
}

// A file that cannot be opened leaves the current image alone, while one that opens but does not
// parse leaves it empty.
bool CImageTest::LoadFromFile(const char* path) {
  std::ifstream f(ToHostPath(path ? path : ""), std::ios::binary);
  if (!f) return false;
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return LoadFromMemory(bytes.data(), bytes.size());
}

// The image is cleared first and again on each later failure, so a false result means an empty
// image.
bool CImageTest::LoadFromMemory(const BYTE* data, size_t size) {
  Clear();
  if (!data) return false;
  LeReader r(data, size);
  // File header: "BM", file size, reserved, pixel offset at +10.
  WORD magic = 0, planes = 0, bpp = 0;
  DWORD fileSize = 0, reserved = 0, offset = 0, headerSize = 0;
  if (!r.U16(magic) || magic != 0x4D42 || !r.U32(fileSize) || !r.U32(reserved) || !r.U32(offset))
    return false;
  BITMAPV4HEADER h;
  // Forty bytes is the smallest header read here. Longer ones are accepted, and their extra fields
  // are passed over by the seeks below.
  if (!r.U32(headerSize) || headerSize < 40 || headerSize > size) return false;
  if (!r.I32(h.bV4Width) || !r.I32(h.bV4Height) || !r.U16(planes) || !r.U16(bpp) ||
      !r.U32(h.bV4V4Compression) || !r.U32(h.bV4SizeImage) || !r.I32(h.bV4XPelsPerMeter) ||
      !r.I32(h.bV4YPelsPerMeter) || !r.U32(h.bV4ClrUsed) || !r.U32(h.bV4ClrImportant))
    return false;
  h.bV4BitCount = bpp;
  if (h.bV4V4Compression == BI_BITFIELDS &&
      (!r.U32(h.bV4RedMask) || !r.U32(h.bV4GreenMask) || !r.U32(h.bV4BlueMask)))
    return false;
  // This value has no positive counterpart in an int, so it must be stopped before Allocate takes
  // the absolute value.
  if (h.bV4Height == INT32_MIN) return false;
  const bool topDown = h.bV4Height < 0;
  if (!Allocate(h)) return false;
  if (!m_ColorTable.empty()) {
    size_t entries = m_ColorTable.size();
    // A count of zero means a full table and a larger one is cut to fit. With a smaller count the
    // remaining entries stay black.
    if (h.bV4ClrUsed > 0 && h.bV4ClrUsed < entries) entries = h.bV4ClrUsed;
    // The table follows the 14-byte file header and the info header, at byte 54 for a 40-byte one.
    if (!r.Seek(14 + headerSize)) return Clear(), false;
    for (size_t i = 0; i < entries; ++i) {
      BYTE q[4];
      if (!r.Bytes(q, 4)) return Clear(), false;
      m_ColorTable[i] = RGBQUAD{q[0], q[1], q[2], q[3]};
    }
  }
  if (!r.Seek(offset) || !r.Bytes(m_Pixels.data(), m_Pixels.size())) return Clear(), false;
  // The rows were read in file order into a bottom-up buffer, so a top-down picture is upside down
  // until it is flipped.
  if (topDown) FlipVertically();
  return true;
}

// Swaps rows from both ends inwards, and the middle row of an odd height stays put. The progress
// is a percentage: a height of 5 takes two swaps and reports 50, then 100.
void CImageTest::FlipVertically(std::atomic<int>* progress) {
  const int h = Height();
  if (progress) progress->store(0);
  std::vector<BYTE> tmp(static_cast<size_t>(m_nStride));
  for (int y = 0; y < h / 2; ++y) {
    BYTE* a = Row(y);
    BYTE* b = Row(h - 1 - y);
    std::memcpy(tmp.data(), a, tmp.size());
    std::memcpy(a, b, tmp.size());
    std::memcpy(b, tmp.data(), tmp.size());
    if (progress) progress->store((y + 1) * 100 / std::max(1, h / 2));
  }
  if (progress) progress->store(100);
}

// Does no range check; x and y must lie inside the image. The leftmost pixel sits in the highest
// bits of its byte: at 1 bit, x = 10 is byte 1 shifted right by 5.
DWORD CImageTest::RawPixel(int x, int y) const {
  const BYTE* row = Row(y);
  switch (BitsPerPixel()) {
    case 1:
      return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
      return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
    case 8:
      return row[x];
    case 16:
      return static_cast<DWORD>(row[x * 2] | (row[x * 2 + 1] << 8));
    case 24:
      return static_cast<DWORD>(row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16));
    case 32:
      return static_cast<DWORD>(row[x * 4]) | (static_cast<DWORD>(row[x * 4 + 1]) << 8) |
             (static_cast<DWORD>(row[x * 4 + 2]) << 16) | (static_cast<DWORD>(row[x * 4 + 3]) << 24);
  }
  return 0;
}

// Has the same precondition as RawPixel. Bits of v beyond the depth are dropped, and pixels
// sharing the byte keep theirs.
void CImageTest::SetRawPixel(int x, int y, DWORD v) {
  BYTE* row = Row(y);
  switch (BitsPerPixel()) {
    case 1: {
      BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
      row[x / 8] = static_cast<BYTE>((v & 1) ? (row[x / 8] | bit) : (row[x / 8] & ~bit));
      break;
    }
    case 4: {
      // Even columns use the high half: writing 5 at x = 2 turns 0xAB into 0x5B.
      int shift = x % 2 ? 0 : 4;
      row[x / 2] = static_cast<BYTE>((row[x / 2] & ~(0xF << shift)) | ((v & 0xF) << shift));
      break;
    }
    case 8:
      row[x] = static_cast<BYTE>(v);
      break;
    case 16:
      row[x * 2] = static_cast<BYTE>(v);
      row[x * 2 + 1] = static_cast<BYTE>(v >> 8);
      break;
    case 24:
      for (int i = 0; i < 3; ++i) row[x * 3 + i] = static_cast<BYTE>(v >> (8 * i));
      break;
    case 32:
      for (int i = 0; i < 4; ++i) row[x * 4 + i] = static_cast<BYTE>(v >> (8 * i));
      break;
  }
}

// Gives a table index up to 8 bits and a colour above that. Zero also stands for a point outside,
// so it cannot be told from index 0 or black.
DWORD CImageTest::GetPixelValue(int x, int y) const {
  if (IsEmpty() || x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  DWORD v = RawPixel(x, y);
  return BitsPerPixel() == 16 ? Expand555(v) : v;
}

// Takes the same kind of value that GetPixelValue returns: an index up to 8 bits, a colour above.
void CImageTest::Fill(DWORD value) {
  if (IsEmpty()) return;
  DWORD v = BitsPerPixel() == 16 ? Pack555(value) : value;
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) SetRawPixel(x, y, v);
}

// Returns how many entries were copied, cut at the table's end: with 16 entries, first 10 and
// count 20 give 6. Images without a table give 0.
int CImageTest::GetColorTable(int first, int count, RGBQUAD* out) const {
  if (!out || first < 0 || count <= 0 || first >= static_cast<int>(m_ColorTable.size())) return 0;
  int n = std::min(count, static_cast<int>(m_ColorTable.size()) - first);
  std::copy_n(m_ColorTable.begin() + first, n, out);
  return n;
}

int CImageTest::SetColorTable(int first, int count, const RGBQUAD* colours) {
  if (!colours || first < 0 || count <= 0 || first >= static_cast<int>(m_ColorTable.size())) return 0;
  int n = std::min(count, static_cast<int>(m_ColorTable.size()) - first);
  std::copy_n(colours, n, m_ColorTable.begin() + first);
  return n;
}

HBITMAP CImageTest::MakeDeviceBitmap(HDC) const {
  if (IsEmpty()) return nullptr;
  Surface s(Width(), Height());
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) {
      DWORD v = RawPixel(x, y), rgb;
      if (BitsPerPixel() <= 8) {
        const RGBQUAD& q = m_ColorTable[v];
        rgb = (static_cast<DWORD>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
      } else {
        rgb = BitsPerPixel() == 16 ? Expand555(v) : (v & 0xFFFFFF);
      }
      // The alpha byte is set to opaque, so the fourth byte of a 32-bit pixel is not carried over.
      s.Row(y)[x] = 0xFF000000u | rgb;
    }
  return CreateBitmapFromSurface(s);
}

// At 8 bits or fewer the colours become greys, which is why Create is asked for a grey table.
bool CImageTest::CreateFromDeviceBitmap(HBITMAP bitmap, int bitsPerPixel) {
  const Surface* s = GetBitmapSurface(bitmap);
  if (!s || !Create(s->width, s->height, bitsPerPixel, BI_RGB, nullptr, bitsPerPixel <= 8)) return false;
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) {
      DWORD rgb = s->Row(y)[x] & 0xFFFFFF;
      if (bitsPerPixel <= 8) {
        DWORD luma = (((rgb >> 16) & 0xFF) * 30 + ((rgb >> 8) & 0xFF) * 59 + (rgb & 0xFF) * 11) / 100;
        // The grey table rises evenly, so brightness scales straight to an index: 128 with 16
        // entries gives 128 * 15 / 255 = 7.
        SetRawPixel(x, y, luma * (static_cast<DWORD>(m_ColorTable.size()) - 1) / 255);
      } else {
        SetRawPixel(x, y, bitsPerPixel == 16 ? Pack555(rgb) : rgb);
      }
    }
  return true;
}

// The new border repeats the nearest edge pixel. The work is done in a second image, so a size
// that Create refuses leaves this one unchanged.
bool CImageTest::EnlargeCanvas(int left, int top, int right, int bottom) {
  if (IsEmpty() || BitsPerPixel() < 8 || left < 0 || top < 0 || right < 0 || bottom < 0) return false;
  CImageTest big;
  if (!big.Create(Width() + left + right, Height() + top + bottom, BitsPerPixel(), m_header.bV4V4Compression))
    return false;
  big.m_ColorTable = m_ColorTable;
  for (int y = 0; y < big.Height(); ++y) {
    // With top = 2, rows 0 to 2 of the larger image all read source row 0.
    int sy = std::clamp(y - top, 0, Height() - 1);
    for (int x = 0; x < big.Width(); ++x)
      big.SetRawPixel(x, y, RawPixel(std::clamp(x - left, 0, Width() - 1), sy));
  }
  return CopyFrom(big);
}

bool CImageTest::Crop(int left, int top, int right, int bottom) {
  if (IsEmpty() || left < 0 || top < 0 || right < 0 || bottom < 0) return false;
  // At least one row and column must remain; a zero size would make Create use the screen's.
  if (left + right >= Width() || top + bottom >= Height()) return false;
  CImageTest part;
  if (!part.Create(Width() - left - right, Height() - top - bottom, BitsPerPixel(),
                   m_header.bV4V4Compression))
    return false;
  part.m_ColorTable = m_ColorTable;
  for (int y = 0; y < part.Height(); ++y)
    for (int x = 0; x < part.Width(); ++x) part.SetRawPixel(x, y, RawPixel(x + left, y + top));
  return CopyFrom(part);
}

// Replaces each byte by a weighted mean of its 3 by 3 neighbourhood, the fourth byte of 32-bit
// pixels included. Kinds other than 1, 2 and 4 are refused.
bool CImageTest::Filter(int kind) {
  static const int kBox[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  static const int kCentre[9] = {1, 1, 1, 1, 2, 1, 1, 1, 1};
  static const int kGauss[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
  const int* kernel = kind == 1 ? kBox : kind == 2 ? kCentre : kind == 4 ? kGauss : nullptr;
  if (!kernel || IsEmpty() || (BitsPerPixel() != 24 && BitsPerPixel() != 32)) return false;
  int divisor = 0;
  // Dividing by the sum of the weights, 9, 10 or 16, keeps flat areas as they are: all 100 under
  // kGauss gives 1600 / 16 = 100.
  for (int i = 0; i < 9; ++i) divisor += kernel[i];
  const int bytes = BitsPerPixel() / 8;
  // The extra ring gives edge pixels a full set of neighbours, and the final Crop removes it. A
  // side already at kMaxSide makes this fail.
  if (!EnlargeCanvas(1, 1, 1, 1)) return false;
  // The sums must read unfiltered pixels, so they come from a copy while the results overwrite
  // this image.
  CImageTest source;
  source.CopyFrom(*this);
  for (int y = 1; y < Height() - 1; ++y)
    for (int x = 1; x < Width() - 1; ++x)
      for (int c = 0; c < bytes; ++c) {
        int sum = 0;
        // k runs through the neighbours row by row: k = 5 is row y, column x + 1.
        for (int k = 0; k < 9; ++k) sum += kernel[k] * source.Row(y + k / 3 - 1)[(x + k % 3 - 1) * bytes + c];
        Row(y)[x * bytes + c] = static_cast<BYTE>(std::clamp(sum / divisor, 0, 255));
      }
  return Crop(1, 1, 1, 1);
}

HGLOBAL CImageTest::LoadBitmapResource(UINT id) {
  HRSRC res = FindResource(nullptr, id, RT_BITMAP);
  if (!res) return nullptr;
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, res)));
  if (data) std::vector<BYTE> copy(data, data + SizeofResource(nullptr, res));
  return nullptr;
}
