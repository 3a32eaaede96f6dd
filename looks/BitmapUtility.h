// A device-independent bitmap: a version-4 header, the bottom-up pixel memory and a table of row
// pointers (row 0 is the top row), with operations to create, copy, load, filter and convert it.
// Nothing in the game window uses it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Resources.h"

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;

struct RGBQUAD {
  BYTE rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};

// The 108-byte version-4 bitmap header, field by field as in a .bmp file.
struct BITMAPV4HEADER {
  DWORD bV4Size = 108;
  LONG bV4Width = 0;
  LONG bV4Height = 0;  // positive: bottom-up
  WORD bV4Planes = 1;
  WORD bV4BitCount = 0;
  DWORD bV4V4Compression = BI_RGB;
  DWORD bV4SizeImage = 0;
  LONG bV4XPelsPerMeter = 0, bV4YPelsPerMeter = 0;
  DWORD bV4ClrUsed = 0, bV4ClrImportant = 0;
  DWORD bV4RedMask = 0, bV4GreenMask = 0, bV4BlueMask = 0, bV4AlphaMask = 0;
  DWORD bV4CSType = 0;
  std::array<BYTE, 36> bV4Endpoints{};
  DWORD bV4GammaRed = 0, bV4GammaGreen = 0, bV4GammaBlue = 0;
};
constexpr int kBitmapV4HeaderBytes = 108;

class CImageTest {
 public:
  CImageTest() = default;
  virtual ~CImageTest() = default;
  CImageTest(const CImageTest&) = delete;
  CImageTest& operator=(const CImageTest&) = delete;

  // Zero sizes or depth take the display's. Up to 8 bits a colour table of 2^bpp entries (grey when
  // asked); the masks are used for bit-field compression.
  bool Create(int width, int height, int bitsPerPixel, DWORD compression = BI_RGB,
              const DWORD* masks = nullptr, bool grey = false);
  bool CopyFrom(const CImageTest& other);
  // Refuses run-length compression; copies the colour table and the pixels when given.
  bool CreateFromHeader(const BITMAPV4HEADER& header, const RGBQUAD* colours, const void* pixels);
  // A .bmp file (CP936 path). False, leaving the bitmap empty, when the file is short, damaged or
  // lies about its sizes.
  bool LoadFromFile(const char* path);
  bool LoadFromMemory(const BYTE* data, size_t size);
  // Swaps rows pairwise, writing its progress (0 to 100) to `progress` when given.
  void FlipVertically(std::atomic<int>* progress = nullptr);
  // A device bitmap of the pixels (the caller deletes it); null when empty.
  HBITMAP MakeDeviceBitmap(HDC dc = nullptr) const;
  bool CreateFromDeviceBitmap(HBITMAP bitmap, int bitsPerPixel);
  // The colour table, up to 8 bits; the number of entries read or written.
  int GetColorTable(int first, int count, RGBQUAD* out) const;
  int SetColorTable(int first, int count, const RGBQUAD* colours);
  // 1, 4, 8 bits: the palette index; 16 bits: 5-5-5 expanded to 0x00RRGGBB; 24, 32 bits: the value.
  DWORD GetPixelValue(int x, int y) const;
  // Every pixel to one value (a 24-bit colour packed to 5-5-5 for 16 bits).
  void Fill(DWORD value);
  // Adds margins that repeat the edge pixels outward (8 bits and more).
  bool EnlargeCanvas(int left, int top, int right, int bottom);
  bool Crop(int left, int top, int right, int bottom);
  // 3 x 3 filters on 24 and 32 bits: 1 box, 2 box with a heavier centre, 4 Gaussian; others nothing.
  bool Filter(int kind);
  // Finds the bitmap resource and copies it, yielding nothing usable.
  HGLOBAL LoadBitmapResource(UINT id);

  const BITMAPV4HEADER& Header() const { return m_header; }
  int Width() const { return m_header.bV4Width; }
  int Height() const { return m_header.bV4Height; }
  int BitsPerPixel() const { return m_header.bV4BitCount; }
  int Stride() const { return m_nStride; }
  bool IsEmpty() const { return m_Pixels.empty(); }
  BYTE* Row(int y) { return m_Rows[static_cast<size_t>(y)]; }
  const BYTE* Row(int y) const { return m_Rows[static_cast<size_t>(y)]; }

 private:
  void Clear();
  bool Allocate(const BITMAPV4HEADER& header);
  void SetRawPixel(int x, int y, DWORD value);
  DWORD RawPixel(int x, int y) const;

  BITMAPV4HEADER m_header;
  std::vector<RGBQUAD> m_ColorTable;
  std::vector<BYTE> m_Pixels;  // bottom-up
  std::vector<BYTE*> m_Rows;   // m_Rows[0] is the top row
  int m_nStride = 0;
};
