// The GDI+ calls the system uses: images from files, memory and resources (with the frames and
// delays of animated GIFs), graphics over a DC or an image, images drawn at natural size, stretched,
// from a source rectangle and onto a parallelogram, solid and linear gradient brushes, pens, fonts
// by family name and StringFormat layout with trimming; anti-aliased fills, ellipses and lines.
//
// Objects are plain C++ objects owned by their creator. Every call returns a Status and records a
// failure in the object's last status, which GetLastStatus returns and resets to Ok. Text is UTF-16.
// Image pixels are straight (not premultiplied) ARGB; drawing onto a DC leaves opaque pixels,
// drawing into an image keeps its alpha channel. Coordinates are pixels (the page unit is the pixel).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/com/Guid.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "platform/sys/Resources.h"

using ULONG_PTR = std::uintptr_t;

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;
using PROPID = ULONG;
using PixelFormat = INT;
using LANGID = WORD;
using GraphicsState = UINT;

// The numbers follow GDI+. Graphics answers InvalidParameter for a null argument or a target that
// can't be resolved, and NotImplemented for a page unit other than pixel or display.
enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

enum Unit { UnitWorld, UnitDisplay, UnitPixel, UnitPoint, UnitInch, UnitDocument, UnitMillimeter };
// Graphics smooths edges for AntiAlias and HighQuality; the other modes, the default included,
// give hard edges decided at the pixel centre.
enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
};
// Image drawing distinguishes NearestNeighbor from the rest: the other modes all take the same
// smooth path, so Bicubic and Bilinear give the same pixels.
enum InterpolationMode {
  InterpolationModeInvalid = -1,
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};
enum TextRenderingHint {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2,
  TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4,
  TextRenderingHintClearTypeGridFit = 5,
};
// Bold, italic, underline and strikeout are separate bits and may be combined; 5 is bold and
// underlined.
enum FontStyle {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8,
};
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
// Trimming applies when the layout has a positive width. The three Ellipsis values append or
// insert dots, None leaves the line whole, and Character and Word just shorten it.
enum StringTrimming {
  StringTrimmingNone = 0,
  StringTrimmingCharacter = 1,
  StringTrimmingWord = 2,
  StringTrimmingEllipsisCharacter = 3,
  StringTrimmingEllipsisWord = 4,
  StringTrimmingEllipsisPath = 5,
};
// Bits to be combined. The string layout in Graphics tests DirectionVertical, NoWrap, LineLimit
// and NoClip; the other bits do not alter that layout.
enum StringFormatFlags {
  StringFormatFlagsDirectionRightToLeft = 0x0001,
  StringFormatFlagsDirectionVertical = 0x0002,
  StringFormatFlagsNoFitBlackBox = 0x0004,
  StringFormatFlagsDisplayFormatControl = 0x0020,
  StringFormatFlagsNoFontFallback = 0x0400,
  StringFormatFlagsMeasureTrailingSpaces = 0x0800,
  StringFormatFlagsNoWrap = 0x1000,
  StringFormatFlagsLineLimit = 0x2000,
  StringFormatFlagsNoClip = 0x4000,
};
enum LinearGradientMode {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3,
};
enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX, WrapModeTileFlipY, WrapModeTileFlipXY, WrapModeClamp };

constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat8bppIndexed = 0x00030803;

// GDI+ counts frame delays in hundredths of a second, so a delay of 10 means 100 ms.
constexpr PROPID PropertyTagFrameDelay = 0x5100;
constexpr PROPID PropertyTagLoopCount = 0x5101;
constexpr WORD PropertyTagTypeShort = 3;
constexpr WORD PropertyTagTypeLong = 4;

// {6AEDBD6D-3FB5-418A-83A6-7F45229DC872} and {7462DC86-6180-4C7E-8E3F-EE7333A7A483}.
inline const GUID FrameDimensionTime{
    0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};
inline const GUID FrameDimensionPage{
    0x7462DC86, 0x6180, 0x4C7E, {0x8E, 0x3F, 0xEE, 0x73, 0x33, 0xA7, 0xA4, 0x83}};

// A plain description of a value held elsewhere: the struct has no destructor, so dropping it does
// not free what value points to.
struct PropertyItem {
  PROPID id = 0;
  ULONG length = 0;  // bytes of value
  WORD type = 0;
  void* value = nullptr;
};

struct GdiplusStartupInput {
  std::uint32_t GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

// One 32-bit value with alpha in the top byte, then red, green and blue. COLORREF has red in the
// lowest byte instead, so conversions must go through ToCOLORREF and SetFromCOLORREF, not a cast.
class Color {
 public:
  // The default is opaque black, not transparent, which would be 0.
  Color() : m_argb(0xFF000000u) {}
  Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
  // Not explicit, so a plain integer converts silently. 0x00FF0000 is then fully transparent red;
  // opaque red needs 0xFFFF0000.
  Color(ARGB argb) : m_argb(argb) {}
  // The casts come before the shifts because a BYTE would otherwise be promoted to a signed int.
  // MakeARGB(128, 255, 0, 0) gives 0x80FF0000.
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
  }
  ARGB GetValue() const { return m_argb; }
  void SetValue(ARGB argb) { m_argb = argb; }
  BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
  BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
  BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
  BYTE GetB() const { return static_cast<BYTE>(m_argb); }
  BYTE GetAlpha() const { return GetA(); }
  BYTE GetRed() const { return GetR(); }
  BYTE GetGreen() const { return GetG(); }
  BYTE GetBlue() const { return GetB(); }
  // Alpha is lost here: half-transparent red and opaque red both become RGB(255, 0, 0).
  COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }
  // A COLORREF has no alpha, so the result is always opaque.
  void SetFromCOLORREF(COLORREF c) { m_argb = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

 private:
  ARGB m_argb;
};

struct Point {
  Point() = default;
  Point(INT x, INT y) : X(x), Y(y) {}
  INT X = 0, Y = 0;
};
struct PointF {
  PointF() = default;
  PointF(REAL x, REAL y) : X(x), Y(y) {}
  REAL X = 0, Y = 0;
};
struct Size {
  Size() = default;
  Size(INT w, INT h) : Width(w), Height(h) {}
  INT Width = 0, Height = 0;
};
struct SizeF {
  SizeF() = default;
  SizeF(REAL w, REAL h) : Width(w), Height(h) {}
  REAL Width = 0, Height = 0;
};
// Position plus size, unlike RECT with its two corners. The right and bottom values lie just past
// the area: X 10 and Width 5 cover pixels 10 to 14 and GetRight gives 15.
struct Rect {
  Rect() = default;
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
  INT GetLeft() const { return X; }
  INT GetTop() const { return Y; }
  INT GetRight() const { return X + Width; }
  INT GetBottom() const { return Y + Height; }
  INT X = 0, Y = 0, Width = 0, Height = 0;
};
// Width and height may be negative. FillShape turns such a rectangle round before filling, and
// DrawImage mirrors the picture.
struct RectF {
  RectF() = default;
  RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
  REAL GetLeft() const { return X; }
  REAL GetTop() const { return Y; }
  REAL GetRight() const { return X + Width; }
  REAL GetBottom() const { return Y + Height; }
  REAL X = 0, Y = 0, Width = 0, Height = 0;
};

// Our stand-in for the codec and colour-matrix settings of DrawImage: it carries nothing.
class ImageAttributes {};

// Owns its decoded frames through m_data, while Graphics merely borrows the pixels. An image used
// as a source or target must therefore outlive the Graphics calls that use it.
class Image {
 public:
  explicit Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  // The stand-in for FromStream over a memory stream: an image decoded from bytes.
  static Image* FromMemory(const void* data, size_t size);
  // Defined out of line because Data is incomplete in this header, and unique_ptr needs the full
  // type to delete it. Virtual, so a Bitmap may be deleted through an Image pointer.
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // The way to duplicate an image, since copying is deleted. The result is a raw pointer that the
  // caller must delete.
  Image* Clone() const;
  UINT GetWidth();
  UINT GetHeight();
  PixelFormat GetPixelFormat();
  Status GetLastStatus() const;

  UINT GetFrameDimensionsCount();
  Status GetFrameDimensionsList(GUID* dimensionIDs, UINT count);
  UINT GetFrameCount(const GUID* dimensionID);
  Status SelectActiveFrame(const GUID* dimensionID, UINT frameIndex);
  // As in GDI+, the caller asks for the size first, allocates that many bytes and passes the same
  // size to GetPropertyItem.
  UINT GetPropertyItemSize(PROPID propId);
  Status GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer);

  // Our own: the pixels of the active frame, null when nothing is loaded.
  const Surface* GetSurface() const;
  // Graphics uses this overload when it draws into the image, and the const one, through
  // std::as_const, when it merely reads the image as a source. Keep that distinction in new
  // callers.
  Surface* GetSurface();

  // Only declared here, so changes to the frame storage do not reach the users of this header.
  struct Data;  // the decoded frames; defined inside the layer

 protected:
  Image();
  Status SetStatus(Status s) const;
  std::unique_ptr<Data> m_data;
  // Mutable so that const methods can also record a failure.
  mutable Status m_lastStatus = Ok;
  // Graphics reaches into m_data for the drawable frame when it draws an image onto a DC.
  friend class Graphics;
};

// Adds construction from a size or a GDI bitmap and access to single pixels. The From functions
// return raw pointers, which the caller has to delete.
class Bitmap : public Image {
 public:
  explicit Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  // Without a format the bitmap has an alpha channel.
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  Bitmap(HBITMAP hbm, HPALETTE hpal);
  static Bitmap* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  static Bitmap* FromHBITMAP(HBITMAP hbm, HPALETTE hpal);
  // A bitmap resource (RT_BITMAP) of the program, by name or MAKEINTRESOURCE id.
  static Bitmap* FromResource(HINSTANCE instance, const WCHAR* bitmapName);
  static Bitmap* FromMemory(const void* data, size_t size);

  Status GetPixel(INT x, INT y, Color* color);
  Status SetPixel(INT x, INT y, const Color& color);
  // A GDI bitmap of the image composed over `background`.
  Status GetHBITMAP(const Color& background, HBITMAP* out);

 private:
  Bitmap() = default;
};

// Fills know brushes only through ColorAt, so a new kind of brush needs no change in Graphics.
// Shapes ask for the colour at each covered pixel; strings ask once, at the centre of the layout,
// and draw the whole text in that colour.
class Brush {
 public:
  virtual ~Brush() = default;
  // Copies the brush with its actual type. The caller owns the result.
  virtual Brush* Clone() const = 0;
  Status GetLastStatus() const;
  // The colour at pixel centre (x, y).
  virtual ARGB ColorAt(REAL x, REAL y) const = 0;

 protected:
  mutable Status m_lastStatus = Ok;
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& color) : m_color(color) {}
  Brush* Clone() const override { return new SolidBrush(m_color); }
  Status GetColor(Color* color) const;
  Status SetColor(const Color& color);
  // The colour does not depend on the position, so the coordinates are left unnamed.
  ARGB ColorAt(REAL, REAL) const override { return m_color.GetValue(); }

 private:
  Color m_color;
};

// Blends two colours along t, which is linear in x and y. For a horizontal gradient from x = 10 to
// x = 110, a is 0.01, b is 0 and c is -0.1, so x = 60 gives t = 0.5.
class LinearGradientBrush : public Brush {
 public:
  LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2);
  LinearGradientBrush(const Point& p1, const Point& p2, const Color& c1, const Color& c2);
  LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, LinearGradientMode mode);
  LinearGradientBrush(const Rect& rect, const Color& c1, const Color& c2, LinearGradientMode mode);
  // The implicit copy carries over the coefficients, both colours, the wrap mode and the pending
  // status.
  Brush* Clone() const override { return new LinearGradientBrush(*this); }
  Status SetWrapMode(WrapMode mode);
  Status GetLinearColors(Color* colors) const;
  ARGB ColorAt(REAL x, REAL y) const override;

 private:
  // t = a * x + b * y + c runs from 0 at the first colour to 1 at the second.
  REAL m_a = 0, m_b = 0, m_c = 0;
  // The colours at t = 0 and t = 1, in that order.
  Color m_c1, m_c2;
  WrapMode m_wrap = WrapModeTile;
};

// A single colour and a width. There is no brush member, so a pen made from a brush can't follow a
// gradient along its outline.
class Pen {
 public:
  explicit Pen(const Color& color, REAL width = 1.0f) : m_color(color), m_width(width) {}
  Pen(const Brush* brush, REAL width = 1.0f);
  Status SetColor(const Color& color);
  Status GetColor(Color* color) const;
  Status SetWidth(REAL width);
  // The width as stored. The outline methods of Graphics raise it to at least 1 pixel when
  // drawing, so a width of 0 still gives a visible line.
  REAL GetWidth() const { return m_width; }
  Status GetLastStatus() const;

 private:
  Color m_color;
  REAL m_width;
  mutable Status m_lastStatus = Ok;
};

class FontCollection {};

// A family is its name: an empty name means the family is not available.
class FontFamily {
 public:
  // Leaves the name empty, so IsAvailable is false. Useful as the object that Font::GetFamily
  // fills in.
  FontFamily() = default;
  explicit FontFamily(const WCHAR* name, const FontCollection* collection = nullptr);
  BOOL IsAvailable() const { return !m_name.empty(); }
  Status GetFamilyName(WCHAR* name, LANGID language = 0) const;
  Status GetLastStatus() const;
  const std::u16string& Name() const { return m_name; }

 private:
  std::u16string m_name;
  mutable Status m_lastStatus = Ok;
};

// Keeps the size in the unit it was given. String drawing and measuring take the height from
// PixelSize, so GetSize is not a pixel count unless the unit is the pixel.
class Font {
 public:
  Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
       const FontCollection* collection = nullptr);
  Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
  Font(HDC hdc, HFONT hfont);
  Font(HDC hdc, const LOGFONT* logfont);
  // Strings can't be drawn or measured with an unavailable font: both calls return
  // InvalidParameter.
  BOOL IsAvailable() const { return m_available; }
  REAL GetSize() const { return m_size; }
  INT GetStyle() const { return m_style; }
  Unit GetUnit() const { return m_unit; }
  // The line height in pixels.
  REAL GetHeight(REAL dpi) const;
  Status GetFamily(FontFamily* family) const;
  Status GetLastStatus() const;
  // Our own: the em size in whole pixels, and the CP936 face name.
  int PixelSize() const;
  const std::u16string& FamilyName() const { return m_family; }

 private:
  std::u16string m_family;
  REAL m_size = 12;
  INT m_style = FontStyleRegular;
  Unit m_unit = UnitPoint;
  bool m_available = true;
  mutable Status m_lastStatus = Ok;
};

// Layout settings for strings. The layout works on its own copy, so a format may be shared between
// calls, and a null format there means the defaults below.
class StringFormat {
 public:
  // The language is accepted for GDI+ callers and has no effect.
  explicit StringFormat(INT formatFlags = 0, LANGID language = 0) : m_flags(formatFlags) { (void)language; }
  // Takes a pointer, as GDI+ does. Vertical text uses it to derive the format for its single
  // characters.
  StringFormat(const StringFormat* format);
  static const StringFormat* GenericDefault();
  static const StringFormat* GenericTypographic();
  Status SetAlignment(StringAlignment align);
  StringAlignment GetAlignment() const { return m_align; }
  Status SetLineAlignment(StringAlignment align);
  StringAlignment GetLineAlignment() const { return m_lineAlign; }
  Status SetTrimming(StringTrimming trimming);
  StringTrimming GetTrimming() const { return m_trimming; }
  Status SetFormatFlags(INT flags);
  INT GetFormatFlags() const { return m_flags; }
  Status GetLastStatus() const;

 private:
  INT m_flags = 0;
  // Near means left for the alignment and top for the line alignment. With a layout of zero size,
  // Center and Far place the text around or before the origin.
  StringAlignment m_align = StringAlignmentNear;
  StringAlignment m_lineAlign = StringAlignmentNear;
  StringTrimming m_trimming = StringTrimmingCharacter;
  mutable Status m_lastStatus = Ok;
};

// Draws over either a DC or an image and owns neither. No target is cached: a drawing call looks
// up the surface, origin and clip again, so DC changes made between two calls take effect. Shapes,
// lines and images are reduced to a few private methods that compute pixel by pixel or hand over
// to pixman.
class Graphics {
 public:
  explicit Graphics(HDC hdc);
  explicit Graphics(Image* image);
  static Graphics* FromHDC(HDC hdc);
  static Graphics* FromImage(Image* image);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Reading the status also resets it, so a second call in a row gives Ok.
  Status GetLastStatus() const;
  Status SetSmoothingMode(SmoothingMode mode);
  SmoothingMode GetSmoothingMode() const { return m_smoothing; }
  Status SetInterpolationMode(InterpolationMode mode);
  InterpolationMode GetInterpolationMode() const { return m_interpolation; }
  Status SetTextRenderingHint(TextRenderingHint hint);
  Status SetPageUnit(Unit unit);
  // Constant, because SetPageUnit stores nothing and accepts just the two units that mean pixels
  // here.
  Unit GetPageUnit() const { return UnitPixel; }

  Status Clear(const Color& color);
  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillRectangle(const Brush* brush, const Rect& rect);
  Status FillRectangle(const Brush* brush, const RectF& rect);
  Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height);
  Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawRectangle(const Pen* pen, const Rect& rect);
  Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height);
  Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillEllipse(const Brush* brush, const Rect& rect);
  Status FillEllipse(const Brush* brush, const RectF& rect);
  Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height);
  Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawEllipse(const Pen* pen, const Rect& rect);
  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);

  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, REAL x, REAL y);
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
  Status DrawImage(Image* image, const Rect& rect);
  Status DrawImage(Image* image, const RectF& rect);
  // The source part (sx, sy, sw, sh), unscaled, at (x, y).
  Status DrawImage(Image* image, INT x, INT y, INT sx, INT sy, INT sw, INT sh, Unit srcUnit);
  // The source part stretched into `dest`.
  Status DrawImage(Image* image, const Rect& dest, INT sx, INT sy, INT sw, INT sh, Unit srcUnit,
                   const ImageAttributes* attributes = nullptr, void* callback = nullptr,
                   void* callbackData = nullptr);
  // The overload that the other rectangle forms end in. Unit, attributes and callback are ignored;
  // the source is always measured in pixels and the callback is never called.
  Status DrawImage(Image* image, const RectF& dest, REAL sx, REAL sy, REAL sw, REAL sh, Unit srcUnit,
                   const ImageAttributes* attributes = nullptr, void* callback = nullptr,
                   void* callbackData = nullptr);
  // Onto the parallelogram of the upper-left, upper-right and lower-left corners: rotated, sheared.
  Status DrawImage(Image* image, const Point* destPoints, INT count);
  // The count must be 3. The fourth corner follows from the other three.
  Status DrawImage(Image* image, const PointF* destPoints, INT count);

  Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                    const StringFormat* format, const Brush* brush);
  Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                    const Brush* brush);
  Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                    const StringFormat* format, const Brush* brush);
  // Runs the layout of DrawString without painting, so both agree on line breaks and trimming. It
  // needs neither a brush nor a usable target.
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                       const StringFormat* format, RectF* bounding, INT* codepointsFitted = nullptr,
                       INT* linesFilled = nullptr) const;
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                       RectF* bounding) const;

  // Public so that the painting helpers outside the class can name it.
  struct Target;  // where drawing goes; defined inside the layer

 private:
  bool GetTarget(Target& t) const;
  // Const because measuring, itself const, must be able to record a failure.
  Status SetStatus(Status s) const;
  Status FillShape(const Brush* brush, REAL x, REAL y, REAL w, REAL h, bool ellipse);
  Status StrokeEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h);
  Status DrawImageAffine(Image* image, const PointF* pts, REAL sx, REAL sy, REAL sw, REAL sh);
  Status DrawStringImpl(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                        const StringFormat* format, const Brush* brush, bool draw, RectF* bounding,
                        INT* fitted, INT* lines) const;

  // One of these two is set by the constructor; a non-null image takes precedence when the target
  // is looked up.
  HDC m_hdc = nullptr;
  Image* m_image = nullptr;
  SmoothingMode m_smoothing = SmoothingModeDefault;
  InterpolationMode m_interpolation = InterpolationModeBilinear;
  mutable Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
