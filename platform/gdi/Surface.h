// A 32-bit BGRA pixel buffer, top-down. Every top-level window owns one; memory bitmaps are one.
#pragma once

#include <cstdint>
#include <vector>

struct Surface {
  int width = 0;
  int height = 0;
  // Pixel (x, y) is pixels[y * width + x], as 0xAARRGGBB (bytes B, G, R, A in memory).
  std::vector<std::uint32_t> pixels;

  Surface() = default;
  Surface(int w, int h, std::uint32_t fill = 0xFF000000u)
      : width(w > 0 ? w : 0),
        height(h > 0 ? h : 0),
        pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}
  std::uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
  const std::uint32_t* Row(int y) const {
    return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
  }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};
