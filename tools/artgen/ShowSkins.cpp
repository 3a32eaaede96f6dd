/*
 * Paints the pictures of the action composer and the avatar bar and writes them with a config.ini
 * for each. Buttons start from Face2, get a caption or a glyph, and are set side by side by
 * States, one cell per state or button. WriteShowSkins runs it all, making both folders first and
 * going on after a file that can't be saved. The sizes in the config text repeat those of the
 * painted pictures, so a change to one needs the other.
 */
#include "tools/artgen/ShowSkins.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/SurfaceDC.h"

namespace fs = std::filesystem;

namespace artgen {

namespace {

const char* const kFont = "宋体";

const Rgba kPanel = Rgb(250, 244, 228);
const Rgba kEdge = Rgb(120, 84, 40);
const Rgba kInk = Rgb(70, 44, 20);
const Rgba kHot = Rgb(62, 104, 156);

// PNG files take the surface with alpha, BMP files are written with 24 bits and without it.
bool Save(const Canvas& c, const fs::path& path, bool png) {
  const bool ok = png ? SaveSurfacePng(c.ToSurface(true), path.string())
                      : SaveSurfaceBmp(c.ToSurface(false), path.string(), 24);
  if (!ok) std::fprintf(stderr, "artgen: cannot write %s\n", path.string().c_str());
  return ok;
}

// A GIF with the 6x6x6 colour cube as its palette (the picture is opaque).
bool SaveGif(const Canvas& c, const fs::path& path) {
  const bool ok = SaveSurfacesGif({c.ToSurface(false)}, {}, path.string());
  if (!ok) std::fprintf(stderr, "artgen: cannot write %s\n", path.string().c_str());
  return ok;
}

// A small rounded face: normal, or hot (for the hover state).
Canvas Face2(int w, int h, bool hot) {
  // The corner radius is 0.3 of the shorter side, so 72 x 22 gets 6.6 and a 17 pixel square 5.1.
  // What lies outside the corners keeps the black of the fresh canvas.
  Canvas c(w, h, Rgba{0, 0, 0, 1});
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const Rgba top = hot ? Mix(kHot, Rgb(255, 255, 255), 0.35f) : Rgb(252, 248, 238);
  const Rgba bottom = hot ? kHot : Rgb(226, 208, 170);
  c.RoundRect(0.5f, 0.5f, fw - 0.5f, fh - 0.5f, std::min(fw, fh) * 0.3f,
              [&](float, float y) { return Mix(top, bottom, y / fh); });
  c.RoundFrame(0.5f, 0.5f, fw - 0.5f, fh - 0.5f, std::min(fw, fh) * 0.3f, 1.0f,
               hot ? Rgb(30, 60, 110) : kEdge);
  return c;
}

// Two (or more) states side by side, each cell painted by paint(state).
template <typename Paint>
Canvas States(int w, int h, int count, Paint paint) {
  // Three cells of 72 x 22 make a strip of 216 x 22. The cells aren't scaled, so paint should
  // return canvases of w x h.
  Canvas strip(w * count, h, Rgba{0, 0, 0, 1});
  for (int i = 0; i < count; ++i) strip.Draw(paint(i), i * w, 0);
  return strip;
}

// The ink turns white on a hot face because that face is dark blue.
Canvas CaptionButton(TextPainter& tp, int w, int h, const std::string& caption, bool hot) {
  Canvas c = Face2(w, h, hot);
  DrawLabel(c, tp, Box{0, 0, w, h}, caption, kFont, 12, false, hot ? Rgb(255, 255, 255) : kInk,
            Align::Centre);
  return c;
}

Canvas GlyphButton(int size, int glyph, bool hot) {
  Canvas c = Face2(size, size, hot);
  // m is the margin around the glyph: at size 20 it is 6, so the cross runs from 6 to 14. All
  // glyphs scale with the size.
  const float n = static_cast<float>(size), m = n * 0.3f;
  const Rgba ink = hot ? Rgb(255, 255, 255) : kInk;
  switch (glyph) {
    case 0:  // close: a cross
      c.Line(m, m, n - m, n - m, 1.6f, ink);
      c.Line(n - m, m, m, n - m, 1.6f, ink);
      break;
    case 1:  // list: a small triangle pointing down
      // Each row is shorter by 0.8 at both ends. At size 20 there are six rows, the first from 6
      // to 14 and the last closing to a point at 10.
      for (int y = 0; y < static_cast<int>(n * 0.3f); ++y)
        c.Line(m + y * 0.8f, n * 0.38f + y, n - m - y * 0.8f, n * 0.38f + y, 1.0f, ink);
      break;
    case 2:  // size toggle: two nested frames
      // Both frames end at the same lower right corner; at size 17 the outer one starts at about
      // 3.6 and the inner one at 7.65.
      c.RoundFrame(m * 0.7f, m * 0.7f, n - m * 0.7f, n - m * 0.7f, 1.0f, 1.2f, ink);
      c.RoundFrame(n * 0.45f, n * 0.45f, n - m * 0.7f, n - m * 0.7f, 0.5f, 1.2f, ink);
      break;
    case 3:  // shop: a bag
      c.RoundRect(m * 0.8f, n * 0.42f, n - m * 0.8f, n - m * 0.7f, 1.5f, ink);
      c.Ring(n / 2, n * 0.42f, n * 0.18f, 1.2f, ink);
      break;
    case 4:  // refresh: a ring
      c.Ring(n / 2, n / 2, n * 0.28f, 1.4f, ink);
      break;
    case 5:  // magic action: a star of two crossed strokes and a dot
      c.Line(n / 2, m * 0.7f, n / 2, n - m * 0.7f, 1.4f, ink);
      c.Line(m * 0.7f, n / 2, n - m * 0.7f, n / 2, 1.4f, ink);
      c.Disc(n / 2, n / 2, n * 0.12f, ink);
      break;
    // The avatar bar comes here with glyph 6, and any other unlisted number would also draw the
    // coin.
    default:  // recharge: a coin
      c.Disc(n / 2, n / 2, n * 0.3f, hot ? Rgb(255, 220, 90) : Rgb(214, 160, 40));
      c.Ring(n / 2, n / 2, n * 0.3f, 1.0f, ink);
      break;
  }
  return c;
}

// The composer: a rounded panel; its mask is white inside the panel and black outside.
constexpr int kComposerW = 380, kComposerH = 200;
// Used by ComposerBack and ComposerMask alike; with different values the mask would cut into the
// frame or leave black corners.
constexpr float kComposerRadius = 14.0f;

Canvas ComposerBack(TextPainter& tp) {
  Canvas c(kComposerW, kComposerH, Rgba{0, 0, 0, 1});
  const float w = kComposerW, h = kComposerH;
  c.RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, kComposerRadius,
              [&](float, float y) { return Mix(Rgb(255, 250, 238), Rgb(238, 222, 186), y / h); });
  c.RoundFrame(0.5f, 0.5f, w - 0.5f, h - 0.5f, kComposerRadius, 2.0f, kEdge);
  // The same rectangle as previewrect in ActionConfig.
  c.RoundRect(14, 34, 104, 124, 4, Rgb(255, 255, 255));  // the preview's place
  c.RoundFrame(14, 34, 104, 124, 4, 1, kEdge);
  // Lies 4 pixels outside wordrect in ActionConfig on each side, so the text keeps clear of the
  // painted edge.
  c.RoundRect(144, 64, 366, 152, 4, Rgb(255, 255, 255));  // the message's place
  c.RoundFrame(144, 64, 366, 152, 4, 1, kEdge);
  DrawLabel(c, tp, Box{14, 6, 200, 28}, "魔法动作", kFont, 12, true, kInk, Align::Left);
  return c;
}

Canvas ComposerMask() {
  Canvas c(kComposerW, kComposerH, Rgba{0, 0, 0, 1});
  c.RoundRect(0.5f, 0.5f, kComposerW - 0.5f, kComposerH - 0.5f, kComposerRadius, Rgb(255, 255, 255));
  // No grey edge: a pixel is inside or outside.
  for (int y = 0; y < kComposerH; ++y)
    for (int x = 0; x < kComposerW; ++x) {
      // Testing red is enough, since the canvas holds only black, white and mixtures of the two. A
      // rim pixel at 0.4 turns black, one at 0.6 white.
      Rgba& p = c.At(x, y);
      p = p.r > 0.5f ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
    }
  return c;
}

Canvas DefaultPreview() {
  Canvas c(80, 80, Rgb(252, 246, 230));
  c.RoundFrame(0.5f, 0.5f, 79.5f, 79.5f, 6, 1.5f, kEdge);
  // Eight rays 45 degrees apart, thick and thin in turn, reaching from 14 to 66 along the axes.
  // The disc comes last and hides where they meet.
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 4;
    c.Line(40, 40, 40 + 26 * std::cos(a), 40 + 26 * std::sin(a), i % 2 ? 1.5f : 3.0f, Rgb(214, 150, 30));
  }
  c.Disc(40, 40, 9, Rgb(230, 90, 60));
  return c;
}

// Several values are bound to the pictures: topbtnsize is one tab cell, previewbtnrect and
// sendbtnrect are 64 x 24 like their button cells, and closebtnrect and recvlistrect are 20 x 20
// like theirs.
std::string ActionConfig() {
  const char* lines[] = {
      "[actionboard]",
      "topbtninterval=76",
      "topbtnsize=72,22",
      "topbtnoffset=6,6",
      "btmbtnheigh=28",
      "btmbtnsize=60,22",
      "previewrect=14,34,104,124",
      "pricetiprect=14,130,134,148",
      "actionnamerect=112,34,132,124",
      "recvrect=144,36,330,56",
      "recvlistrect=340,36,360,56",
      "wordrect=148,68,362,148",
      "wordlenrect=144,156,300,172",
      "previewbtnrect=214,166,278,190",
      "sendbtnrect=290,166,354,190",
      "closebtnrect=350,8,370,28",
      "privaterect=14,166,94,184",
      "hiderect=100,166,180,184",
  };
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\n";
  return out;
}

bool WriteText(const fs::path& path, const std::string& text) {
  // Binary, so the CRLF ends in the text reach the file unchanged.
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.good()) std::fprintf(stderr, "artgen: cannot write %s\n", path.string().c_str());
  return out.good();
}

}  // namespace

// Both folders are made before the first save, as the writers don't create them. "ok &=" still
// runs each save after an earlier one has failed.
bool WriteShowSkins(const fs::path& programFolder, TextPainter& tp) {
  const fs::path action = programFolder / "actionskin";
  const fs::path avact = programFolder / "avactskin";
  fs::create_directories(action);
  fs::create_directories(avact);
  bool ok = true;

  // The picker's category tabs: normal, hover, selected.
  ok &= Save(States(72, 22, 3,
                    [&](int i) {
                      Canvas c = Face2(72, 22, i == 1);
                      // Covers the plain face up to 1 pixel from the border, so the selected tab
                      // is paler but keeps its outline.
                      if (i == 2) c.RoundRect(1, 1, 71, 21, 6, Rgb(255, 252, 240));
                      return c;
                    }),
             action / "topbtn.bmp", false);
  ok &= Save(ComposerBack(tp), action / "worddlg.bmp", false);
  ok &= Save(ComposerMask(), action / "worddlgmask.bmp", false);
  // State 0 is the normal face and state 1 the hot one, the same order for all the two-cell strips
  // here.
  ok &= Save(States(64, 24, 2, [&](int i) { return CaptionButton(tp, 64, 24, "预览", i == 1); }),
             action / "btnPreview.bmp", false);
  ok &= Save(States(64, 24, 2, [&](int i) { return CaptionButton(tp, 64, 24, "发送", i == 1); }),
             action / "btnSend.bmp", false);
  ok &= Save(States(20, 20, 2, [](int i) { return GlyphButton(20, 0, i == 1); }), action / "btnclose.bmp",
             false);
  ok &= Save(States(20, 20, 2, [](int i) { return GlyphButton(20, 1, i == 1); }), action / "list.bmp", false);
  ok &= SaveGif(DefaultPreview(), action / "defaultPreview.gif");
  ok &= WriteText(action / "config.ini", ActionConfig());

  // The avatar bar: five buttons (size, shop, refresh, magic action, recharge), normal and hover.
  constexpr int kButton = 17;
  // Each pass writes the same bar as PNG and as BMP, first the normal one, then the hover one, so
  // here the states are separate files and not cells.
  for (bool hot : {false, true}) {
    // Cells 0 to 4 use glyphs 2, 3, 4, 5 and 6; glyphs 0 and 1 belong to the composer. The bar is
    // 85 x 17.
    Canvas bar =
        States(kButton, kButton, 5, [&](int i) { return GlyphButton(kButton, i == 0 ? 2 : i + 2, hot); });
    const std::string name = hot ? "avactbtn_mousemove" : "avactbtn";
    ok &= Save(bar, avact / (name + ".png"), true);
    ok &= Save(bar, avact / (name + ".bmp"), false);
  }
  // The size here must equal kButton, the width and height of one cell in the bar.
  ok &= WriteText(avact / "config.ini", "[avactboard]\r\navactbtnsize=17,17\r\n");
  return ok;
}

}  // namespace artgen
