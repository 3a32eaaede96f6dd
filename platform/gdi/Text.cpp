// TextOut, DrawText and text measurement on DCs.
#include <cstring>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/TextEngine.h"

using namespace gdi;
using gdi::text::Unit;

namespace {

std::shared_ptr<text::Font> DcFont(DcObj& dc) {
  LOGFONT lf;
  if (dc.state.font) lf = dc.state.font->lf;
  return text::Realize(text::SpecFromLogFont(lf));
}

// A negative count means the text ends at its zero byte. Any other count is in bytes, so a
// double-byte character takes two of it.
size_t Length(const char* s, int n) { return n < 0 ? std::strlen(s) : static_cast<size_t>(n); }

// The canvas only points at `clip`, so the region must outlive it. A null target needs no check
// here, as DrawRun then returns at once.
text::Canvas MakeCanvas(DcObj& dc, const Region& clip) {
  text::Canvas c;
  c.surface = Target(dc);
  c.clip = &clip;
  c.color = DcPixel(dc, dc.state.textColor);
  c.mono = IsMono(dc);
  return c;
}

// `r` is in surface coordinates. With a clip of 0..10 and a rectangle of 20..30, x0 is 20 and x1
// is 10; std::max(x0, x1) then gives std::fill an empty range instead of a reversed one.
void FillBk(DcObj& dc, const Region& clip, const RECT& r) {
  Surface* s = Target(dc);
  if (!s) return;
  const std::uint32_t v = DcPixel(dc, dc.state.bkColor);
  for (const RECT& c : clip.Rects()) {
    const int x0 = std::max({c.left, r.left, 0}), x1 = std::min({c.right, r.right, s->width});
    const int y0 = std::max({c.top, r.top, 0}), y1 = std::min({c.bottom, r.bottom, s->height});
    for (int y = y0; y < y1; ++y) std::fill(s->Row(y) + x0, s->Row(y) + std::max(x0, x1), v);
  }
}

struct Line {
  std::vector<Unit> units;
  int mnemonic = -1;  // index of the unit to underline
  int width = 0;
};

bool IsSpace(const Unit& u) { return u.cp == ' '; }

// Splits a paragraph into lines no wider than `maxWidth` where it can: after a blank, or on either
// side of a double-byte character. A word longer than a line stays whole, as in Win32.
void WrapParagraph(text::Font& font, const Line& para, int maxWidth, std::vector<Line>& out) {
  const auto& u = para.units;
  size_t start = 0;
  // With 6-pixel characters and a limit of 24, "ab cd" reaches 30 at 'd' and goes back to the
  // break at 3, giving "ab" and "cd". "abcdef gh" has no break before index 7, so the long word
  // runs over the limit until 'g'.
  while (start < u.size()) {
    int width = 0;
    size_t lastBreak = std::string::npos;  // a line may end before this index
    size_t i = start;
    for (; i < u.size(); ++i) {
      const int adv = text::Advance(font, u[i]);
      if (i > start && (u[i].bytes == 2 || u[i - 1].bytes == 2 || IsSpace(u[i - 1]))) lastBreak = i;
      // A blank may overhang the limit: it never forces the break itself, and is trimmed below if
      // text follows.
      if (width + adv > maxWidth && i > start && !IsSpace(u[i]) && lastBreak != std::string::npos) break;
      width += adv;
    }
    size_t end = i < u.size() ? lastBreak : u.size();
    if (end == std::string::npos || end <= start) end = i;
    Line line;
    // Blanks before a break are dropped, but the last line of the paragraph keeps its own, so they
    // still count in its width.
    size_t trimEnd = end;
    while (trimEnd > start && IsSpace(u[trimEnd - 1]) && end < u.size()) --trimEnd;
    line.units.assign(u.begin() + static_cast<std::ptrdiff_t>(start),
                      u.begin() + static_cast<std::ptrdiff_t>(trimEnd));
    if (para.mnemonic >= static_cast<int>(start) && para.mnemonic < static_cast<int>(trimEnd))
      line.mnemonic = para.mnemonic - static_cast<int>(start);
    out.push_back(std::move(line));
    start = end;
    while (start < u.size() && IsSpace(u[start])) ++start;  // blanks at a break vanish
  }
  // An empty paragraph still gives one empty line, so that blank lines keep their height.
  if (u.empty()) out.push_back(Line{});
}

std::vector<Unit> Dots() { return {Unit{'.', 1}, Unit{'.', 1}, Unit{'.', 1}}; }

// Cuts the end of a line so that it and "..." fit.
void EndEllipsis(text::Font& font, Line& line, int maxWidth) {
  if (text::MeasureRun(font, line.units.data(), line.units.size()) <= maxWidth) return;
  const std::vector<Unit> dots = Dots();
  const int dotsW = text::MeasureRun(font, dots.data(), dots.size());
  int w = 0;
  size_t keep = 0;
  // At 6 pixels a character and a limit of 60, twelve letters are cut to seven (42) plus the dots
  // (18). A box narrower than the dots keeps no letters, and the dots alone run over it.
  while (keep < line.units.size()) {
    const int adv = text::Advance(font, line.units[keep]);
    if (w + adv + dotsW > maxWidth) break;
    w += adv;
    ++keep;
  }
  line.units.resize(keep);
  line.units.insert(line.units.end(), dots.begin(), dots.end());
  if (line.mnemonic >= static_cast<int>(keep)) line.mnemonic = -1;
}

// Keeps the part after the last backslash and as much of the start as fits, with "..." between.
void PathEllipsis(text::Font& font, Line& line, int maxWidth) {
  if (text::MeasureRun(font, line.units.data(), line.units.size()) <= maxWidth) return;
  size_t slash = line.units.size();
  for (size_t i = line.units.size(); i-- > 0;)
    if (line.units[i].cp == '\\' || line.units[i].cp == '/') {
      slash = i;
      break;
    }
  if (slash == line.units.size()) {
    EndEllipsis(font, line, maxWidth);
    return;
  }
  std::vector<Unit> tail(line.units.begin() + static_cast<std::ptrdiff_t>(slash), line.units.end());
  const std::vector<Unit> dots = Dots();
  // The tail, separator included, is never cut. At 6 pixels a character and a limit of 78,
  // "C:\dir\file.txt" has a tail of 54 and dots of 18, which leaves room for one letter:
  // "C...\file.txt".
  const int fixed =
      text::MeasureRun(font, tail.data(), tail.size()) + text::MeasureRun(font, dots.data(), dots.size());
  int w = 0;
  size_t keep = 0;
  while (keep < slash) {
    const int adv = text::Advance(font, line.units[keep]);
    if (w + adv + fixed > maxWidth) break;
    w += adv;
    ++keep;
  }
  std::vector<Unit> out(line.units.begin(), line.units.begin() + static_cast<std::ptrdiff_t>(keep));
  out.insert(out.end(), dots.begin(), dots.end());
  out.insert(out.end(), tail.begin(), tail.end());
  line.units = std::move(out);
  line.mnemonic = -1;
}

}  // namespace

// (x, y) is the top-left corner of the text, not its baseline. '&' and line feeds get no special
// treatment here, unlike in DrawText.
BOOL TextOut(HDC hdc, int x, int y, const char* str, int length) {
  auto dc = GetDc(hdc);
  if (!dc || !str) return FALSE;
  auto font = DcFont(*dc);
  const auto units = text::UnitsFromCp936(std::string_view(str, Length(str, length)));
  const int sx = ToSurfaceX(*dc, x), sy = ToSurfaceY(*dc, y);
  const Region& clip = Clip(*dc);
  if (dc->state.bkMode == OPAQUE) {
    const int w = text::MeasureRun(*font, units.data(), units.size());
    FillBk(*dc, clip, RECT{sx, sy, sx + w, sy + text::GetMetrics(*font).height});
  }
  text::DrawRun(*font, units.data(), units.size(), sx, sy, MakeCanvas(*dc, clip));
  return TRUE;
}

// The DC matters only for its font. An empty string measures 0 wide but still one line high, and
// line feeds add no height.
BOOL GetTextExtentPoint32(HDC hdc, const char* str, int length, LPSIZE out) {
  auto dc = GetDc(hdc);
  if (!dc || !str || !out) return FALSE;
  auto font = DcFont(*dc);
  const auto units = text::UnitsFromCp936(std::string_view(str, Length(str, length)));
  out->cx = text::MeasureRun(*font, units.data(), units.size());
  out->cy = text::GetMetrics(*font).height;
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out) {
  auto dc = GetDc(hdc);
  if (!dc || !out) return FALSE;
  auto font = DcFont(*dc);
  const text::Metrics m = text::GetMetrics(*font);
  *out = TEXTMETRIC{};
  out->tmHeight = m.height;
  out->tmAscent = m.ascent;
  out->tmDescent = m.descent;
  out->tmAveCharWidth = m.aveCharWidth;
  out->tmMaxCharWidth = m.maxCharWidth;
  out->tmWeight = dc->state.font ? dc->state.font->lf.lfWeight : FW_NORMAL;
  out->tmCharSet = dc->state.font ? dc->state.font->lf.lfCharSet : GB2312_CHARSET;
  return TRUE;
}

// Works in stages: split into paragraphs, wrap, shorten, measure, then either report the size or
// place and draw. The order matters: the line count is known only after wrapping, and widths are
// right only after the ellipsis step. Returns 0 for an unknown DC or a null argument.
int DrawText(HDC hdc, const char* str, int length, LPRECT rc, UINT format) {
  auto dc = GetDc(hdc);
  if (!dc || !str || !rc) return 0;
  auto font = DcFont(*dc);
  const text::Metrics m = text::GetMetrics(*font);
  const auto all = text::UnitsFromCp936(std::string_view(str, Length(str, length)));

  // Paragraphs, with '&' prefixes taken out.
  std::vector<Line> paras(1);
  for (size_t i = 0; i < all.size(); ++i) {
    const Unit& u = all[i];
    if (u.cp == '\r') continue;
    if (u.cp == '\n') {
      if (!(format & DT_SINGLELINE)) paras.emplace_back();
      continue;
    }
    // "&&" gives one '&'. In "E&xit" the count of units so far, 1, is the index 'x' will get. A
    // later prefix in the same paragraph replaces an earlier one, and a trailing '&' vanishes.
    if (u.cp == '&' && !(format & DT_NOPREFIX)) {
      if (i + 1 < all.size() && all[i + 1].cp == '&') {
        paras.back().units.push_back(u);
        ++i;
      } else if (i + 1 < all.size() && all[i + 1].cp != '\n' && all[i + 1].cp != '\r') {
        paras.back().mnemonic = static_cast<int>(paras.back().units.size());
      }
      continue;
    }
    if (u.cp == '\t' && (format & DT_EXPANDTABS)) {
      for (int k = 0; k < 8; ++k) paras.back().units.push_back(Unit{' ', 1});
      continue;
    }
    paras.back().units.push_back(u);
  }

  const int boxW = rc->right - rc->left;
  std::vector<Line> lines;
  for (const Line& p : paras) {
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
      WrapParagraph(*font, p, boxW, lines);
    else
      lines.push_back(p);
  }
  for (Line& l : lines) {
    if (format & DT_PATH_ELLIPSIS)
      PathEllipsis(*font, l, boxW);
    else if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
      EndEllipsis(*font, l, boxW);
    l.width = text::MeasureRun(*font, l.units.data(), l.units.size());
  }

  const int lineH = m.height;
  const int height = lineH * static_cast<int>(lines.size());
  // Nothing is drawn, and left and top stay. Two 12-pixel lines, the wider one 60, in a rectangle
  // at (10, 5) set right to 70 and bottom to 29, and return 24.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    rc->right = rc->left + widest;
    rc->bottom = rc->top + height;
    return height;
  }

  int top = rc->top;
  int result = height;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = rc->top + (rc->bottom - rc->top - lineH) / 2;
    else if (format & DT_BOTTOM)
      top = rc->bottom - lineH;
    // The result runs from the rectangle's top to the text's bottom: a 12-pixel line centred in 20
    // starts at 4 and gives 16.
    if (format & (DT_VCENTER | DT_BOTTOM)) result = top - rc->top + lineH;
  }

  Region clip = Clip(*dc);
  if (!(format & DT_NOCLIP)) {
    const RECT box{ToSurfaceX(*dc, rc->left), ToSurfaceY(*dc, rc->top), ToSurfaceX(*dc, rc->right),
                   ToSurfaceY(*dc, rc->bottom)};
    clip = Region::Combine(clip, Region::FromRect(box), RGN_AND);
  }
  const text::Canvas canvas = MakeCanvas(*dc, clip);
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    int x = rc->left;
    // A line wider than the box gets a negative offset, so that both ends are cut alike: (60 - 72)
    // / 2 is -6.
    if (format & DT_CENTER)
      x = rc->left + (boxW - l.width) / 2;
    else if (format & DT_RIGHT)
      x = rc->right - l.width;
    const int sx = ToSurfaceX(*dc, x), sy = ToSurfaceY(*dc, top + static_cast<int>(i) * lineH);
    if (dc->state.bkMode == OPAQUE) FillBk(*dc, clip, RECT{sx, sy, sx + l.width, sy + lineH});
    text::DrawRun(*font, l.units.data(), l.units.size(), sx, sy, canvas);
    if (l.mnemonic >= 0 && static_cast<size_t>(l.mnemonic) < l.units.size()) {
      const int ux = sx + text::MeasureRun(*font, l.units.data(), static_cast<size_t>(l.mnemonic));
      const int uw = text::Advance(*font, l.units[static_cast<size_t>(l.mnemonic)]);
      const int uy = sy + m.ascent + 1;
      Surface* s = Target(*dc);
      // These pixels are written directly and not through DrawRun, so the clip and the surface
      // edges are checked here.
      for (const RECT& c : clip.Rects()) {
        if (uy < c.top || uy >= c.bottom || uy < 0 || !s || uy >= s->height) continue;
        for (int xx = std::max({c.left, ux, 0}); xx < std::min({c.right, ux + uw, s->width}); ++xx)
          s->Row(uy)[xx] = canvas.color;
      }
    }
  }
  return result;
}

// Starts loading the default GUI font on the engine's thread and returns without waiting for it.
// Should the stock font not be found, the LOGFONT's initial values are used.
void PrepareFonts() {
  LOGFONT lf{};
  if (auto font = GetFont(GetStockObject(DEFAULT_GUI_FONT))) lf = font->lf;
  text::Prepare(text::SpecFromLogFont(lf));
}
