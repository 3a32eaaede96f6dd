/*
 * Paints the skin's pictures in code: the main window background, stones, buttons, dialog parts,
 * tiles, icons and head pictures. Later shapes cover earlier ones, so the order of calls is the
 * order of layers: shadow, then body, then frame, then text. PaintFrameBack places everything from
 * the SkinLayout, passing the board and the two player panels to helpers that draw onto its
 * canvas. Text goes through DrawLabel, and the wood surfaces share Wood with the same seed so that
 * they look alike.
 */
#include "tools/artgen/Art.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace artgen {

namespace {

const char* const kLabelFont = "宋体";

// Blends in two halves with b exactly in the middle: t = 0.75 gives an even mix of b and c.
Rgba Lerp3(const Rgba& a, const Rgba& b, const Rgba& c, float t) {
  return t < 0.5f ? Mix(a, b, t * 2) : Mix(b, c, (t - 0.5f) * 2);
}

// An S-shaped step from 0 at e0 to 1 at e1, flat at both ends. From 0 to 1.6, x = 0.4 gives t =
// 0.25 and a result of about 0.16. The two edges must differ, since their distance is the divisor.
float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Dark walnut behind everything, a little lighter at the top.
Rgba Walnut(float x, float y, float h) {
  float t = y / h;
  Rgba top = Rgb(84, 58, 40), bottom = Rgb(48, 33, 24);
  Rgba c = Mix(top, bottom, t);
  // The noise is sampled 25 times more densely along x than along y, which stretches it into
  // vertical streaks. Subtracting 0.5 lets it darken as well as lighten.
  float grain = Fbm(x * 0.5f, y * 0.02f, 3, 91) - 0.5f;
  float blot = Fbm(x * 0.01f, y * 0.01f, 3, 17) - 0.5f;
  return Scale(c, 1.0f + grain * 0.10f + blot * 0.12f);
}

// A soft shadow under a rounded box, drawn onto the canvas.
void DropShadow(Canvas& c, const Box& b, float radius, int spread, float opacity, int dx, int dy) {
  Box area{b.left - spread * 2 + dx, b.top - spread * 2 + dy, b.right + spread * 2 + dx,
           b.bottom + spread * 2 + dy};
  // The scratch canvas has a margin of twice the spread on each side, so the blur can run out
  // before the edge.
  Canvas s(area.Width(), area.Height());
  // area.left already contains dx, so adding dx here cancels it and the shape starts at 2 *
  // spread. The final Draw at area.left then applies the offset exactly once.
  s.RoundRect(static_cast<float>(b.left - area.left + dx), static_cast<float>(b.top - area.top + dy),
              static_cast<float>(b.right - area.left + dx), static_cast<float>(b.bottom - area.top + dy),
              radius, Rgba{0.05f, 0.03f, 0.02f, opacity});
  // The lower limit keeps some blur when spread / 2 rounds down to 0.
  s.Blur(std::max(1, spread / 2), 3);
  c.Draw(s, area.left, area.top);
}

// The shadow has to come first because the panel body covers all of it but the rim.
void Panel(Canvas& c, const Box& b, float radius) {
  DropShadow(c, b, radius, 4, 0.55f, 0, 2);
  float top = static_cast<float>(b.top), h = static_cast<float>(b.Height());
  c.RoundRect(b.left, b.top, b.right, b.bottom, radius, [&](float x, float y) {
    float t = (y - top) / h;
    Rgba col = Mix(Rgb(249, 242, 226), Rgb(236, 223, 197), t);
    return Scale(col, 1.0f + (Fbm(x * 0.3f, y * 0.3f, 2, 5) - 0.5f) * 0.025f);
  });
  c.RoundFrame(b.left, b.top, b.right, b.bottom, radius, 1.0f, Rgb(128, 92, 58));
  // The highlight runs one pixel inside the dark frame, with a radius one smaller so that the
  // corners stay parallel.
  c.RoundFrame(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, radius - 1, 1.0f, Rgba{1, 1, 1, 0.45f});
}

void Inset(Canvas& c, const Box& b, Rgba fill) {
  c.RoundRect(b.left, b.top, b.right, b.bottom, 3, fill);
  c.RoundFrame(b.left, b.top, b.right, b.bottom, 3, 1.0f, Rgb(168, 136, 100));
}

// Coordinate labels: columns A to S from the left, rows 19 at the top to 1 at the bottom.
std::string ColumnLabel(int i) { return std::string(1, static_cast<char>('A' + i)); }
// Index 0 is the top line, so it gives 19 and index 18 gives 1.
std::string RowLabel(int i) { return std::to_string(19 - i); }

void PaintBoard(Canvas& c, const SkinLayout& s, TextPainter& tp) {
  const Box& b = s.chessboard;
  DropShadow(c, b, 3, 6, 0.75f, 2, 4);
  c.Shade(b, [&](float x, float y) {
    // Sampling relative to the board's corner keeps the grain fixed to the board wherever the
    // layout puts it.
    Rgba w = Wood(x - b.left, y - b.top, 7);
    // Soft light from the upper left.
    float lx = (x - b.left) / b.Width(), ly = (y - b.top) / b.Height();
    // Brightness falls from 1.04 at the upper left corner to 0.96 at the lower right.
    return Scale(w, 1.04f - 0.08f * (lx * 0.4f + ly * 0.6f));
  });
  // Bevelled edge.
  for (int i = 0; i < 3; ++i) {
    // The three rings fade inwards with 0.30, 0.21 and 0.12. Light strips at the top and left and
    // dark ones at the bottom and right make the board look raised.
    float k = 0.30f - i * 0.09f;
    c.FillBox(Box{b.left + i, b.top + i, b.right - i, b.top + i + 1}, Rgba{1, 0.95f, 0.85f, k});
    c.FillBox(Box{b.left + i, b.top + i + 1, b.left + i + 1, b.bottom - i}, Rgba{1, 0.95f, 0.85f, k * 0.8f});
    c.FillBox(Box{b.left + i, b.bottom - i - 1, b.right - i, b.bottom - i},
              Rgba{0.2f, 0.1f, 0.02f, k * 1.1f});
    c.FillBox(Box{b.right - i - 1, b.top + i, b.right - i, b.bottom - i - 1}, Rgba{0.2f, 0.1f, 0.02f, k});
  }

  const Rgba ink = Rgba{0.13f, 0.09f, 0.05f, 0.92f};
  // Line i lies i intervals from the first one, which is chessoffset inside the board's corner.
  // Grid, star points and labels all use these two helpers, so they stay aligned.
  auto lineX = [&](int i) { return b.left + s.chessoffset.x + i * s.pieceinterval.x; };
  auto lineY = [&](int i) { return b.top + s.chessoffset.y + i * s.pieceinterval.y; };
  for (int i = 0; i < 19; ++i) {
    int x = lineX(i), y = lineY(i);
    // A box stops before its right and bottom coordinates; the + 1 takes in the pixel of the last
    // line.
    c.FillBox(Box{lineX(0), y, lineX(18) + 1, y + 1}, ink);
    c.FillBox(Box{x, lineY(0), x + 1, lineY(18) + 1}, ink);
  }
  // The edge lines are drawn twice as wide, outwards.
  c.FillBox(Box{lineX(0) - 1, lineY(0) - 1, lineX(18) + 2, lineY(0)}, ink);
  c.FillBox(Box{lineX(0) - 1, lineY(18) + 1, lineX(18) + 2, lineY(18) + 2}, ink);
  c.FillBox(Box{lineX(0) - 1, lineY(0), lineX(0), lineY(18) + 1}, ink);
  c.FillBox(Box{lineX(18) + 1, lineY(0), lineX(18) + 2, lineY(18) + 1}, ink);

  // Narrow grids get smaller star points. The 0.5 added to the centre below puts the disc on the
  // middle of a one-pixel line.
  float star = s.pieceinterval.x >= 25 ? 2.9f : 2.4f;
  for (int sx : {3, 9, 15})
    for (int sy : {3, 9, 15}) c.Disc(lineX(sx) + 0.5f, lineY(sy) + 0.5f, star, Rgba{0.13f, 0.09f, 0.05f, 1});

  // Labels in the margin between the edge and the outermost stones.
  int half = s.piecesize.x / 2;
  const Rgba labelColour = Rgb(104, 70, 36);
  int px = s.labelPixels;
  for (int i = 0; i < 19; ++i) {
    int x = lineX(i), y = lineY(i);
    // Each label box is centred on its line, 21 pixels wide in the rows above and below the board.
    // Its inner side stays half a stone and a little more away from the outer line, so a stone on
    // the edge does not cover the label.
    Box top{x - 10, b.top + 1, x + 11, lineY(0) - half - 1};
    Box bottom{x - 10, lineY(18) + half + 2, x + 11, b.bottom - 1};
    DrawLabel(c, tp, top, ColumnLabel(i), kLabelFont, px, false, labelColour, Align::Centre);
    DrawLabel(c, tp, bottom, ColumnLabel(i), kLabelFont, px, false, labelColour, Align::Centre);
    Box left{b.left + 1, y - 8, lineX(0) - half - 1, y + 9};
    Box right{lineX(18) + half + 2, y - 8, b.right - 1, y + 9};
    DrawLabel(c, tp, left, RowLabel(i), kLabelFont, px, false, labelColour, Align::Centre);
    DrawLabel(c, tp, right, RowLabel(i), kLabelFont, px, false, labelColour, Align::Centre);
  }
}

// Puts the text to the left of a value box, ending 5 pixels before it. Growing the box by 2 pixels
// both up and down leaves its centre on that of the value. The layout must keep the 64 pixels left
// of the value free.
void LabelBefore(Canvas& c, TextPainter& tp, const Box& value, const std::string& text, int px, Rgba colour) {
  Box box{value.left - 64, value.top - 2, value.left - 5, value.bottom + 2};
  DrawLabel(c, tp, box, text, kLabelFont, px, false, colour, Align::Right);
}

void PaintPanel(Canvas& c, const SkinLayout& s, const PanelLayout& p, TextPainter& tp) {
  Panel(c, p.frame, 6);
  Inset(c, p.show, Rgb(228, 212, 182));
  // A thin rule between the names and the clocks.
  int ruleY = (p.username.bottom + p.totaltime.top) / 2;
  // A dark line with a light one directly below it reads as a groove. It lies midway between the
  // name's bottom and the clock's top.
  c.FillBox(Box{p.color.left, ruleY, p.frame.right - 10, ruleY + 1}, Rgba{0.5f, 0.36f, 0.22f, 0.35f});
  c.FillBox(Box{p.color.left, ruleY + 1, p.frame.right - 10, ruleY + 2}, Rgba{1, 1, 1, 0.5f});
  const Rgba label = Rgb(120, 84, 50);
  LabelBefore(c, tp, p.totaltime, "用时", s.labelPixels, label);
  LabelBefore(c, tp, p.pacetime, "读秒", s.labelPixels, label);
  LabelBefore(c, tp, p.pacenum, "手数", s.labelPixels, label);
  LabelBefore(c, tp, p.cutpiece, "提子", s.labelPixels, label);
}

}  // namespace

// The text is rendered to a canvas of its own first, because its size is needed to place it. It is
// always centred vertically. The box only positions the text and does not clip it: centred text
// that is too wide sticks out on both sides, right-aligned text on the left.
void DrawLabel(Canvas& c, TextPainter& tp, const Box& box, const std::string& text, const char* face, int px,
               bool bold, Rgba colour, Align align) {
  Canvas t = tp.Render(text, face, px, bold, colour);
  if (t.Width() == 0) return;
  int x = box.left;
  if (align == Align::Centre) x = box.left + (box.Width() - t.Width()) / 2;
  if (align == Align::Right) x = box.right - t.Width();
  int y = box.top + (box.Height() - t.Height()) / 2;
  c.Draw(t, x, y);
}

// Returns the wood colour at one point, so callers can scale x and y to change the grain size.
// Each noise layer adds a different number to the seed to keep the layers from following the same
// pattern.
Rgba Wood(float x, float y, std::uint32_t seed) {
  // Straight grain running down the board, gently warped, with fine fibres and soft blotches.
  float warp = (Fbm(x * 0.006f, y * 0.0025f, 3, seed) - 0.5f) * 60.0f;
  float u = x + warp;
  float band = 0.5f + 0.5f * std::sin(u * 0.21f + 5.0f * Fbm(x * 0.02f, y * 0.003f, 2, seed + 3));
  // The fourth power thins the bands: a crest of 1 stays, while a half value of 0.5 drops to about
  // 0.06.
  band = std::pow(band, 4.0f);
  float wide = 0.5f + 0.5f * std::sin(u * 0.047f + 2.0f * Fbm(x * 0.01f, y * 0.002f, 2, seed + 5));
  float fibre = Fbm(x * 0.8f, y * 0.02f, 2, seed + 11);
  float blot = Fbm(x * 0.008f, y * 0.006f, 3, seed + 23);
  Rgba light = Rgb(242, 198, 126), mid = Rgb(228, 174, 98), dark = Rgb(202, 142, 70);
  // The sum can leave the range: with both bands and both noises at 0 it is 0.20 - 0.11 - 0.175 =
  // -0.085. Lerp3 therefore gets it clamped.
  float t = 0.20f + 0.28f * band + 0.18f * wide + 0.22f * (fibre - 0.5f) + 0.35f * (blot - 0.5f);
  return Lerp3(light, mid, dark, std::clamp(t, 0.0f, 1.0f));
}

// Paints from the back to the front on a canvas of the layout's full size: walnut, title bar,
// board, button tray, web pane, player panels, game information, lists.
Canvas PaintFrameBack(const SkinLayout& s, TextPainter& tp) {
  int w = s.size.x, h = s.size.y;
  Canvas c(w, h);
  c.Shade(Box{0, 0, w, h}, [&](float x, float y) { return Walnut(x, y, static_cast<float>(h)); });
  // Title bar: a darker band with a thin warm rule under it.
  int tb = s.titleBarHeight;
  // The darkening fades from an opacity of 0.35 at the top to 0.20 at the rule.
  c.Shade(Box{0, 0, w, tb}, [&](float, float y) {
    return Rgba{0.10f, 0.06f, 0.04f, 0.35f - 0.15f * (y / tb)};
  });
  c.FillBox(Box{0, tb - 2, w, tb - 1}, Rgba{0.85f, 0.66f, 0.38f, 0.55f});
  c.FillBox(Box{0, tb - 1, w, tb}, Rgba{0, 0, 0, 0.35f});
  // A small stone pair before the title.
  float r = tb * 0.19f;
  // Places the light stone so that its right edge ends 5 pixels before the title.
  float cx = s.titleOffset.x - r - 5.0f, cy = s.titleOffset.y + 7.0f;
  // When the title starts too far left there is no room for the pair and it is left out.
  if (cx - r > 2) {
    c.Disc(cx + 1, cy + 1, r, Rgba{0, 0, 0, 0.4f});
    c.Disc(cx, cy, r, Rgb(240, 236, 226));
    // The dark stone's centre is 0.9 radii further left, and being drawn later it overlaps the
    // light one.
    c.Disc(cx - r * 0.9f + 1, cy + 1, r, Rgba{0, 0, 0, 0.4f});
    c.Disc(cx - r * 0.9f, cy, r, Rgb(30, 30, 34));
  }

  PaintBoard(c, s, tp);

  // The tray under the command buttons.
  const Box& bb = s.buttonboard;
  c.RoundRect(bb.left - 4, bb.top - 4, bb.right + 4, bb.bottom + 4, 7, Rgba{0, 0, 0, 0.22f});
  c.RoundFrame(bb.left - 4, bb.top - 4, bb.right + 4, bb.bottom + 4, 7, 1, Rgba{1, 0.85f, 0.6f, 0.18f});

  // The web pane.
  Box adv{s.advpoint.x, s.advpoint.y, s.advpoint.x + s.advsize.x, s.advpoint.y + s.advsize.y};
  Panel(c, adv, 5);

  PaintPanel(c, s, s.top, tp);
  PaintPanel(c, s, s.bottom, tp);

  Panel(c, s.infoFrame, 6);
  const Rgba label = Rgb(120, 84, 50);
  LabelBefore(c, tp, s.totaltime, "基本时间", s.labelPixels, label);
  LabelBefore(c, tp, s.pacetime, "读秒时间", s.labelPixels, label);
  LabelBefore(c, tp, s.blackpiecenum, "让子", s.labelPixels, label);
  LabelBefore(c, tp, s.blackminuseyenum, "贴目", s.labelPixels, label);

  Panel(c, s.userlist, 5);
  Panel(c, s.chat, 5);
  return c;
}

// The radius is 0.455 of the size, so a 40-pixel stone has a radius of 18.2 and 1.8 pixels around
// it for the shadow. The area outside stays transparent.
Canvas PaintStone(int size, bool white) {
  Canvas c(size, size);
  float n = static_cast<float>(size);
  float cx = n * 0.5f, cy = n * 0.5f;
  float r = n * 0.455f;
  // Soft shadow, offset down and right, faded out before the image's edge.
  Canvas sh(size, size);
  sh.Disc(cx + n * 0.045f, cy + n * 0.07f, r * 0.97f, Rgba{0.10f, 0.06f, 0.02f, white ? 0.50f : 0.62f});
  sh.Blur(1, 2);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance from the pixel's centre to the nearest image edge. Opacity drops towards that
      // edge, to about 0.23 of its value at 0.5, so the shadow does not end in a straight cut.
      float d = std::min(std::min(x + 0.5f, n - x - 0.5f), std::min(y + 0.5f, n - y - 0.5f));
      sh.At(x, y).a *= Smooth(0.0f, 1.6f, d);
    }
  c.Draw(sh, 0, 0);

  // With a radius of half its side the rounded box is a circle; the callback shades it like a
  // ball.
  c.RoundRect(cx - r, cy - r, cx + r, cy + r, r, [&](float x, float y) {
    // Position on a unit ball: dx and dy run from -1 to 1 and z is the height towards the viewer.
    // The max keeps the root valid for rim pixels whose centre lies just outside the circle.
    float dx = (x - cx) / r, dy = (y - cy) / r;
    float d2 = dx * dx + dy * dy;
    float z = std::sqrt(std::max(0.0f, 1.0f - d2));
    // Light from the upper left, a little in front.
    float lx = -0.45f, ly = -0.6f, lz = 0.66f;
    // Cosine between surface and light. The light vector's length is almost 1, so it needs no
    // scaling, and sides turned away count as 0.
    float diff = std::max(0.0f, dx * lx + dy * ly + z * lz);
    float hx = dx + 0.34f, hy = dy + 0.42f;
    // The highlight peaks at dx = -0.34, dy = -0.42. The larger factor for black makes its spot
    // smaller.
    float spec = std::exp(-(hx * hx + hy * hy) * (white ? 5.0f : 9.0f));
    if (white) {
      // Shell white with faint growth lines.
      float stripes = 0.5f + 0.5f * std::sin((y * 1.9f + std::sin(x * 0.35f) * 1.2f));
      Rgba base = Mix(Rgb(196, 193, 184), Rgb(250, 249, 244), 0.25f + 0.75f * diff);
      base = Scale(base, 1.0f - 0.018f * stripes);
      base = Mix(base, Rgb(255, 255, 255), spec * 0.6f);
      // Rim shading towards the lower right.
      float rim = Smooth(0.75f, 1.0f, std::sqrt(d2)) * Smooth(-0.2f, 0.8f, dx * 0.6f + dy * 0.8f);
      return Mix(base, Rgb(160, 156, 148), rim * 0.45f);
    }
    // Squaring the light pulls the middle tones down, 0.5 to 0.25, so the stone stays black over
    // most of its surface.
    Rgba base = Mix(Rgb(14, 14, 17), Rgb(62, 62, 70), diff * diff);
    base = Mix(base, Rgb(150, 150, 160), spec * 0.75f);
    // A faint bounce light at the lower right rim.
    float rim = Smooth(0.7f, 1.0f, std::sqrt(d2)) * Smooth(0.0f, 0.9f, dx * 0.6f + dy * 0.8f);
    return Mix(base, Rgb(70, 66, 62), rim * 0.35f);
  });
  return c;
}

Canvas PaintLastMoveFrame(int size) {
  Canvas c(size, size);
  float n = static_cast<float>(size);
  // At 40 pixels the ring has a radius of 8 and a width of 3. The minimum width of 1.6 applies
  // below about 21 pixels, where the ring would otherwise become too thin.
  c.Ring(n * 0.5f, n * 0.5f, n * 0.2f, std::max(1.6f, n * 0.075f), Rgba{0.92f, 0.22f, 0.14f, 0.95f});
  return c;
}

// Works on a copy of the background, which sets the button's size and stays visible around the
// rounded corners.
Canvas PaintButton(const Canvas& background, const std::string& caption, Face face, TextPainter& tp,
                   const char* font, int px) {
  Canvas c = background;
  float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  Rgba top, bottom, text, border;
  // There is no default branch, so a new Face value needs colours of its own here.
  switch (face) {
    case Face::Disabled:
      top = Rgb(128, 116, 104), bottom = Rgb(104, 94, 84), text = Rgb(186, 176, 164),
      border = Rgb(70, 62, 56);
      break;
    case Face::Normal:
      top = Rgb(134, 88, 50), bottom = Rgb(92, 56, 30), text = Rgb(252, 236, 204), border = Rgb(52, 32, 18);
      break;
    case Face::Hover:
      top = Rgb(192, 132, 64), bottom = Rgb(140, 88, 40), text = Rgb(255, 255, 244), border = Rgb(70, 42, 20);
      break;
    case Face::Pressed:
      // The gradient is reversed, dark above light, so the button looks pushed in. The top
      // highlight below is left out for the same reason.
      top = Rgb(78, 48, 26), bottom = Rgb(108, 68, 36), text = Rgb(240, 222, 190), border = Rgb(40, 24, 12);
      break;
  }
  float rad = std::min(5.0f, h * 0.25f);
  c.RoundRect(0.5f, 1.0f, w - 0.5f, h, rad, Rgba{0, 0, 0, 0.35f});
  c.RoundRect(0.5f, 0.5f, w - 0.5f, h - 1.0f, rad, [&](float, float y) {
    Rgba col = Mix(top, bottom, y / h);
    // A light gloss that starts at 10 percent at the top and has faded out at 45 percent of the
    // height.
    if (y < h * 0.45f) col = Mix(col, Rgb(255, 240, 210), 0.10f * (1.0f - y / (h * 0.45f)));
    return col;
  });
  c.RoundFrame(0.5f, 0.5f, w - 0.5f, h - 1.0f, rad, 1.0f, border);
  if (face != Face::Pressed)
    c.FillBox(Box{static_cast<int>(rad), 2, static_cast<int>(w - rad), 3}, Rgba{1, 0.92f, 0.75f, 0.30f});
  // For a pressed button both edges move down by 1. The height stays the same, so the caption
  // shifts by exactly one pixel.
  Box box{0, face == Face::Pressed ? 1 : 0, c.Width(), c.Height() - 1 + (face == Face::Pressed ? 1 : 0)};
  if (face != Face::Disabled) {
    // The same caption one pixel lower in half-transparent black, drawn first so that the real
    // text lies on top.
    Box shadow = box;
    shadow.top += 1, shadow.bottom += 1;
    DrawLabel(c, tp, shadow, caption, font, px, true, Rgba{0, 0, 0, 0.45f}, Align::Centre);
  }
  DrawLabel(c, tp, box, caption, font, px, true, text, Align::Centre);
  return c;
}

// Glyph 0 is a bar and other values are a cross; glyph 1 gets the red fill. In the normal state
// only the glyph is drawn, and the background shows through.
Canvas PaintSystemButton(const Canvas& background, int glyph, Face face) {
  Canvas c = background;
  float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  if (face != Face::Normal) {
    Rgba fill = glyph == 1 ? (face == Face::Hover ? Rgb(196, 58, 42) : Rgb(150, 40, 30))
                           : (face == Face::Hover ? Rgba{1, 0.9f, 0.7f, 0.22f} : Rgba{0, 0, 0, 0.3f});
    c.RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 4, fill);
  }
  Rgba ink = face == Face::Normal ? Rgb(236, 218, 186) : Rgb(255, 255, 255);
  float cx = w * 0.5f, cy = h * 0.5f + (face == Face::Pressed ? 1 : 0);
  float a = std::min(w, h) * 0.22f;
  if (glyph == 0) {
    c.Line(cx - a, cy + a * 0.6f, cx + a, cy + a * 0.6f, 2.0f, ink);
  } else {
    c.Line(cx - a, cy - a, cx + a, cy + a, 1.8f, ink);
    c.Line(cx - a, cy + a, cx + a, cy - a, 1.8f, ink);
  }
  return c;
}

Canvas PaintDialogFrame(int w, int h) {
  // The frame is cut into 45-pixel tiles: the middle tiles repeat, so the picture is uniform along
  // x between the corners and along y between the title band and the bottom edge.
  Canvas c(w, h);
  // The band and the rule below it must fit within the 45-pixel top tiles, or the repeated middle
  // tiles would show parts of them.
  const int band = 30;
  c.Shade(Box{0, 0, w, h}, [&](float, float y) {
    if (y < band) {
      Rgba col = Mix(Rgb(64, 104, 150), Rgb(36, 70, 112), y / band);
      return col;
    }
    // The factor of zero holds the mix at its first colour. Any gradient here would repeat as
    // stripes when the middle tiles are stacked.
    return Mix(Rgb(250, 246, 236), Rgb(240, 232, 214),
               std::clamp((y - band) / (h - band), 0.0f, 1.0f) * 0.0f);
  });
  c.FillBox(Box{0, band, w, band + 1}, Rgb(200, 170, 110));
  c.FillBox(Box{0, 1, w, 2}, Rgba{1, 1, 1, 0.25f});
  // Borders.
  c.FillBox(Box{0, 0, w, 1}, Rgb(26, 44, 70));
  c.FillBox(Box{0, h - 1, w, h}, Rgb(26, 44, 70));
  c.FillBox(Box{0, 0, 1, h}, Rgb(26, 44, 70));
  c.FillBox(Box{w - 1, 0, w, h}, Rgb(26, 44, 70));
  c.FillBox(Box{1, band + 1, 2, h - 1}, Rgba{1, 1, 1, 0.7f});
  c.FillBox(Box{1, h - 2, w - 1, h - 1}, Rgb(214, 200, 172));
  c.FillBox(Box{w - 2, band + 1, w - 1, h - 1}, Rgb(214, 200, 172));
  return c;
}

// The canvas starts out opaque black instead of transparent, since black marks the see-through
// area. The shape is inset by 22 percent, which leaves a wide black margin.
Canvas PaintDialogClose(int size, bool hot) {
  Canvas c(size, size, Rgba{0, 0, 0, 1});
  float n = static_cast<float>(size);
  float m = n * 0.22f;
  Rgba fill = hot ? Rgb(200, 64, 48) : Rgb(74, 112, 158);
  c.RoundRect(m, m, n - m, n - m, 3, fill);
  c.RoundFrame(m, m, n - m, n - m, 3, 1, hot ? Rgb(255, 200, 180) : Rgb(170, 196, 226));
  float a = (n - 2 * m) * 0.24f;
  Rgba ink = Rgb(255, 255, 255);
  c.Line(n / 2 - a, n / 2 - a, n / 2 + a, n / 2 + a, 1.8f, ink);
  c.Line(n / 2 - a, n / 2 + a, n / 2 + a, n / 2 - a, 1.8f, ink);
  // Black is the transparent colour: lift near-black edge pixels.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Rgba& p = c.At(x, y);
      // A pixel with tiny values in its channels could round to pure black and drop out. Raising
      // blue to 4/255 prevents that, while exact black is left alone.
      if (p.r + p.g + p.b > 0 && p.r + p.g + p.b < 3.0f / 255) p.b = 4.0f / 255;
    }
  return c;
}

// Starts from opaque black like the close button, so black remains outside the rounded corners.
Canvas PaintDialogButton(int w, int h, bool hot) {
  Canvas c(w, h, Rgba{0, 0, 0, 1});
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Rgba top = hot ? Rgb(62, 104, 156) : Rgb(246, 240, 226);
  Rgba bottom = hot ? Rgb(34, 66, 108) : Rgb(216, 204, 178);
  c.RoundRect(0.5f, 0.5f, fw - 0.5f, fh - 0.5f, 5, [&](float, float y) { return Mix(top, bottom, y / fh); });
  c.RoundFrame(0.5f, 0.5f, fw - 0.5f, fh - 0.5f, 5, 1, hot ? Rgb(22, 40, 68) : Rgb(150, 126, 90));
  c.FillBox(Box{5, 2, w - 5, 3}, Rgba{1, 1, 1, hot ? 0.25f : 0.8f});
  return c;
}

Canvas PaintKeyedStone(int size, bool white, Rgba key) {
  // Drawn over wood so that the anti-aliased rim blends into a board, then the area outside the
  // stone becomes the transparent colour; no stone pixel is black, which a black key would take.
  Canvas stone = PaintStone(size, white);
  Canvas c(size, size, Rgb(222, 176, 106));
  c.Draw(stone, 0, 0);
  // Must be the same 0.455 that PaintStone uses, or the cut below no longer follows the stone's
  // rim.
  float n = static_cast<float>(size), r = n * 0.455f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(x + 0.5f - n / 2, y + 0.5f - n / 2);
      Rgba& p = c.At(x, y);
      // The extra half pixel spares the blended rim. At 40 pixels everything beyond 18.7 from the
      // centre becomes the key colour, including the stone's shadow.
      if (d > r + 0.5f) {
        p = key;
      } else if (p.r + p.g + p.b < 6.0f / 255) {
        // Very dark, but different from pure black.
        p = Rgb(2, 2, 3);
      }
    }
  return c;
}

Canvas PaintWoodTile(int w, int h) {
  Canvas c(w, h);
  // Scaling x by 0.6 spreads the grain to about 1.7 times the width it has on the board.
  c.Shade(Box{0, 0, w, h}, [&](float x, float y) { return Wood(x * 0.6f, y, 7); });
  return c;
}

Canvas PaintPattern(int w, int h) {
  Canvas c(w, h);
  c.Shade(Box{0, 0, w, h}, [&](float x, float y) {
    float v = Fbm(x * 0.4f, y * 0.4f, 2, 3);
    // The noise is turned into a brightness factor close to 1, so the pattern stays faint enough
    // to lie under other content.
    return Scale(Rgb(238, 228, 206), 0.98f + v * 0.04f);
  });
  return c;
}

Canvas PaintSplitterBar(int w, int h, bool vertical) {
  Canvas c(w, h);
  c.Shade(Box{0, 0, w, h}, [&](float x, float y) {
    // Shades across the bar's thin side. With the lightest colour in the middle the bar looks
    // rounded.
    float t = vertical ? x / w : y / h;
    return Lerp3(Rgb(120, 84, 54), Rgb(176, 128, 80), Rgb(96, 64, 40), t);
  });
  return c;
}

Canvas PaintResultStrip(int w, int h, int part) {
  Canvas c(w, h);
  // The colour depends on y alone, so pieces of equal height join without a seam.
  c.Shade(Box{0, 0, w, h}, [&](float, float y) { return Mix(Rgb(40, 130, 214), Rgb(6, 96, 180), y / h); });
  c.FillBox(Box{0, 0, w, 1}, Rgba{1, 1, 1, 0.5f});
  c.FillBox(Box{0, h - 1, w, h}, Rgb(4, 60, 120));
  if (part == 0) {
    // The left piece carries a stone pair.
    float r = h * 0.26f;
    // The second stone sits 1.3 radii to the right and covers part of the first. Together they
    // reach to about 1.1 times the height, so the left piece must be at least that wide.
    c.Disc(h * 0.5f + 1, h * 0.5f + 1, r, Rgba{0, 0, 0, 0.35f});
    c.Disc(h * 0.5f, h * 0.5f, r, Rgb(30, 30, 34));
    c.Disc(h * 0.5f + r * 1.3f + 1, h * 0.5f + 1, r, Rgba{0, 0, 0, 0.35f});
    c.Disc(h * 0.5f + r * 1.3f, h * 0.5f, r, Rgb(244, 242, 236));
  }
  return c;
}

Canvas PaintIcon(int size, bool record) {
  Canvas c(size, size);
  float n = static_cast<float>(size);
  // Tripling the coordinates compresses the grain so that it shows at icon size.
  c.RoundRect(n * 0.04f, n * 0.04f, n * 0.96f, n * 0.96f, n * 0.16f,
              [&](float x, float y) { return Wood(x * 3, y * 3, 7); });
  c.RoundFrame(n * 0.04f, n * 0.04f, n * 0.96f, n * 0.96f, n * 0.16f, 1, Rgb(120, 80, 40));
  for (int i = 1; i < 4; ++i) {
    // The three lines in each direction fall at 0.27, 0.50 and 0.73 of the icon's size.
    float p = n * (0.04f + 0.92f * i / 4.0f);
    c.FillBox(Box{static_cast<int>(n * 0.12f), static_cast<int>(p), static_cast<int>(n * 0.88f),
                  static_cast<int>(p) + 1},
              Rgba{0.15f, 0.1f, 0.05f, 0.7f});
    c.FillBox(Box{static_cast<int>(p), static_cast<int>(n * 0.12f), static_cast<int>(p) + 1,
                  static_cast<int>(n * 0.88f)},
              Rgba{0.15f, 0.1f, 0.05f, 0.7f});
  }
  // Setting the lowest bit makes the size odd: a 32-pixel icon gets stones of 17 pixels.
  int s = static_cast<int>(n * 0.5f) | 1;
  Canvas black = PaintStone(s, false), white = PaintStone(s, true);
  // The offsets put black at the upper left and white at the lower right, overlapping slightly. In
  // a 32-pixel icon they start at 0 and 15.
  c.Draw(black, static_cast<int>(n * 0.5f - s * 0.95f), static_cast<int>(n * 0.5f - s * 0.95f));
  c.Draw(white, static_cast<int>(n * 0.5f - s * 0.05f), static_cast<int>(n * 0.5f - s * 0.05f));
  // The record variant adds a sheet with three text lines over the lower right, partly covering
  // the white stone.
  if (record) {
    c.RoundRect(n * 0.55f, n * 0.6f, n * 0.95f, n * 0.95f, n * 0.05f, Rgb(250, 246, 232));
    c.RoundFrame(n * 0.55f, n * 0.6f, n * 0.95f, n * 0.95f, n * 0.05f, 1, Rgb(120, 90, 60));
    for (int i = 0; i < 3; ++i) {
      int y = static_cast<int>(n * (0.68f + 0.08f * i));
      c.FillBox(Box{static_cast<int>(n * 0.6f), y, static_cast<int>(n * 0.9f), y + 1}, Rgb(120, 90, 60));
    }
  }
  return c;
}

// The index picks the colours: the background changes with each step, the skin every two and the
// hair every six. Index 7 takes background 1, hair 1 and skin 0. The pictures repeat after 24, and
// the index must not be negative because it ends up as an array subscript.
Canvas PaintHeadPicture(int size, int index) {
  static const Rgba kBacks[] = {Rgb(120, 170, 230), Rgb(240, 160, 170), Rgb(150, 210, 140),
                                Rgb(240, 200, 110), Rgb(190, 160, 230), Rgb(130, 210, 210)};
  static const Rgba kHair[] = {Rgb(40, 30, 20), Rgb(120, 70, 30), Rgb(20, 20, 20), Rgb(200, 160, 60)};
  static const Rgba kSkin[] = {Rgb(250, 220, 190), Rgb(235, 200, 160), Rgb(210, 170, 130)};
  const float n = static_cast<float>(size);
  Canvas c(size, size);
  c.RoundRect(0, 0, n, n, n * 0.2f, kBacks[index % 6]);
  const Rgba hair = kHair[(index / 6) % 4];
  const Rgba skin = kSkin[(index / 2) % 3];
  c.Disc(n * 0.5f, n * 0.46f, n * 0.34f, hair);  // hair
  c.Disc(n * 0.5f, n * 0.54f, n * 0.28f, skin);  // face
  // The shoulders reach past the canvas to 1.2 of its height, so they are cut off straight at the
  // bottom. Their colour lies three places further in the list of six and so always differs from
  // the background's entry.
  c.RoundRect(n * 0.2f, n * 0.86f, n * 0.8f, n * 1.2f, n * 0.2f, Scale(kBacks[(index + 3) % 6], 0.7f));
  const float eye = std::max(0.8f, n * 0.05f);
  c.Disc(n * 0.39f, n * 0.52f, eye, Rgb(30, 30, 30));
  c.Disc(n * 0.61f, n * 0.52f, eye, Rgb(30, 30, 30));
  c.Line(n * 0.42f, n * 0.68f, n * 0.58f, n * 0.68f, std::max(1.0f, n * 0.05f), Rgb(170, 60, 60));
  return c;
}

}  // namespace artgen
