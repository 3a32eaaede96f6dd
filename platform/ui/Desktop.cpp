/*
 * Gives a backend a snapshot of the live top-level windows and the area of each that was drawn.
 * The records copy the state but only point to the surface, which the window goes on owning.
 */
#include "platform/ui/Desktop.h"

#include "platform/gdi/Region.h"
#include "platform/gdi/RegionAccess.h"
#include "platform/ui/detail/UiState.h"

using namespace ui::detail;

namespace ui {

std::vector<TopLevelWindow> GetTopLevelWindows() {
  std::vector<TopLevelWindow> out;
  for (HWND h : State().topLevels) {
    Wnd* w = Get(h);
    if (!w) continue;
    TopLevelWindow t;
    t.hwnd = h;
    // An owner that no longer exists is reported as none.
    t.owner = Get(w->owner) ? w->owner : nullptr;
    t.rect = w->rect;
    t.style = w->style;
    t.exStyle = w->exStyle;
    t.visible = (w->style & WS_VISIBLE) != 0;
    t.minimized = w->minimized;
    t.enabled = !(w->style & WS_DISABLED);
    t.text = w->text;
    t.icon = w->icon ? w->icon : w->cls->wc.hIcon;
    t.surface = w->surface.get();
    Region r;
    if (w->region && GetRegionValue(w->region, r)) {
      t.shaped = true;
      t.shape = r.Rects();
    }
    if (w->exStyle & WS_EX_LAYERED) {
      t.layeredFlags = w->layeredFlags;
      t.layeredKey = w->layeredKey;
    }
    out.push_back(std::move(t));
  }
  return out;
}

RECT TakeSurfaceDamage(HWND top) {
  Wnd* w = Get(top);
  if (!w) return RECT{};
  RECT d = w->damage;
  // Reading clears the damage, so the caller must present the returned area or keep it.
  w->damage = RECT{};
  if (d.right <= d.left || d.bottom <= d.top) return RECT{};
  return d;
}

}  // namespace ui
