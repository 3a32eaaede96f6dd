// The handle table and the object calls: create, select, delete, describe.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/SurfaceDC.h"

namespace gdi {
namespace {

// The generation belongs to the slot, not to the object in it. Remove raises it, so a handle given
// out earlier for the same slot stops matching once the slot is used again.
struct Slot {
  std::uint32_t generation = 1;
  std::shared_ptr<Object> obj;
};

// The mutex guards both vectors. Slots are never erased, so an index stays good for the life of
// the process; freeList holds the indexes of slots whose object has been removed.
struct Table {
  std::mutex mutex;
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeList;
};

Table& TheTable() {
  static Table* t = new Table;  // never destroyed: handles may be released during static destruction
  return *t;
}

// Puts the generation in the high 32 bits and index + 1 in the low 32, so that slot 0 does not
// come out as a null low half. Index 4 at generation 2 gives 0x0000000200000005. The shift needs a
// 64-bit uintptr_t.
std::uintptr_t Encode(std::uint32_t index, std::uint32_t gen) {
  return (static_cast<std::uintptr_t>(gen) << 32) | (static_cast<std::uintptr_t>(index) + 1);
}

// The slot index and generation of a handle; false for null.
bool DecodeHandle(HGDIOBJ h, std::uint32_t& index, std::uint32_t& gen) {
  const auto v = reinterpret_cast<std::uintptr_t>(h);
  const std::uint64_t low = v & 0xFFFFFFFFu;
  if (low == 0) return false;
  index = static_cast<std::uint32_t>(low - 1);
  gen = static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32);
  return true;
}

}  // namespace

// Reuses the most recently freed slot before growing the table. The generation is left alone here
// because Remove has already advanced it: slot 3 freed at generation 1 comes back as index 3,
// generation 2.
HGDIOBJ Insert(std::shared_ptr<Object> obj) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  Slot& s = t.slots[index];
  s.obj = std::move(obj);
  return reinterpret_cast<HGDIOBJ>(Encode(index, s.generation));
}

// Hands out a shared pointer taken under the lock, so the caller's object survives even if another
// thread removes the handle right afterwards. A null, out-of-range or outdated handle gives null.
std::shared_ptr<Object> Lookup(HGDIOBJ h) {
  std::uint32_t index, gen;
  if (!DecodeHandle(h, index, gen)) return nullptr;
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  if (s.generation != gen || !s.obj) return nullptr;
  return s.obj;
}

// Drops only the table's reference. A DC that has the object selected holds its own and can go on
// drawing with it. Removing the same handle twice returns false the second time, as the generation
// has moved on.
bool Remove(HGDIOBJ h) {
  std::uint32_t index, gen;
  if (!DecodeHandle(h, index, gen)) return false;
  // Must be declared before the lock: locals are destroyed in reverse order, so the mutex is
  // released first and an object's destructor can use the table without deadlocking.
  std::shared_ptr<Object> dying;  // released outside the lock
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (index >= t.slots.size()) return false;
  Slot& s = t.slots[index];
  if (s.generation != gen || !s.obj) return false;
  dying = std::move(s.obj);
  s.obj.reset();
  // Generation 0 is skipped when the counter wraps, so a small integer cast to a handle, whose
  // high half is 0, can never match a slot.
  if (++s.generation == 0) s.generation = 1;
  t.freeList.push_back(index);
  return true;
}

}  // namespace gdi

using namespace gdi;

// Built once, on first use, under the language's guard for local statics. The creation functions
// called inside must not ask for a stock object themselves, since that would re-enter this
// initialisation. Entries not assigned below stay null.
static const std::vector<HGDIOBJ>& StockVector() {
  static const std::vector<HGDIOBJ> stock = [] {
    // The size has to exceed the largest index assigned below; DEFAULT_GUI_FONT is 17 in Win32.
    std::vector<HGDIOBJ> v(18, nullptr);
    auto brush = [](UINT style, COLORREF c) {
      auto b = std::make_shared<BrushObj>();
      b->style = style;
      b->color = c;
      return Insert(b);
    };
    auto pen = [](int style, COLORREF c) {
      auto p = std::make_shared<PenObj>();
      p->style = style;
      p->color = c;
      return Insert(p);
    };
    v[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
    v[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
    v[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
    v[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
    v[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
    v[NULL_BRUSH] = brush(BS_NULL, 0);
    v[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
    v[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
    v[NULL_PEN] = pen(PS_NULL, 0);
    LOGFONT lf;
    lf.lfHeight = 12;
    lf.lfWidth = 6;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    // The count of 5 takes in the four name bytes and the terminating zero.
    std::memcpy(lf.lfFaceName, "\xCB\xCE\xCC\xE5", 5);  // the system's own face, 宋体 in CP936
    v[SYSTEM_FONT] = CreateFontIndirect(&lf);
    v[DEFAULT_GUI_FONT] = CreateFontIndirect(&lf);
    // A 1 x 1 monochrome bitmap, selected into every new memory DC (index 16, not a Win32 number).
    v[16] = CreateBitmap(1, 1, 1, 1, nullptr);
    return v;
  }();
  return stock;
}

// Index 16 is refused because it holds the internal default bitmap; unassigned indexes return the
// null stored there.
HGDIOBJ GetStockObject(int which) {
  const std::vector<HGDIOBJ>& stock = StockVector();
  if (which < 0 || which >= static_cast<int>(stock.size()) || which == 16) return nullptr;
  return stock[static_cast<size_t>(which)];
}

// The default bitmap of memory DCs.
namespace gdi {
HGDIOBJ DefaultDcBitmap() { return StockVector()[16]; }

// Null has to be ruled out first, because the unassigned entries of the stock vector are null and
// the search would find them.
bool IsStock(HGDIOBJ h) {
  if (!h) return false;
  const std::vector<HGDIOBJ>& stock = StockVector();
  return std::find(stock.begin(), stock.end(), h) != stock.end();
}
}  // namespace gdi

DWORD GetObjectType(HGDIOBJ obj) {
  auto o = Lookup(obj);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Bitmap:
      return OBJ_BITMAP;
    case Kind::Pen:
      return OBJ_PEN;
    case Kind::Brush:
      return OBJ_BRUSH;
    case Kind::Font:
      return OBJ_FONT;
    case Kind::Region:
      return OBJ_REGION;
    // Win32 has no OBJ_ value for icons, so they answer 0 just as a stale handle does.
    case Kind::Icon:
      return 0;
    case Kind::Dc:
      return static_cast<DcObj&>(*o).memory ? OBJ_MEMDC : OBJ_DC;
  }
  return 0;
}

// With a null `out` the answer is the size needed. A buffer that is too small gets nothing written
// and yields 0, so there is no partial copy.
int GetObject(HGDIOBJ obj, int size, LPVOID out) {
  auto o = Lookup(obj);
  if (!o) return 0;
  auto copyOut = [&](const auto& value) -> int {
    const int n = static_cast<int>(sizeof value);
    if (!out) return n;
    if (size < n) return 0;
    std::memcpy(out, &value, sizeof value);
    return n;
  };
  switch (o->kind) {
    case Kind::Bitmap: {
      auto& b = static_cast<BitmapObj&>(*o);
      BITMAP bm;
      bm.bmWidth = b.surface.width;
      bm.bmHeight = b.surface.height;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = b.mono ? 1 : 32;
      // Monochrome rows are padded to 16 bits: a width of 17 gives ((17 + 15) / 16) * 2 = 4 bytes,
      // where the 32-bit form gives 68.
      bm.bmWidthBytes = b.mono ? ((b.surface.width + 15) / 16) * 2 : b.surface.width * 4;
      return copyOut(bm);
    }
    case Kind::Pen: {
      auto& p = static_cast<PenObj&>(*o);
      LOGPEN lp;
      lp.lopnStyle = static_cast<UINT>(p.style);
      lp.lopnWidth.x = p.width;
      lp.lopnColor = p.color;
      return copyOut(lp);
    }
    case Kind::Brush: {
      auto& b = static_cast<BrushObj&>(*o);
      LOGBRUSH lb;
      lb.lbStyle = b.style;
      lb.lbColor = b.color;
      return copyOut(lb);
    }
    case Kind::Font:
      return copyOut(static_cast<FontObj&>(*o).lf);
    default:
      return 0;
  }
}

// Stock objects report success but stay in the table, so shared code may delete them without harm.
// For others the handle dies at once, while a DC that still has the object selected keeps it
// alive.
BOOL DeleteObject(HGDIOBJ obj) {
  auto o = Lookup(obj);
  if (!o || o->kind == Kind::Dc || o->kind == Kind::Icon) return FALSE;
  if (IsStock(obj)) return TRUE;
  return Remove(obj) ? TRUE : FALSE;
}

// Stores the object and its handle together: the pointer keeps the object alive after
// DeleteObject, and the handle is what the next selection returns as the previous one. That
// returned handle may have been deleted meanwhile.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  auto dc = GetDc(hdc);
  auto o = Lookup(obj);
  if (!dc || !o) return nullptr;
  DcState& s = dc->state;
  HGDIOBJ old = nullptr;
  switch (o->kind) {
    case Kind::Bitmap:
      if (!dc->memory) return nullptr;  // only memory DCs take bitmaps
      old = s.hBitmap;
      s.bitmap = std::static_pointer_cast<BitmapObj>(o);
      s.hBitmap = obj;
      // The new bitmap may differ in size, so a clip worked out for the old one cannot be kept.
      InvalidateClip(*dc);
      return old;
    case Kind::Pen:
      old = s.hPen;
      s.pen = std::static_pointer_cast<PenObj>(o);
      s.hPen = obj;
      return old;
    case Kind::Brush:
      old = s.hBrush;
      s.brush = std::static_pointer_cast<BrushObj>(o);
      s.hBrush = obj;
      return old;
    case Kind::Font:
      old = s.hFont;
      s.font = std::static_pointer_cast<FontObj>(o);
      s.hFont = obj;
      return old;
    case Kind::Region: {
      // As in Win32: selecting a region sets the clip and returns the region kind.
      const int kind = SelectClipRgn(hdc, static_cast<HRGN>(obj));
      // The result is a small number, not a handle. If a caller selects it back, it decodes to
      // generation 0, which no slot has, and Lookup refuses it.
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(kind));
    }
    default:
      return nullptr;
  }
}

// Returns the handle remembered by SelectObject without checking that it is still in the table.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  auto dc = GetDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return dc->state.hPen;
    case OBJ_BRUSH:
      return dc->state.hBrush;
    case OBJ_FONT:
      return dc->state.hFont;
    case OBJ_BITMAP:
      return dc->state.hBitmap;
    default:
      return nullptr;
  }
}

// Widths below 1 become 1, so a pen of width 0 draws one pixel wide. The mask drops the top byte
// of the colour, which holds no colour channel.
HPEN CreatePen(int style, int width, COLORREF color) {
  auto p = std::make_shared<PenObj>();
  p->style = style;
  p->width = width < 1 ? 1 : width;
  p->color = color & 0xFFFFFF;
  return static_cast<HPEN>(Insert(p));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_shared<BrushObj>();
  b->color = color & 0xFFFFFF;
  return static_cast<HBRUSH>(Insert(b));
}

HBRUSH CreatePatternBrush(HBITMAP bmp) {
  auto src = GetBitmap(bmp);
  if (!src || src->surface.width <= 0 || src->surface.height <= 0) return nullptr;
  auto b = std::make_shared<BrushObj>();
  b->style = BS_PATTERN;
  // The brush owns this copy, so drawing into the source bitmap or deleting it later does not
  // change the pattern.
  b->pattern = std::make_shared<BitmapObj>(*src);  // Win32 copies the bitmap
  return static_cast<HBRUSH>(Insert(b));
}

// For BS_PATTERN the bitmap handle travels in lbHatch. Styles other than null and pattern, hatches
// included, become a solid brush of lbColor.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  if (lb->lbStyle == BS_NULL) {
    auto b = std::make_shared<BrushObj>();
    b->style = BS_NULL;
    return static_cast<HBRUSH>(Insert(b));
  }
  if (lb->lbStyle == BS_PATTERN) return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
  return CreateSolidBrush(lb->lbColor);
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return nullptr;
  auto f = std::make_shared<FontObj>();
  f->lf = *lf;
  // The caller may have filled the whole array without a terminator, so the last byte is forced to
  // zero in our copy.
  f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  return static_cast<HFONT>(Insert(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char* face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // A null face leaves the name as LOGFONT initialises it. For a long one, strncpy stops after
  // LF_FACESIZE - 1 bytes without ending the string, hence the explicit zero.
  if (face) {
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  }
  return CreateFontIndirect(&lf);
}

// Pixels are held as 32-bit values even for a monochrome bitmap, which differs by its flag.
// Without `bits` the bitmap starts black.
HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  // Caps the area as well as the sides: 8192 x 8192 is exactly the limit and passes, 8193 x 8192
  // is refused.
  if (static_cast<long long>(width) * height > 64LL * 1024 * 1024) return nullptr;
  auto b = std::make_shared<BitmapObj>();
  b->mono = bitsPerPixel == 1;
  b->surface = Surface(width, height, kBlack);
  if (bits) {
    const auto* p = static_cast<const unsigned char*>(bits);
    if (b->mono) {
      // Rows are 16-bit aligned and the highest bit is the leftmost pixel: x = 10 reads byte 1
      // with mask 0x20.
      const int stride = ((width + 15) / 16) * 2;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          b->surface.Row(y)[x] = (p[y * stride + x / 8] & (0x80 >> (x % 8))) ? kWhite : kBlack;
    } else if (bitsPerPixel == 32) {
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          // The bytes lie in the order blue, green, red. The fourth is ignored and alpha is set to
          // 255.
          const unsigned char* q = p + (static_cast<size_t>(y) * width + x) * 4;
          b->surface.Row(y)[x] = 0xFF000000u | (q[2] << 16) | (q[1] << 8) | q[0];
        }
    } else if (bitsPerPixel == 24) {
      // Rows of 3-byte pixels are padded to an even length: a width of 3 takes 9 bytes and so a
      // stride of 10.
      const int stride = ((width * 3 + 1) / 2) * 2;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const unsigned char* q = p + static_cast<size_t>(y) * stride + x * 3;
          b->surface.Row(y)[x] = 0xFF000000u | (q[2] << 16) | (q[1] << 8) | q[0];
        }
    }
  }
  return static_cast<HBITMAP>(Insert(b));
}

// A handle that is no DC gives a 32-bit bitmap.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  bool mono = false;
  if (auto dc = GetDc(hdc)) mono = IsMono(*dc);  // as in Win32: a fresh memory DC gives monochrome
  return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}

SIZE GetBitmapSize(HBITMAP bmp) {
  auto b = GetBitmap(bmp);
  if (!b) return SIZE{};
  return SIZE{b->surface.width, b->surface.height};
}

// The pointer does not own the bitmap, so it must not be kept past DeleteObject.
Surface* GetBitmapSurface(HBITMAP bmp) {
  auto b = GetBitmap(bmp);
  return b ? &b->surface : nullptr;  // the table keeps the object alive while the handle is valid
}

// The temporary copy binds to the rvalue overload, so this does not call itself.
HBITMAP CreateBitmapFromSurface(const Surface& pixels) { return CreateBitmapFromSurface(Surface(pixels)); }

// Takes over the caller's pixels with their alpha unchanged, unlike CreateBitmap, which forces
// 255. A refused surface is not moved from.
HBITMAP CreateBitmapFromSurface(Surface&& pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
  auto b = std::make_shared<BitmapObj>();
  b->surface = std::move(pixels);
  return static_cast<HBITMAP>(Insert(b));
}
