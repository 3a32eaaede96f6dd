// Text for the art, rendered by the drawing layer's own text renderer.
#pragma once

#include "tools/artgen/Art.h"

namespace artgen {

class GdiTextPainter : public TextPainter {
 public:
  Canvas Render(const std::string& text, const char* face, int pixelHeight, bool bold, Rgba colour) override;
};

}  // namespace artgen
