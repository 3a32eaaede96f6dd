// GDI+ start-up, images, bitmaps, brushes, pens, fonts and string formats.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/base/HostPath.h"
#include "platform/base/WideChar.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/GdiplusInternal.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/gdi/ImagePrefetch.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/TextEngine.h"

namespace Gdiplus {

namespace {
std::atomic<int> g_startups{0};

std::u16string WideString(const WCHAR* s) {
  if (!s) return {};
  size_t n = 0;
  while (s[n]) ++n;
  return std::u16string(s, n);
}
}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  if (output) *output = GdiplusStartupOutput{};
  *token = static_cast<ULONG_PTR>(++g_startups);
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
  if (token != 0 && g_startups > 0) --g_startups;
}

// Images.

Image::Image() : m_data(std::make_unique<Data>()) {}

Image::~Image() = default;

Status Image::SetStatus(Status s) const {
  if (s != Ok) m_lastStatus = s;
  return s;
}

Status Image::GetLastStatus() const {
  const Status s = m_lastStatus;
  m_lastStatus = Ok;
  return s;
}

namespace {

void Take(Image::Data& d, gdi::codec::Image& img) {
  d.loaded = true;
  d.format = img.format;
  d.frames = std::move(img.frames);
  d.delaysCs = std::move(img.delaysCs);
  d.hasAlpha = img.hasAlpha;
  d.hasDelays = img.hasDelays;
  d.active = 0;
}

Status LoadInto(Image::Data& d, const std::uint8_t* bytes, size_t size) {
  gdi::codec::Image img;
  std::string error;
  if (!gdi::codec::Decode(bytes, size, img, error) || img.frames.empty()) {
    return gdi::codec::Sniff(bytes, size) == gdi::codec::Format::Unknown ? UnknownImageFormat : GenericError;
  }
  Take(d, img);
  return Ok;
}

Status LoadFile(Image::Data& d, const WCHAR* filename) {
  if (!filename) return InvalidParameter;
  std::vector<unsigned char> bytes;
  const std::string path = ToHostPath(WideString(filename));
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (!probe) return FileNotFound;
  std::fclose(probe);
  gdi::codec::Image ahead;
  if (gdi::TakePrefetchedImage(path, &ahead)) {
    Take(d, ahead);
    gdi::NoteImageLoad(path);
    return Ok;
  }
  if (!gdi::ReadFileBytes(path, bytes, gdi::codec::kMaxFileBytes)) return OutOfMemory;
  const Status s = LoadInto(d, bytes.data(), bytes.size());
  if (s == Ok) gdi::NoteImageLoad(path);
  return s;
}

}  // namespace

Image::Image(const WCHAR* filename, BOOL) : Image() { SetStatus(LoadFile(*m_data, filename)); }

Image* Image::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement) {
  return new Image(filename, useEmbeddedColorManagement);
}

Image* Image::FromMemory(const void* data, size_t size) {
  auto* img = new Image();
  img->SetStatus(data && size ? LoadInto(*img->m_data, static_cast<const std::uint8_t*>(data), size)
                              : InvalidParameter);
  return img;
}

Image* Image::Clone() const {
  auto* img = new Image();
  *img->m_data = *m_data;
  return img;
}

const Surface* Image::GetSurface() const {
  if (!m_data->loaded || m_data->frames.empty()) return nullptr;
  return &m_data->frames[m_data->active];
}
Surface* Image::GetSurface() {
  if (!m_data->loaded || m_data->frames.empty()) return nullptr;
  m_data->Touch();  // the caller may write
  return &m_data->frames[m_data->active];
}

gdi::pixels::View Image::Data::DrawableFrame() {
  if (premultiplied.size() != frames.size()) premultiplied.assign(frames.size(), Premultiplied{});
  Premultiplied& p = premultiplied[active];
  const Surface& frame = frames[active];
  if (!p.valid) {
    p.opaque = gdi::pixels::Premultiply(frame, p.pixels);
    p.valid = true;
  }
  return p.opaque ? gdi::pixels::ViewOf(frame, true) : gdi::pixels::ViewOf(p.pixels, false);
}

UINT Image::GetWidth() {
  const Surface* s = std::as_const(*this).GetSurface();
  if (!s) return SetStatus(InvalidParameter), 0;
  return static_cast<UINT>(s->width);
}

UINT Image::GetHeight() {
  const Surface* s = std::as_const(*this).GetSurface();
  if (!s) return SetStatus(InvalidParameter), 0;
  return static_cast<UINT>(s->height);
}

PixelFormat Image::GetPixelFormat() {
  if (!m_data->loaded) return SetStatus(InvalidParameter), 0;
  if (m_data->format == gdi::codec::Format::Gif) return PixelFormat8bppIndexed;
  return m_data->hasAlpha ? PixelFormat32bppARGB : PixelFormat32bppRGB;
}

UINT Image::GetFrameDimensionsCount() {
  if (!m_data->loaded) return SetStatus(InvalidParameter), 0;
  return 1;
}

Status Image::GetFrameDimensionsList(GUID* ids, UINT count) {
  if (!m_data->loaded) return SetStatus(InvalidParameter);
  if (!ids || count < 1) return SetStatus(InvalidParameter);
  ids[0] = m_data->format == gdi::codec::Format::Gif ? FrameDimensionTime : FrameDimensionPage;
  return Ok;
}

UINT Image::GetFrameCount(const GUID* dimension) {
  if (!m_data->loaded || !dimension) return SetStatus(InvalidParameter), 0;
  const GUID own = m_data->format == gdi::codec::Format::Gif ? FrameDimensionTime : FrameDimensionPage;
  if (!(*dimension == own)) return SetStatus(InvalidParameter), 0;
  return static_cast<UINT>(m_data->frames.size());
}

Status Image::SelectActiveFrame(const GUID* dimension, UINT index) {
  if (!m_data->loaded || !dimension) return SetStatus(InvalidParameter);
  if (index >= m_data->frames.size()) return SetStatus(InvalidParameter);
  m_data->active = index;
  return Ok;
}

UINT Image::GetPropertyItemSize(PROPID id) {
  if (!m_data->loaded) return SetStatus(InvalidParameter), 0;
  if (id == PropertyTagFrameDelay && m_data->hasDelays)
    return static_cast<UINT>(sizeof(PropertyItem) + 4 * m_data->delaysCs.size());
  return SetStatus(PropertyNotFound), 0;
}

Status Image::GetPropertyItem(PROPID id, UINT size, PropertyItem* buffer) {
  if (!m_data->loaded || !buffer) return SetStatus(InvalidParameter);
  if (id != PropertyTagFrameDelay || !m_data->hasDelays) return SetStatus(PropertyNotFound);
  const size_t n = m_data->delaysCs.size();
  if (size < sizeof(PropertyItem) + 4 * n) return SetStatus(InvalidParameter);
  auto* values = reinterpret_cast<std::uint8_t*>(buffer) + sizeof(PropertyItem);
  for (size_t i = 0; i < n; ++i) {
    const auto v = static_cast<std::uint32_t>(m_data->delaysCs[i]);
    std::memcpy(values + 4 * i, &v, 4);
  }
  buffer->id = id;
  buffer->length = static_cast<ULONG>(4 * n);
  buffer->type = PropertyTagTypeLong;
  buffer->value = values;
  return Ok;
}

// Bitmaps.

Bitmap::Bitmap(const WCHAR* filename, BOOL) { SetStatus(LoadFile(*m_data, filename)); }

Bitmap::Bitmap(INT width, INT height, PixelFormat format) {
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > gdi::codec::kMaxPixels) {
    SetStatus(InvalidParameter);
    return;
  }
  m_data->loaded = true;
  m_data->format = gdi::codec::Format::Png;
  m_data->hasAlpha = format == PixelFormat32bppARGB;
  m_data->frames.emplace_back(width, height, format == PixelFormat32bppARGB ? 0u : 0xFF000000u);
  m_data->delaysCs.push_back(0);
}

Bitmap::Bitmap(HBITMAP hbm, HPALETTE) {
  const Surface* s = GetBitmapSurface(hbm);
  if (!s || s->width <= 0) {
    SetStatus(InvalidParameter);
    return;
  }
  m_data->loaded = true;
  m_data->format = gdi::codec::Format::Bmp;
  m_data->frames.push_back(*s);
  for (auto& p : m_data->frames[0].pixels) p |= 0xFF000000u;  // a GDI bitmap has no alpha
  m_data->delaysCs.push_back(0);
}

Bitmap* Bitmap::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement) {
  return new Bitmap(filename, useEmbeddedColorManagement);
}

Bitmap* Bitmap::FromHBITMAP(HBITMAP hbm, HPALETTE hpal) { return new Bitmap(hbm, hpal); }

Bitmap* Bitmap::FromMemory(const void* data, size_t size) {
  auto* b = new Bitmap();
  b->SetStatus(data && size ? LoadInto(*b->m_data, static_cast<const std::uint8_t*>(data), size)
                            : InvalidParameter);
  return b;
}

Bitmap* Bitmap::FromResource(HINSTANCE instance, const WCHAR* name) {
  HRSRC res = nullptr;
  const auto v = reinterpret_cast<std::uintptr_t>(name);
  if (v >> 16 == 0) {
    res = FindResource(instance, static_cast<UINT>(v), RT_BITMAP);
  } else {
    const std::string n = Utf16ToCp936(WideString(name));
    res = FindResource(instance, n.c_str(), RT_BITMAP);
  }
  auto* b = new Bitmap();
  if (!res) {
    b->SetStatus(InvalidParameter);
    return b;
  }
  const void* data = LockResource(LoadResource(instance, res));
  const DWORD size = SizeofResource(instance, res);
  HBITMAP hbm = gdi::BitmapFromResourceData(data, size);
  if (!hbm) {
    b->SetStatus(GenericError);
    return b;
  }
  Bitmap tmp(hbm, nullptr);
  DeleteObject(hbm);
  *b->m_data = *tmp.m_data;
  return b;
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) {
  const Surface* s = std::as_const(*this).GetSurface();
  if (!s || !color || !s->Contains(x, y)) return SetStatus(InvalidParameter);
  *color = Color(s->Row(y)[x]);
  return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
  Surface* s = GetSurface();
  if (!s || !s->Contains(x, y)) return SetStatus(InvalidParameter);
  s->Row(y)[x] = color.GetValue();
  return Ok;
}

Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* out) {
  const Surface* s = std::as_const(*this).GetSurface();
  if (!s || !out) return SetStatus(InvalidParameter);
  Surface composed(s->width, s->height, background.GetValue() | 0xFF000000u);
  for (size_t i = 0; i < composed.pixels.size(); ++i)
    gdi::text::BlendPixel(composed.pixels[i], s->pixels[i], 255, false);
  *out = CreateBitmapFromSurface(composed);
  return *out ? Ok : SetStatus(OutOfMemory);
}

// Brushes and pens.

Status Brush::GetLastStatus() const {
  const Status s = m_lastStatus;
  m_lastStatus = Ok;
  return s;
}

Status SolidBrush::GetColor(Color* color) const {
  if (!color) return m_lastStatus = InvalidParameter;
  *color = m_color;
  return Ok;
}

Status SolidBrush::SetColor(const Color& color) {
  m_color = color;
  return Ok;
}

LinearGradientBrush::LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2)
    : m_c1(c1), m_c2(c2) {
  const REAL dx = p2.X - p1.X, dy = p2.Y - p1.Y;
  const REAL len2 = dx * dx + dy * dy;
  if (len2 <= 0) {
    m_lastStatus = InvalidParameter;
    return;
  }
  m_a = dx / len2;
  m_b = dy / len2;
  m_c = -(p1.X * m_a + p1.Y * m_b);
}

LinearGradientBrush::LinearGradientBrush(const Point& p1, const Point& p2, const Color& c1, const Color& c2)
    : LinearGradientBrush(PointF(static_cast<REAL>(p1.X), static_cast<REAL>(p1.Y)),
                          PointF(static_cast<REAL>(p2.X), static_cast<REAL>(p2.Y)), c1, c2) {}

LinearGradientBrush::LinearGradientBrush(const RectF& r, const Color& c1, const Color& c2,
                                         LinearGradientMode mode)
    : m_c1(c1), m_c2(c2) {
  if (r.Width <= 0 || r.Height <= 0) {
    m_lastStatus = InvalidParameter;
    return;
  }
  const REAL iw = 1 / r.Width, ih = 1 / r.Height;
  switch (mode) {
    case LinearGradientModeHorizontal:
      m_a = iw;
      m_b = 0;
      m_c = -r.X * iw;
      break;
    case LinearGradientModeVertical:
      m_a = 0;
      m_b = ih;
      m_c = -r.Y * ih;
      break;
    case LinearGradientModeForwardDiagonal:  // from the upper-left corner to the lower-right one
      m_a = iw / 2;
      m_b = ih / 2;
      m_c = -(r.X * iw + r.Y * ih) / 2;
      break;
    case LinearGradientModeBackwardDiagonal:  // from the upper-right corner to the lower-left one
      m_a = -iw / 2;
      m_b = ih / 2;
      m_c = ((r.X + r.Width) * iw - r.Y * ih) / 2;
      break;
  }
}

LinearGradientBrush::LinearGradientBrush(const Rect& r, const Color& c1, const Color& c2,
                                         LinearGradientMode mode)
    : LinearGradientBrush(RectF(static_cast<REAL>(r.X), static_cast<REAL>(r.Y), static_cast<REAL>(r.Width),
                                static_cast<REAL>(r.Height)),
                          c1, c2, mode) {}

Status LinearGradientBrush::SetWrapMode(WrapMode mode) {
  m_wrap = mode;
  return Ok;
}

Status LinearGradientBrush::GetLinearColors(Color* colors) const {
  if (!colors) return m_lastStatus = InvalidParameter;
  colors[0] = m_c1;
  colors[1] = m_c2;
  return Ok;
}

ARGB LinearGradientBrush::ColorAt(REAL x, REAL y) const {
  REAL t = m_a * x + m_b * y + m_c;
  switch (m_wrap) {
    case WrapModeClamp:
      t = std::clamp(t, 0.0f, 1.0f);
      break;
    case WrapModeTileFlipX:
    case WrapModeTileFlipY:
    case WrapModeTileFlipXY: {
      REAL k = std::fmod(std::fabs(t), 2.0f);
      t = k > 1 ? 2 - k : k;
      break;
    }
    default:
      t = t - std::floor(t);
      break;
  }
  const ARGB a = m_c1.GetValue(), b = m_c2.GetValue();
  auto mix = [t](ARGB p, ARGB q, int shift) {
    const REAL u = static_cast<REAL>((p >> shift) & 0xFF), v = static_cast<REAL>((q >> shift) & 0xFF);
    return static_cast<ARGB>(std::lround(u + (v - u) * t)) << shift;
  };
  return mix(a, b, 24) | mix(a, b, 16) | mix(a, b, 8) | mix(a, b, 0);
}

Pen::Pen(const Brush* brush, REAL width) : m_width(width) {
  if (!brush)
    m_lastStatus = InvalidParameter;
  else
    m_color = Color(brush->ColorAt(0, 0));
}
Status Pen::SetColor(const Color& color) {
  m_color = color;
  return Ok;
}
Status Pen::GetColor(Color* color) const {
  if (!color) return m_lastStatus = InvalidParameter;
  *color = m_color;
  return Ok;
}
Status Pen::SetWidth(REAL width) {
  if (width < 0) return m_lastStatus = InvalidParameter;
  m_width = width;
  return Ok;
}
Status Pen::GetLastStatus() const {
  const Status s = m_lastStatus;
  m_lastStatus = Ok;
  return s;
}

// Fonts. Every family name is available: names map onto the installed faces (see TextEngine.h).

FontFamily::FontFamily(const WCHAR* name, const FontCollection*) : m_name(WideString(name)) {
  if (m_name.empty()) m_lastStatus = InvalidParameter;
}
Status FontFamily::GetFamilyName(WCHAR* name, LANGID) const {
  if (!name) return m_lastStatus = InvalidParameter;
  const size_t n = std::min<size_t>(m_name.size(), 31);
  std::copy(m_name.begin(), m_name.begin() + static_cast<std::ptrdiff_t>(n), name);
  name[n] = 0;
  return Ok;
}
Status FontFamily::GetLastStatus() const {
  const Status s = m_lastStatus;
  m_lastStatus = Ok;
  return s;
}

Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit, const FontCollection*)
    : m_family(WideString(familyName)), m_size(emSize), m_style(style), m_unit(unit) {
  if (m_family.empty() || !(emSize > 0)) {
    m_available = false;
    m_lastStatus = InvalidParameter;
  }
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : Font(family ? family->Name().c_str() : nullptr, emSize, style, unit) {}

Font::Font(HDC, const LOGFONT* lf) {
  if (!lf) {
    m_available = false;
    m_lastStatus = InvalidParameter;
    return;
  }
  m_family = Cp936ToUtf16(std::string(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE)));
  m_size = static_cast<REAL>(lf->lfHeight < 0 ? -lf->lfHeight : (lf->lfHeight ? lf->lfHeight : 12));
  m_unit = UnitPixel;
  m_style = (lf->lfWeight >= FW_SEMIBOLD ? FontStyleBold : 0) | (lf->lfItalic ? FontStyleItalic : 0) |
            (lf->lfUnderline ? FontStyleUnderline : 0) | (lf->lfStrikeOut ? FontStyleStrikeout : 0);
}

Font::Font(HDC hdc, HFONT hfont) {
  LOGFONT lf;
  if (!hfont || GetObject(hfont, sizeof lf, &lf) == 0) {
    m_available = false;
    m_lastStatus = InvalidParameter;
    return;
  }
  *this = Font(hdc, &lf);
}

int Font::PixelSize() const {
  double px = m_size;
  switch (m_unit) {
    case UnitPoint:
      px = m_size * 96.0 / 72.0;
      break;
    case UnitInch:
      px = m_size * 96.0;
      break;
    case UnitDocument:
      px = m_size * 96.0 / 300.0;
      break;
    case UnitMillimeter:
      px = m_size * 96.0 / 25.4;
      break;
    default:
      break;
  }
  return std::clamp(static_cast<int>(std::lround(px)), 1, 1000);
}

REAL Font::GetHeight(REAL) const { return static_cast<REAL>(PixelSize()); }

Status Font::GetFamily(FontFamily* family) const {
  if (!family) return m_lastStatus = InvalidParameter;
  *family = FontFamily(m_family.c_str());
  return Ok;
}

Status Font::GetLastStatus() const {
  const Status s = m_lastStatus;
  m_lastStatus = Ok;
  return s;
}

// String formats.

StringFormat::StringFormat(const StringFormat* format) {
  if (format) *this = *format;
}

const StringFormat* StringFormat::GenericDefault() {
  static const StringFormat f;
  return &f;
}

const StringFormat* StringFormat::GenericTypographic() {
  static const StringFormat f = [] {
    StringFormat s(StringFormatFlagsNoClip | StringFormatFlagsLineLimit);
    s.SetTrimming(StringTrimmingNone);
    return s;
  }();
  return &f;
}

Status StringFormat::SetAlignment(StringAlignment align) {
  if (align < StringAlignmentNear || align > StringAlignmentFar) return m_lastStatus = InvalidParameter;
  m_align = align;
  return Ok;
}
Status StringFormat::SetLineAlignment(StringAlignment align) {
  if (align < StringAlignmentNear || align > StringAlignmentFar) return m_lastStatus = InvalidParameter;
  m_lineAlign = align;
  return Ok;
}
Status StringFormat::SetTrimming(StringTrimming trimming) {
  if (trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath)
    return m_lastStatus = InvalidParameter;
  m_trimming = trimming;
  return Ok;
}
Status StringFormat::SetFormatFlags(INT flags) {
  m_flags = flags;
  return Ok;
}
Status StringFormat::GetLastStatus() const {
  const Status s = m_lastStatus;
  m_lastStatus = Ok;
  return s;
}

}  // namespace Gdiplus
