// The pictures of the default skins and of the program's own bitmaps.
#pragma once

#include <string>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/Layout.h"

namespace artgen {

// Renders a CP936 text in a face at a pixel height; the result is as wide as the text's advance
// and holds the text's coverage in its alpha, in the given colour.
class TextPainter {
 public:
  virtual ~TextPainter() = default;
  virtual Canvas Render(const std::string& text, const char* face, int pixelHeight, bool bold,
                        Rgba colour) = 0;
};

enum class Align { Left, Centre, Right };
// Draws a text centred vertically in the box, aligned horizontally.
void DrawLabel(Canvas& c, TextPainter& tp, const Box& box, const std::string& text, const char* face, int px,
               bool bold, Rgba colour, Align align);

Rgba Wood(float x, float y, std::uint32_t seed);

// The main view's background: wood board with grid, stars and coordinates, panels and labels.
Canvas PaintFrameBack(const SkinLayout& s, TextPainter& tp);

// A stone with alpha and a soft shadow, size x size.
Canvas PaintStone(int size, bool white);
// The last-move mark, stretched over a stone.
Canvas PaintLastMoveFrame(int size);

enum class Face { Disabled, Normal, Hover, Pressed };
// A button face with its caption, over a background cell (the background shows in the corners).
Canvas PaintButton(const Canvas& background, const std::string& caption, Face face, TextPainter& tp,
                   const char* font, int px);
// The minimise (glyph 0) and close (glyph 1) buttons of the title bar.
Canvas PaintSystemButton(const Canvas& background, int glyph, Face face);

// The dialog frame (cut into 45 x 45 tiles), the small close button on black (the key colour).
Canvas PaintDialogFrame(int w, int h);
Canvas PaintDialogClose(int size, bool hot);
Canvas PaintDialogButton(int w, int h, bool hot);

// Stones on a key colour with edges blended towards wood, for the colour-keyed looks: black for the
// large ones, pure green for the study board's small ones.
Canvas PaintKeyedStone(int size, bool white, Rgba key);
Canvas PaintWoodTile(int w, int h);
Canvas PaintPattern(int w, int h);
Canvas PaintSplitterBar(int w, int h, bool vertical);
Canvas PaintResultStrip(int w, int h, int part);
Canvas PaintIcon(int size, bool record);
// A head picture of the person list: a face in one of several looks, chosen by the index.
Canvas PaintHeadPicture(int size, int index);

}  // namespace artgen
