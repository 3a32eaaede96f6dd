/*
 * Exercises the GDI+ image, drawing and text classes together with bitmap resources, whole-file
 * reading and images decoded ahead. The pictures are made on the spot by the codec or giflib, then
 * loaded from memory or through a temporary file, and judged by status, size and the pixels they
 * leave on a MemCanvas or a Bitmap. Reading an object's status resets it, so a test reads it once,
 * right after the call in question. Resources and prefetched images are kept behind free
 * functions, so those tests work on state that outlasts a single call.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "GdiTestUtil.h"
#include "platform/base/WideChar.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/GdiResources.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/gdi/ImagePrefetch.h"
#include "tests/support/TempDir.h"

using namespace Gdiplus;

namespace {

// Writes the bytes as they are, zeros included, and returns the full path. A second call with the
// same name replaces the content, which the prefetch test uses to change a file.
std::string TempFile(const TempDir& dir, const char* name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = dir / name;
  TempDir::Write(path, std::string(bytes.begin(), bytes.end()));
  return path;
}

std::vector<std::uint8_t> PngOf(const Surface& s) {
  std::vector<std::uint8_t> out;
  gdi::codec::EncodePng(s, out);
  return out;
}

// Output callback for giflib: UserData is the vector given to EGifOpen. It has to return the full
// count, as giflib takes a different one for a write error.
int GifWrite(GifFileType* gif, const GifByteType* data, int n) {
  auto* b = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  b->insert(b->end(), data, data + n);
  return n;
}

// Three 1 x 1 frames (red, green, blue) with delays 5, 0 and 12 hundredths.
std::vector<std::uint8_t> ThreeFrameGif(bool delays = true) {
  std::vector<std::uint8_t> buf;
  int err = 0;
  GifFileType* gif = EGifOpen(&buf, GifWrite, &err);
  // Three colours are used, but a GIF colour map must have a power of two entries, so a fourth
  // fills it up.
  GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  // Graphics control extensions belong to the 89a format. The version has to be chosen before the
  // screen descriptor is put, as that call writes the header.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 1, 1, 2, 0, map);
  const int delay[3] = {5, 0, 12};
  for (int i = 0; i < 3; ++i) {
    if (delays) {
      // The control block carries the delay of the image that follows, so it must be written
      // before that image's descriptor.
      GraphicsControlBlock gcb{DISPOSE_DO_NOT, false, delay[i], NO_TRANSPARENT_COLOR};
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    }
    EGifPutImageDesc(gif, 0, 0, 1, 1, false, nullptr);
    // The pixel is an index into the colour map, so frame 0 is red, 1 green and 2 blue.
    GifPixelType px = static_cast<GifPixelType>(i);
    EGifPutLine(gif, &px, 1);
  }
  // Closing writes the trailer and frees gif. The map is freed apart from it, because giflib made
  // its own copy for the screen.
  EGifCloseFile(gif, &err);
  GifFreeMapObject(map);
  return buf;
}

}  // namespace

TEST(Gdiplus, MissingFileReportsOnceAndDrawsNothing) {
  // A failed load still returns an object; the failure shows in its status and in a width of 0.
  std::unique_ptr<Image> img(Image::FromFile(u"/nonexistent/stone.png"));
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->GetLastStatus(), FileNotFound);
  EXPECT_EQ(img->GetLastStatus(), Ok);  // reading the status resets it
  EXPECT_EQ(img->GetWidth(), 0u);
  MemCanvas c(4, 4);
  Graphics g(c.dc);
  // The status was reset by the reads above, yet the image still has no picture, so drawing it is
  // refused.
  EXPECT_EQ(g.DrawImage(img.get(), 0, 0), InvalidParameter);
  EXPECT_EQ(g.DrawImage(nullptr, 0, 0), InvalidParameter);
  EXPECT_EQ(c.Count(kWhiteC, 0, 0, 4, 4), 16);
  std::unique_ptr<Image> junk(Image::FromMemory("not an image", 12));
  EXPECT_EQ(junk->GetLastStatus(), UnknownImageFormat);
}

TEST(Gdiplus, AlphaPngBlendsOverTheDestination) {
  Surface s(2, 1, 0);
  s.Row(0)[0] = 0x80FF0000u;  // half red
  s.Row(0)[1] = 0x00FFFFFFu;  // fully transparent
  TempDir dir;
  // PNG is used because it keeps the alpha of both pixels.
  const std::string path = TempFile(dir, "half.png", PngOf(s));
  const std::u16string wide = Utf8ToUtf16(path);
  std::unique_ptr<Bitmap> bmp(Bitmap::FromFile(wide.c_str()));
  ASSERT_EQ(bmp->GetLastStatus(), Ok);
  EXPECT_EQ(bmp->GetWidth(), 2u);
  MemCanvas c(2, 1, kBlue);
  Graphics g(c.dc);
  EXPECT_EQ(g.DrawImage(bmp.get(), 0, 0), Ok);
  const COLORREF p = c.At(0, 0);
  // Alpha 0x80 is 128 of 255: red gives 255 * 128 / 255 = 128 and the blue below keeps 255 * 127 /
  // 255 = 127. The tolerance of 1 leaves room for rounding.
  EXPECT_NEAR(GetRValue(p), 128, 1);
  EXPECT_EQ(GetGValue(p), 0);
  EXPECT_NEAR(GetBValue(p), 127, 1);
  EXPECT_EQ(c.At(1, 0), kBlue);
  EXPECT_EQ(c.Pixels().Row(0)[0] >> 24, 0xFFu);  // a DC target stays opaque
}

TEST(Gdiplus, GifFramesDelaysAndSelection) {
  const auto bytes = ThreeFrameGif();
  std::unique_ptr<Image> img(Image::FromMemory(bytes.data(), bytes.size()));
  ASSERT_EQ(img->GetLastStatus(), Ok);
  ASSERT_EQ(img->GetFrameDimensionsCount(), 1u);
  GUID dim;
  ASSERT_EQ(img->GetFrameDimensionsList(&dim, 1), Ok);
  EXPECT_TRUE(dim == FrameDimensionTime);
  EXPECT_EQ(img->GetFrameCount(&dim), 3u);
  const UINT size = img->GetPropertyItemSize(PropertyTagFrameDelay);
  // The size covers the struct and the values behind it: three frames of 4 bytes each make 12.
  ASSERT_EQ(size, sizeof(PropertyItem) + 12);
  std::vector<std::uint8_t> buf(size);
  auto* item = reinterpret_cast<PropertyItem*>(buf.data());
  ASSERT_EQ(img->GetPropertyItem(PropertyTagFrameDelay, size, item), Ok);
  EXPECT_EQ(item->type, PropertyTagTypeLong);
  EXPECT_EQ(item->length, 12u);
  std::uint32_t delays[3];
  // The value is an untyped pointer into a byte buffer, so it is copied out instead of read
  // through a cast.
  std::memcpy(delays, item->value, 12);
  EXPECT_EQ(delays[0], 5u);
  EXPECT_EQ(delays[1], 0u);
  EXPECT_EQ(delays[2], 12u);
  // A buffer one byte short is refused, not filled in part.
  EXPECT_EQ(img->GetPropertyItem(PropertyTagFrameDelay, size - 1, item), InvalidParameter);

  MemCanvas c(1, 1);
  Graphics g(c.dc);
  // Frames count from 0, so 2 is the last, the blue one, and 3 is past the end.
  ASSERT_EQ(img->SelectActiveFrame(&dim, 2), Ok);
  g.DrawImage(img.get(), 0, 0);
  EXPECT_EQ(c.At(0, 0), kBlue);
  EXPECT_EQ(img->SelectActiveFrame(&dim, 3), InvalidParameter);
  img->GetLastStatus();

  // A picture without delays: the property is missing; a PNG has one page.
  const auto plain = ThreeFrameGif(false);
  std::unique_ptr<Image> noDelay(Image::FromMemory(plain.data(), plain.size()));
  // A missing property gives size 0, and the status tells the reason.
  EXPECT_EQ(noDelay->GetPropertyItemSize(PropertyTagFrameDelay), 0u);
  EXPECT_EQ(noDelay->GetLastStatus(), PropertyNotFound);
  const auto png = PngOf(Surface(3, 2));
  std::unique_ptr<Image> still(Image::FromMemory(png.data(), png.size()));
  ASSERT_EQ(still->GetFrameDimensionsList(&dim, 1), Ok);
  EXPECT_TRUE(dim == FrameDimensionPage);
  EXPECT_EQ(still->GetFrameCount(&dim), 1u);
}

TEST(Gdiplus, DrawImageStretchedPartAndRotated) {
  // A 2 x 2 image: red green / blue white.
  Bitmap bmp(2, 2);
  // Color takes alpha first, so the leading 255 makes each pixel opaque.
  bmp.SetPixel(0, 0, Color(255, 255, 0, 0));
  bmp.SetPixel(1, 0, Color(255, 0, 255, 0));
  bmp.SetPixel(0, 1, Color(255, 0, 0, 255));
  bmp.SetPixel(1, 1, Color(255, 255, 255, 255));
  {
    MemCanvas c(8, 8, kBlackC);
    Graphics g(c.dc);
    // Without blending between neighbours, each source pixel becomes a solid 4 x 4 block, so the
    // colour changes exactly between x = 3 and x = 4.
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    EXPECT_EQ(g.DrawImage(&bmp, 0, 0, 8, 8), Ok);
    EXPECT_EQ(c.At(3, 3), kRed);
    EXPECT_EQ(c.At(4, 3), kGreen);
    EXPECT_EQ(c.At(0, 7), kBlue);
    EXPECT_EQ(c.At(7, 7), kWhiteC);
  }
  {
    MemCanvas c(4, 4, kBlackC);
    Graphics g(c.dc);
    // The target point comes first, then the source part: x 1, y 0, 1 wide, 2 high. Two of the 16
    // pixels are painted and 14 stay black.
    EXPECT_EQ(g.DrawImage(&bmp, 1, 1, 1, 0, 1, 2, UnitPixel), Ok);  // the right column, unscaled
    EXPECT_EQ(c.At(1, 1), kGreen);
    EXPECT_EQ(c.At(1, 2), kWhiteC);
    EXPECT_EQ(c.Count(kBlackC, 0, 0, 4, 4), 14);
  }
  {
    // A quarter turn clockwise: upper-left corner goes to (2, 0), upper-right to (2, 2), lower-left to (0,
    // 0).
    MemCanvas c(2, 2, kBlackC);
    Graphics g(c.dc);
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    // The points are the targets of the upper-left, upper-right and lower-left corners. The fourth
    // corner follows from them: (2, 2) + (0, 0) - (2, 0) = (0, 2).
    const Point pts[3] = {Point(2, 0), Point(2, 2), Point(0, 0)};
    EXPECT_EQ(g.DrawImage(&bmp, pts, 3), Ok);
    EXPECT_EQ(c.At(1, 0), kRed);
    EXPECT_EQ(c.At(1, 1), kGreen);
    EXPECT_EQ(c.At(0, 0), kBlue);
    EXPECT_EQ(c.At(0, 1), kWhiteC);
  }
}

TEST(Gdiplus, BrushesAndSmoothEllipse) {
  MemCanvas c(101, 20, kBlackC);
  Graphics g(c.dc);
  LinearGradientBrush grad(Rect(0, 0, 101, 10), Color(255, 0, 0, 0), Color(255, 200, 100, 0),
                           LinearGradientModeHorizontal);
  g.FillRectangle(&grad, 0, 0, 101, 10);
  // The gradient runs from black to (200, 100, 0) over 101 pixels, so x = 50 is halfway, at about
  // 100 and 50. The ends get some slack, as a pixel there need not hit the end colour exactly.
  EXPECT_LE(GetRValue(c.At(0, 5)), 2);
  EXPECT_NEAR(GetRValue(c.At(50, 5)), 100, 2);
  EXPECT_NEAR(GetGValue(c.At(50, 5)), 50, 2);
  EXPECT_GE(GetRValue(c.At(100, 5)), 197);
  SolidBrush white(Color(255, 255, 255, 255));
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  g.FillEllipse(&white, 0, 10, 10, 10);
  // The ellipse fills the box from (0, 10) to (10, 20): its middle is solid white, while the
  // corner of the box lies outside the curve.
  EXPECT_EQ(c.At(5, 15), kWhiteC);
  EXPECT_EQ(c.At(0, 10), kBlackC);
  int partial = 0;
  for (int y = 10; y < 20; ++y)
    for (int x = 0; x < 10; ++x) {
      const int r = GetRValue(c.At(x, y));
      // Counts the greys between black and white; an ellipse with hard edges would have none.
      partial += r > 10 && r < 245;
    }
  EXPECT_GT(partial, 8);  // soft edges
}

TEST(Gdiplus, StringAlignmentTrimmingAndWrap) {
  // Gives the Graphics something to measure on. It is declared first so that it outlives the
  // Graphics made from it.
  Bitmap pixel(1, 1);
  std::unique_ptr<Graphics> measure(Graphics::FromImage(&pixel));
  Font font(u"宋体", 12, FontStyleRegular, UnitPixel);
  EXPECT_EQ(font.PixelSize(), 12);
  EXPECT_EQ(Font(u"宋体", 9.0f).PixelSize(), 12);  // 9 points at 96 dpi
  struct Case {
    const char16_t* text;
    StringAlignment align;
    INT flags;
    StringTrimming trim;
    REAL w, h;
    REAL x, width;
    INT lines;
  };
  // Letters are 6 pixels wide and Chinese characters 12. "abcd" is 24 wide, so centred in 100 it
  // starts at (100 - 24) / 2 = 38 and right-aligned at 76. "aaa bbb" would need 42 pixels and does
  // not fit in 40, which makes three lines of 18. Ten letters need 60, so a box of 30 splits them
  // into two lines.
  const Case cases[] = {
      {u"abcd", StringAlignmentNear, 0, StringTrimmingNone, 100, 20, 0, 24, 1},
      {u"abcd", StringAlignmentCenter, 0, StringTrimmingNone, 100, 20, 38, 24, 1},
      {u"abcd", StringAlignmentFar, 0, StringTrimmingNone, 100, 20, 76, 24, 1},
      {u"黑子白子", StringAlignmentNear, 0, StringTrimmingNone, 100, 20, 0, 48, 1},
      {u"abcdefghijkl", StringAlignmentNear, StringFormatFlagsNoWrap, StringTrimmingEllipsisCharacter, 40, 14,
       0, 36, 1},
      {u"C:\\games\\records\\final.gor", StringAlignmentNear, StringFormatFlagsNoWrap,
       StringTrimmingEllipsisPath, 90, 14, 0, 90, 1},
      {u"aaa bbb ccc", StringAlignmentNear, 0, StringTrimmingNone, 40, 100, 0, 18, 3},
      {u"aaaaaaaaaa", StringAlignmentNear, 0, StringTrimmingNone, 30, 100, 0, 30, 2},  // long words break
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(Utf16ToUtf8(k.text));
    StringFormat fmt(k.flags);
    fmt.SetAlignment(k.align);
    fmt.SetTrimming(k.trim);
    RectF box;
    INT lines = 0;
    ASSERT_EQ(measure->MeasureString(k.text, -1, &font, RectF(0, 0, k.w, k.h), &fmt, &box, nullptr, &lines),
              Ok);
    EXPECT_EQ(box.X, k.x);
    EXPECT_EQ(box.Width, k.width);
    EXPECT_EQ(lines, k.lines);
  }
}

TEST(Gdiplus, DrawStringClipsUnlessNoClipAndKeepsImageAlpha) {
  Bitmap canvas(60, 20);  // transparent
  Graphics g(&canvas);
  Font font(u"宋体", 12, FontStyleRegular, UnitPixel);
  SolidBrush ink(Color(255, 0, 0, 0));
  StringFormat fmt(StringFormatFlagsNoWrap);
  fmt.SetTrimming(StringTrimmingNone);
  // The text is 48 pixels wide, more than twice the box, so without clipping ink would land beyond
  // x = 20.
  EXPECT_EQ(g.DrawString(u"WWWWWWWW", -1, &font, RectF(0, 0, 20, 14), &fmt, &ink), Ok);
  int inside = 0, outside = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) {
      Color c;
      canvas.GetPixel(x, y, &c);
      (x < 20 ? inside : outside) += c.GetA() > 0;
    }
  EXPECT_GT(inside, 10);
  EXPECT_EQ(outside, 0);
  StringFormat noClip(StringFormatFlagsNoWrap | StringFormatFlagsNoClip);
  noClip.SetTrimming(StringTrimmingNone);
  // Drawn over the clipped text. The search below looks at columns 30 to 47, which the check above
  // has shown to be empty, so ink there comes from this call.
  g.DrawString(u"WWWWWWWW", -1, &font, RectF(0, 0, 20, 14), &noClip, &ink);
  Color far;
  bool any = false;
  for (int y = 0; y < 20 && !any; ++y)
    for (int x = 30; x < 48; ++x) {
      canvas.GetPixel(x, y, &far);
      any = any || far.GetA() > 0;
    }
  EXPECT_TRUE(any);
}

TEST(Gdiplus, StartupAndHandlesOfGdi) {
  GdiplusStartupInput in;
  ULONG_PTR token = 0;
  EXPECT_EQ(GdiplusStartup(&token, &in, nullptr), Ok);
  EXPECT_NE(token, 0u);
  GdiplusStartupInput bad;
  // A version other than the default is refused with a status of its own; only the start that
  // succeeded is paired with a shutdown.
  bad.GdiplusVersion = 2;
  ULONG_PTR t2 = 0;
  EXPECT_EQ(GdiplusStartup(&t2, &bad, nullptr), UnsupportedGdiplusVersion);
  GdiplusShutdown(token);

  HBITMAP hbm = CreateBitmap(2, 1, 1, 32, nullptr);
  // The top byte is 0, which read as alpha would make the pixel invisible; the Bitmap has to
  // report it as opaque.
  GetBitmapSurface(hbm)->Row(0)[1] = 0x00FF0000u;  // GDI pixels carry no alpha
  std::unique_ptr<Bitmap> b(Bitmap::FromHBITMAP(hbm, nullptr));
  Color c;
  ASSERT_EQ(b->GetPixel(1, 0, &c), Ok);
  EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
  HBITMAP back = nullptr;
  ASSERT_EQ(b->GetHBITMAP(Color(255, 0, 0, 0), &back), Ok);
  EXPECT_EQ(GetBitmapSize(back).cx, 2);
  // The handle from GetHBITMAP belongs to the caller and is deleted apart from the Bitmap.
  DeleteObject(back);
  DeleteObject(hbm);
  // A constructor cannot return a status, so the bad DC shows up in GetLastStatus.
  Graphics dead(static_cast<HDC>(nullptr));
  EXPECT_EQ(dead.GetLastStatus(), InvalidParameter);
}

TEST(GdiResourcesTest, BitmapResourcesWithAndWithoutFileHeader) {
  // An 8-bit bitmap as RT_BITMAP resources hold it: the file header left out.
  Surface s(3, 2);
  s.Row(0)[0] = 0xFF112233u;
  s.Row(1)[2] = 0xFF445566u;
  // At 24 bits a row of 3 pixels takes 9 bytes, padded to 12 in a BMP, so the pixel at (2, 1)
  // comes out right only if the padding is skipped. Alpha is not stored; both marked pixels are
  // opaque to begin with.
  const auto file = gdi::codec::EncodeBmp(s, 24);
  // Static, so that the bytes stay in place after the test: registration is handed pointers into
  // them.
  static std::vector<std::uint8_t> bare, whole;
  // The BMP file header is 14 bytes long; what follows starts with the info header.
  bare.assign(file.begin() + 14, file.end());
  whole = file;
  RegisterResource(RT_BITMAP, 9101, bare.data(), bare.size());
  RegisterResource(RT_BITMAP, 9102, whole.data(), whole.size());
  for (UINT id : {9101u, 9102u}) {
    SCOPED_TRACE(id);
    // Both forms of the resource must load alike, through LoadBitmap and through the GDI+ class.
    HBITMAP bmp = LoadBitmap(nullptr, MAKEINTRESOURCE(id));
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(GetBitmapSurface(bmp)->Row(0)[0], 0xFF112233u);
    EXPECT_EQ(GetBitmapSurface(bmp)->Row(1)[2], 0xFF445566u);
    DeleteObject(bmp);
    std::unique_ptr<Bitmap> plus(
        Bitmap::FromResource(nullptr, reinterpret_cast<const WCHAR*>(MAKEINTRESOURCE(id))));
    EXPECT_EQ(plus->GetLastStatus(), Ok);
    EXPECT_EQ(plus->GetWidth(), 3u);
  }
  EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(9199)), nullptr);
  std::unique_ptr<Bitmap> missing(
      Bitmap::FromResource(nullptr, reinterpret_cast<const WCHAR*>(MAKEINTRESOURCE(9199))));
  EXPECT_NE(missing->GetLastStatus(), Ok);
}

// Files are read whole in one piece at their size; a file that gives no size (as /proc's do) is read
// to its end, and one past the limit is refused.
TEST(ReadFileBytes, WholeFilesFilesOfNoSizeAndTheLimit) {
  TempDir dir;
  std::vector<std::uint8_t> big(300 * 1024 + 7);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 31);
  const std::string path = TempFile(dir, "big.bin", big);
  std::vector<unsigned char> got;
  // The limit is inclusive: a file of exactly that size is read, and one byte less refuses it.
  ASSERT_TRUE(gdi::ReadFileBytes(path, got, big.size()));
  EXPECT_TRUE(got == big);
  EXPECT_FALSE(gdi::ReadFileBytes(path, got, big.size() - 1));
  EXPECT_FALSE(gdi::ReadFileBytes(dir / "missing.bin", got, 1024));
  // A directory must fail and not count as an empty file.
  EXPECT_FALSE(gdi::ReadFileBytes(dir.path(), got, 1024));
  ASSERT_TRUE(gdi::ReadFileBytes("/proc/self/status", got, 1 << 20));
  // The line stands well into the text, so finding it shows that the reading went on past the
  // start although the file reports size 0.
  EXPECT_NE(std::string(got.begin(), got.end()).find("VmRSS"), std::string::npos);
  // The limit has to hold here too, where no size is known beforehand and it can only be noticed
  // while reading.
  EXPECT_FALSE(gdi::ReadFileBytes("/proc/self/status", got, 8));
}

// Images decoded ahead: a load takes one only while its file is the one decoded, and the files
// loaded are noted once each, in order, for the next start.
TEST(ImagePrefetch, ALoadTakesTheImageDecodedAheadOnlyWhileTheFileIsTheSame) {
  TempDir dir;
  auto bmpOf = [](int width, std::uint32_t pixel) {
    Surface s(width, 1);
    for (int x = 0; x < width; ++x) s.Row(0)[x] = pixel;
    return gdi::codec::EncodeBmp(s, 24);
  };
  const std::string a = TempFile(dir, "a.bmp", bmpOf(2, 0xFFFF0000u));
  const std::string b = TempFile(dir, "b.bmp", bmpOf(2, 0xFF00FF00u));
  const std::string c = TempFile(dir, "c.png", PngOf(Surface(4, 4, 0x80112233u)));
  // Noting is switched on before the first load, so that the list checked below holds them all.
  gdi::NoteImageLoads(true);
  gdi::PrefetchImages({a, b, c, dir / "missing.bmp"});
  // b changes after it may have been decoded ahead: its load shows the file as it is now.
  TempFile(dir, "b.bmp", bmpOf(3, 0xFF0000FFu));
  // The second load of the same file must give the same picture and add no second entry to the
  // notes.
  for (int round = 0; round < 2; ++round) {
    HBITMAP ha = LoadBitmapFromFile(a.c_str());
    ASSERT_NE(ha, nullptr);
    EXPECT_EQ(GetBitmapSurface(ha)->Row(0)[1], 0xFFFF0000u);
    DeleteObject(ha);
  }
  HBITMAP hb = LoadBitmapFromFile(b.c_str());
  ASSERT_NE(hb, nullptr);
  // The new picture is 3 wide and the old one was 2, so an outdated image would show at once.
  EXPECT_EQ(GetBitmapSurface(hb)->width, 3);
  EXPECT_EQ(GetBitmapSurface(hb)->Row(0)[2], 0xFF0000FFu);
  DeleteObject(hb);
  // This load goes through the GDI+ class; the notes expected below cover both ways of loading.
  const std::u16string wide = Cp936ToUtf16(c);
  std::unique_ptr<Image> image(Image::FromFile(reinterpret_cast<const WCHAR*>(wide.c_str())));
  ASSERT_EQ(image->GetLastStatus(), Ok);
  EXPECT_EQ(image->GetWidth(), 4u);
  // A load that fails is not noted, which is why the name is absent from the list below.
  EXPECT_EQ(LoadBitmapFromFile((dir / "missing.bmp").c_str()), nullptr);
  gdi::NoteImageLoads(false);
  gdi::EndPrefetch();
  // Three names for four successful loads, in the order in which the files were first loaded.
  EXPECT_EQ(gdi::NotedImageLoads(), (std::vector<std::string>{a, b, c}));
  // What was decoded ahead and never taken is let go; the file loads as any other.
  gdi::PrefetchImages({a});
  gdi::EndPrefetch();
  HBITMAP again = LoadBitmapFromFile(a.c_str());
  ASSERT_NE(again, nullptr);
  DeleteObject(again);
}
