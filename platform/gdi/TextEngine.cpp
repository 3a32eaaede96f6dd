/*
 * Turns font specs and CP936 or UTF-16 text into measured and drawn runs, with fontconfig to find
 * font files and FreeType to render glyphs. Realize returns a shared font from a cache or has
 * MakeFont build one: the face name picks a family, its file is found and mapped once, and the
 * metrics are fixed. Text becomes units that remember their byte count, which sets the advance in
 * cell fonts. Glyphs are rendered on first use and stay with their font. One engine mutex guards
 * the caches and glyph maps, and Prepare can fill them ahead on its own thread.
 */
#include "platform/gdi/TextEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "platform/base/CString.h"
#include "platform/base/Cp936.h"
#include "platform/gdi/FontFaceList.h"
#include "platform/sys/Registry.h"

namespace gdi::text {
namespace {

// Not recursive: code that holds it must not call Realize, FamilyName or Advance, which lock it
// themselves.
std::mutex& EngineMutex() {
  static std::mutex m;
  return m;
}

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

enum class Family { Ming, Kai, ZenHei };

const char* FamilyPattern(Family f) {
  switch (f) {
    case Family::Ming:
      return "AR PL UMing CN";
    case Family::Kai:
      return "AR PL UKai CN";
    case Family::ZenHei:
      return "WenQuanYi Zen Hei";
  }
  return "WenQuanYi Zen Hei";
}

std::map<Family, FaceFile>& FaceCache() {
  static std::map<Family, FaceFile> cache;
  return cache;
}

// Fontconfig's own caches go at exit, so that leak checkers see nothing left.
void FinishFontconfigAtExit() {
  // The static registers FcFini only once. Exit steps run in reverse order, so what is built after
  // this call, such as the Preparer, is finished before fontconfig.
  static const bool registered = std::atexit(FcFini) == 0;
  (void)registered;
}

// The faces found at earlier starts. None is kept when the user has no folder of their own, or
// when the configuration lies where the stamp does not look.
FaceListFile& KeptFaces() {
  static FaceListFile kept = [] {
    std::string stamp = FontConfigStamp();
    const std::string folder = stamp.empty() ? std::string() : RegistryFolder();
    return FaceListFile(folder.empty() ? std::string() : folder + "/fontfaces.lst", std::move(stamp));
  }();
  return kept;
}

// Matches a family through fontconfig; an empty path when nothing matches.
FaceFile MatchFace(Family f) {
  FaceFile out;
  static const bool initialised = [] {
    if (!FcInit()) return false;
    FinishFontconfigAtExit();
    return true;
  }();
  if (!initialised) return out;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(FamilyPattern(f)));
  if (!pat) return out;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  // FcFontMatch returns the closest font, which may be of another family, so the name found is
  // recorded too. The strings belong to the pattern and are copied before it is destroyed.
  if (FcPattern* match = FcFontMatch(nullptr, pat, &res)) {
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      out.path = reinterpret_cast<char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
    if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch)
      out.family = reinterpret_cast<char*>(fam);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}

// Finds a family's file once per family: from the faces kept at an earlier start when they still
// hold, else through fontconfig (and keeps what it found for the next start).
const FaceFile& FindFace(Family f) {
  std::map<Family, FaceFile>& cache = FaceCache();
  auto it = cache.find(f);
  if (it != cache.end()) return it->second;
  FaceListFile& kept = KeptFaces();
  std::optional<FaceFile> face = kept.Find(FamilyPattern(f));
  if (!face) {
    // A miss is cached for this run but not kept, so that the next start looks again.
    face = MatchFace(f);
    if (!face->path.empty()) kept.Keep(FamilyPattern(f), *face);
  }
  return cache.emplace(f, std::move(*face)).first->second;
}

// A font file mapped once for the whole run: the faces of every size read the same pages, so the
// process holds them once. Null when the file cannot be read.
struct MappedFile {
  // A face made from memory reads these bytes for as long as it lives, so the mapping is never
  // undone.
  const FT_Byte* base = nullptr;
  FT_Long size = 0;
};
std::map<std::string, MappedFile>& FontFiles() {
  static std::map<std::string, MappedFile> files;
  return files;
}
const MappedFile& MapFontFile(const std::string& path) {
  std::map<std::string, MappedFile>& files = FontFiles();
  auto it = files.find(path);
  if (it != files.end()) return it->second;
  MappedFile m;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
    void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) {
      m.base = static_cast<const FT_Byte*>(p);
      m.size = static_cast<FT_Long>(st.st_size);
    }
  }
  if (fd >= 0) ::close(fd);
  return files.emplace(path, m).first->second;
}

// CP936 face names, spelled as bytes so that this file means the same under any execution charset.
bool IsFace(std::string_view name, std::u8string_view utf8) {
  return name == Utf8ToCp936(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

Family MapFace(std::string_view name) {
  if (IsFace(name, u8"宋体") || IsFace(name, u8"新宋体")) return Family::Ming;
  if (IsFace(name, u8"楷体_GB2312") || IsFace(name, u8"楷体")) return Family::Kai;
  return Family::ZenHei;
}

bool HasNonAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// `coverage` holds width * rows bytes from 0 to 255 without row padding, so pixel (x, y) is at y *
// width + x. A default Glyph has no pixels and no advance.
struct Glyph {
  int left = 0;  // from the pen position to the bitmap's left edge
  int top = 0;   // from the baseline up to the bitmap's top edge
  int width = 0;
  int rows = 0;
  int advance = 0;
  std::vector<std::uint8_t> coverage;
};

}  // namespace

class Font {
 public:
  FontSpec spec;
  Family family = Family::ZenHei;
  bool cells = false;
  int half = 6;
  FT_Face face = nullptr;
  std::shared_ptr<Font> fallback;
  Metrics metrics;
  std::unordered_map<char32_t, Glyph> glyphs;

  ~Font() {
    if (face) FT_Done_Face(face);
  }

  // The caller holds the engine mutex, as this may add to `glyphs`. A character missing here is
  // copied from the fallback when that has it; otherwise index 0 renders the face's
  // missing-character glyph. A failed load stores an empty glyph and is not tried again. The
  // pointer survives later insertions, because unordered_map does not move its elements.
  const Glyph* Get(char32_t cp) {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return &it->second;
    Glyph g;
    if (face) {
      const FT_UInt index = FT_Get_Char_Index(face, cp);
      if (index == 0 && fallback && fallback->face && FT_Get_Char_Index(fallback->face, cp) != 0) {
        const Glyph* fg = fallback->Get(cp);
        if (fg) g = *fg;
      } else if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        // FreeType advances are in 64ths of a pixel, and adding 32 rounds: 420 (6.56 pixels)
        // becomes 452 >> 6 = 7.
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows), 0);
        for (int y = 0; y < g.rows; ++y) {
          const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
          for (int x = 0; x < g.width; ++x) {
            std::uint8_t v = 0;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
              v = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
              v = row[x];
            g.coverage[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)] = v;
          }
        }
      }
    }
    return &glyphs.emplace(cp, std::move(g)).first->second;
  }
};

namespace {

std::shared_ptr<Font> RealizeLocked(const FontSpec& spec, bool allowFallback);

std::shared_ptr<Font> MakeFont(const FontSpec& spec, bool allowFallback) {
  auto f = std::make_shared<Font>();
  f->spec = spec;
  f->family = MapFace(spec.face);
  // ZenHei fonts use cells only when asked for by a name with non-ASCII bytes.
  f->cells = f->family != Family::ZenHei || HasNonAscii(spec.face);
  const int em = spec.height > 0 ? spec.height : 12;
  // `half` is the width of a one-byte character. A spec width is such a half cell, so the em is
  // twice as wide: height 16 with width 6 gives 12 by 16 pixels, and with width 0 gives 16 by 16
  // and a half of 8.
  f->half = spec.width > 0 ? spec.width : std::max(1, em / 2);
  const int emX = spec.width > 0 ? 2 * spec.width : em;
  const FaceFile& file = FindFace(f->family);
  const MappedFile* mapped = file.path.empty() ? nullptr : &MapFontFile(file.path);
  if (Library() && mapped && mapped->base &&
      FT_New_Memory_Face(Library(), mapped->base, mapped->size, file.index, &f->face) == 0) {
    FT_Set_Pixel_Sizes(f->face, static_cast<FT_UInt>(emX), static_cast<FT_UInt>(em));
  } else {
    f->face = nullptr;
  }
  Metrics& m = f->metrics;
  m.height = em;
  double asc = 0.8, desc = 0.2;
  if (f->face && f->face->ascender > 0 && f->face->descender < 0) {
    asc = f->face->ascender;
    desc = -static_cast<double>(f->face->descender);
  }
  // The height is exactly the em, and the face only gives the ratio in which it is split. With the
  // default 0.8 and 0.2, 12 gives lround(9.6) = 10 above and 2 below the baseline.
  m.ascent = static_cast<int>(std::lround(em * asc / (asc + desc)));
  m.descent = em - m.ascent;
  m.aveCharWidth = f->cells ? f->half : std::max(1, emX / 2);
  m.maxCharWidth = f->cells ? 2 * f->half : emX;
  // The fallback is realized without one of its own, which ends the recursion after one step.
  if (allowFallback && f->family != Family::ZenHei) {
    FontSpec fb = spec;
    fb.face = "WenQuanYi Zen Hei";
    f->fallback = RealizeLocked(fb, false);
  }
  return f;
}

// Every field must take part in the comparison: two specs that compare equal share one Font, and
// DrawRun reads bold, underline and strike-out from it.
struct SpecKey {
  std::string face;
  int height, width;
  bool bold, italic, underline, strikeOut;
  bool operator<(const SpecKey& o) const {
    return std::tie(face, height, width, bold, italic, underline, strikeOut) <
           std::tie(o.face, o.height, o.width, o.bold, o.italic, o.underline, o.strikeOut);
  }
};

std::map<SpecKey, std::shared_ptr<Font>>& FontCache() {
  static std::map<SpecKey, std::shared_ptr<Font>> cache;
  return cache;
}

std::shared_ptr<Font> RealizeLocked(const FontSpec& spec, bool allowFallback) {
  std::map<SpecKey, std::shared_ptr<Font>>& cache = FontCache();
  SpecKey key{spec.face, spec.height, spec.width, spec.bold, spec.italic, spec.underline, spec.strikeOut};
  // The prefix keeps fonts built without a fallback apart from those of the same spec that may
  // have one.
  if (!allowFallback) key.face = "\x01" + key.face;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto f = MakeFont(spec, allowFallback);
  if (cache.size() > 256) cache.clear();  // fonts in use stay alive through their owners
  cache.emplace(key, f);
  return f;
}

// Has its own mutex, so it can be called whether or not the engine's is held. The table is filled
// on demand: bytes B0 A1 use slot 0xB0A1. 0xFFFFFFFF marks an empty slot, as it is no code point,
// and bytes that do not give exactly one character become U+FFFD.
char32_t DecodeCp936(unsigned char lead, unsigned char trail, int len) {
  static std::mutex m;
  static std::vector<char32_t> table(65536, 0xFFFFFFFFu);
  const unsigned code = len == 2 ? (lead << 8 | trail) : lead;
  std::lock_guard<std::mutex> lock(m);
  char32_t& slot = table[code];
  if (slot == 0xFFFFFFFFu) {
    char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    const std::u32string u = Cp936ToUtf32(std::string_view(bytes, static_cast<size_t>(len)));
    slot = u.size() == 1 ? u[0] : U'\uFFFD';
  }
  return slot;
}

}  // namespace

// ASCII skips the locked table. The byte length stays with each unit, since cell fonts and line
// wrapping go by it, not by the code point.
std::vector<Unit> UnitsFromCp936(std::string_view s) {
  std::vector<Unit> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const int len = CharLength936(s, i);
    const auto lead = static_cast<unsigned char>(s[i]);
    if (len == 1 && lead < 0x80) {
      out.push_back(Unit{lead, 1});
    } else {
      const auto trail = len == 2 ? static_cast<unsigned char>(s[i + 1]) : 0;
      out.push_back(Unit{DecodeCp936(lead, static_cast<unsigned char>(trail), len), len});
    }
    i += static_cast<size_t>(len);
  }
  return out;
}

std::vector<Unit> UnitsFromUtf16(std::u16string_view s) {
  std::vector<Unit> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired surrogate passes through
      // unchanged.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(Unit{c, c < 0x80 ? 1 : 2});
  }
  return out;
}

FontSpec SpecFromLogFont(const LOGFONT& lf) {
  FontSpec s;
  s.face = std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  // The sign is dropped: -16 and 16 both give an em of 16. Zero becomes 12, and 1000 is the limit.
  s.height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
  if (s.height == 0) s.height = 12;
  if (s.height > 1000) s.height = 1000;
  s.width = lf.lfWidth < 0 ? -lf.lfWidth : lf.lfWidth;
  if (s.width > 1000) s.width = 1000;
  s.bold = lf.lfWeight >= FW_SEMIBOLD;
  s.italic = lf.lfItalic != 0;
  s.underline = lf.lfUnderline != 0;
  s.strikeOut = lf.lfStrikeOut != 0;
  return s;
}

std::shared_ptr<Font> Realize(const FontSpec& spec) {
  std::lock_guard<std::mutex> lock(EngineMutex());
  return RealizeLocked(spec, true);
}

namespace {
// The thread of PrepareFonts; the process waits for it at exit, before the caches it fills go.
struct Preparer {
  std::thread thread;
  ~Preparer() {
    if (thread.joinable()) thread.join();
  }
};
}  // namespace

void Prepare(const FontSpec& spec) {
  // What the thread fills, and fontconfig's end, are set up before it: they outlive it.
  {
    std::lock_guard<std::mutex> lock(EngineMutex());
    FaceCache();
    KeptFaces();
    FontFiles();
    FontCache();
    FinishFontconfigAtExit();
  }
  static Preparer preparer;
  // The thread stays joinable until exit, so later calls start nothing, whatever their spec.
  if (preparer.thread.joinable()) return;
  preparer.thread = std::thread([spec] { Realize(spec); });
}

Metrics GetMetrics(Font& font) { return font.metrics; }

std::string FamilyName(Font& font) {
  std::lock_guard<std::mutex> lock(EngineMutex());
  return FindFace(font.family).family;
}

// Cell fonts answer without the lock or a glyph: at 12 pixels, 'A' takes 6 and a double-byte
// character 12. Other fonts may have to render the glyph under the engine mutex, so never call
// this with it held.
int Advance(Font& font, const Unit& u) {
  if (font.cells) return u.bytes == 2 ? 2 * font.half : font.half;
  if (u.cp == '\t') return font.half * 8;
  std::lock_guard<std::mutex> lock(EngineMutex());
  return font.Get(u.cp)->advance;
}

int MeasureRun(Font& font, const Unit* units, size_t n) {
  int w = 0;
  for (size_t i = 0; i < n; ++i) w += Advance(font, units[i]);
  return w;
}

void DrawRun(Font& font, const Unit* units, size_t n, int x, int top, const Canvas& canvas) {
  if (!canvas.surface || !canvas.clip) return;
  Surface& s = *canvas.surface;
  const int baseline = top + font.metrics.ascent;
  const int passes = font.spec.bold ? 2 : 1;  // synthetic bold: a second stroke one pixel right
  const RECT bounds = canvas.clip->Bounds();
  // Held for the whole run, because Get may add glyphs. The advance is therefore worked out below
  // and not by Advance, which would lock again.
  std::lock_guard<std::mutex> lock(EngineMutex());
  int pen = x;
  for (size_t i = 0; i < n; ++i) {
    const Unit& u = units[i];
    const Glyph* g = font.Get(u.cp);
    const int adv = font.cells ? (u.bytes == 2 ? 2 * font.half : font.half) : g->advance;
    // Centres the glyph in its cell: one that advances 10 in a cell of 12 starts 1 pixel in.
    const int offset = font.cells ? (adv - g->advance) / 2 : 0;
    for (int pass = 0; pass < passes; ++pass) {
      const int gx = pen + offset + g->left + pass, gy = baseline - g->top;
      if (gx >= bounds.right || gy >= bounds.bottom || gx + g->width <= bounds.left ||
          gy + g->rows <= bounds.top)
        continue;
      for (const RECT& c : canvas.clip->Rects()) {
        // Starting at or after gx and gy keeps the coverage index within the glyph; the other
        // bounds keep the writes within the clip and the surface.
        const int y0 = std::max({c.top, gy, 0}), y1 = std::min({c.bottom, gy + g->rows, s.height});
        const int x0 = std::max({c.left, gx, 0}), x1 = std::min({c.right, gx + g->width, s.width});
        for (int y = y0; y < y1; ++y) {
          const std::uint8_t* cov =
              g->coverage.data() + static_cast<size_t>(y - gy) * static_cast<size_t>(g->width);
          std::uint32_t* row = s.Row(y);
          for (int xx = x0; xx < x1; ++xx) {
            const unsigned cv = cov[xx - gx];
            if (canvas.mono) {
              if (cv >= 128) row[xx] = canvas.color;
            } else if (cv) {
              BlendPixel(row[xx], canvas.color, cv, canvas.keepAlpha);
            }
          }
        }
      }
    }
    pen += adv;
  }
  // Underline and strike-out lines across the run.
  auto line = [&](int y) {
    for (const RECT& c : canvas.clip->Rects()) {
      if (y < c.top || y >= c.bottom || y < 0 || y >= s.height) continue;
      const int x0 = std::max({c.left, x, 0}), x1 = std::min({c.right, pen, s.width});
      for (int xx = x0; xx < x1; ++xx) BlendPixel(s.Row(y)[xx], canvas.color, 255, canvas.keepAlpha);
    }
  };
  // Comes after the glyph loop, since the line ends at the final pen position. With an ascent of
  // 10 the underline is 1 row below the baseline and the strike-out 3 above it.
  if (font.spec.underline) line(baseline + 1);
  if (font.spec.strikeOut) line(baseline - font.metrics.ascent / 3);
}

}  // namespace gdi::text
