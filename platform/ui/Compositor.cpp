/*
 * Builds the composed screen image in software: one surface is filled with the desktop colour and
 * the visible top-level windows are laid over it from the bottom of the z-order to the top. The
 * image is kept in one static surface and composed again when it is asked for while the shared
 * dirty flag is set or after the screen size has changed. Screenshots go through the same path, so
 * they show pending changes too.
 */
#include <algorithm>
#include <cstring>

#include "platform/gdi/Pixels.h"
#include "platform/gdi/RegionAccess.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/UiState.h"

using namespace ui::detail;

namespace {

// Adding 127 before the division rounds to the nearest value: 200 over 100 at alpha 128 gives
// (25600 + 12700 + 127) / 255 = 150.
inline std::uint32_t Blend(std::uint32_t src, std::uint32_t dst, unsigned alpha) {
  unsigned inv = 255 - alpha;
  unsigned r = (((src >> 16) & 0xFF) * alpha + ((dst >> 16) & 0xFF) * inv + 127) / 255;
  unsigned g = (((src >> 8) & 0xFF) * alpha + ((dst >> 8) & 0xFF) * inv + 127) / 255;
  unsigned b = ((src & 0xFF) * alpha + (dst & 0xFF) * inv + 127) / 255;
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// COLORREF keeps red in its low byte and surface pixels keep it in bits 16 to 23, so RGB(255, 0,
// 0) becomes 0xFFFF0000.
inline std::uint32_t ToPixel(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// Copies one top-level window onto the screen: only inside its region, blended when layered.
void ComposeWindow(Surface& screen, Wnd& w) {
  const Surface& src = *w.surface;
  int ox = w.rect.left, oy = w.rect.top;
  // Clipped to the screen, because the row pointers below are not checked: a window 100 wide at x
  // = -30 gets left 0 and right 70.
  RECT box{std::max(0, ox), std::max(0, oy), std::min(screen.width, ox + src.width),
           std::min(screen.height, oy + src.height)};
  if (box.right <= box.left || box.bottom <= box.top) return;
  Region shape = Region::FromRect(RECT{0, 0, src.width, src.height});
  // The region is in window coordinates, so it is combined before the shape is moved to the screen
  // position.
  if (w.region) {
    Region r;
    if (GetRegionValue(w.region, r)) shape = Region::Combine(shape, r, RGN_AND);
  }
  shape.Offset(ox, oy);
  shape = Region::Combine(shape, Region::FromRect(box), RGN_AND);
  bool layered = (w.exStyle & WS_EX_LAYERED) != 0;
  bool useKey = layered && (w.layeredFlags & LWA_COLORKEY);
  bool useAlpha = layered && (w.layeredFlags & LWA_ALPHA) && w.layeredAlpha != 255;
  std::uint32_t key = ToPixel(w.layeredKey) & 0x00FFFFFFu;
  unsigned alpha = w.layeredAlpha;
  if (layered && (w.layeredFlags & LWA_ALPHA) && alpha == 0) return;
  if (!useKey) {
    const gdi::pixels::View view = gdi::pixels::ViewOf(src, true);
    if (useAlpha)
      gdi::pixels::BlendConstant(view, screen, ox, oy, alpha, shape.Rects());
    else
      gdi::pixels::Over(view, screen, ox, oy, shape.Rects());
    return;
  }
  for (const RECT& r : shape.Rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      const std::uint32_t* s = src.Row(y - oy) + (r.left - ox);
      std::uint32_t* d = screen.Row(y) + r.left;
      int n = r.right - r.left;
      for (int i = 0; i < n; ++i) {
        std::uint32_t p = s[i];
        // The alpha byte takes no part in the comparison, and a key pixel leaves what is already
        // on the screen.
        if ((p & 0x00FFFFFFu) == key) continue;
        d[i] = useAlpha ? Blend(p, d[i], alpha) : (p | 0xFF000000u);
      }
    }
  }
}

Surface& ScreenBuffer() {
  static Surface screen;
  return screen;
}

}  // namespace

namespace ui {

void ComposeScreen(Surface& screen) {
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  if (screen.width != cx || screen.height != cy) screen = Surface(cx, cy);
  gdi::pixels::Fill(screen, RECT{0, 0, screen.width, screen.height}, kDesktopColour);
  auto& tops = State().topLevels;
  // The list runs from topmost to bottommost, so it is walked backwards for upper windows to cover
  // lower ones.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Wnd* w = Get(*it);
    if (!w || !(w->style & WS_VISIBLE) || w->minimized || !w->surface) continue;
    ComposeWindow(screen, *w);
  }
}

bool IsScreenDirty() { return State().screenDirty; }

const Surface& GetScreen() {
  Surface& screen = ScreenBuffer();
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  if (State().screenDirty || screen.width != cx || screen.height != cy) {
    ComposeScreen(screen);
    State().screenDirty = false;
  }
  return screen;
}

bool WriteScreenshot(const std::string& utf8Path) { return SaveSurfacePng(GetScreen(), utf8Path); }

}  // namespace ui
