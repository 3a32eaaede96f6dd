// Painting without the drawing layer: validation only.
#include "platform/ui/Paint.h"
#include "platform/ui/detail/Painting.h"

namespace ui::detail {
void DefaultPaint(HWND hwnd) { ValidateRect(hwnd, nullptr); }
LRESULT DefaultErase(HWND, WPARAM) { return 0; }
void DefaultNcPaint(HWND) {}
LRESULT DefaultCtlColor(UINT, WPARAM) { return 0; }
void DeleteRegion(HRGN) {}
bool RegionBox(HRGN, RECT*) { return false; }
bool RegionContains(HRGN, int, int) { return true; }
}  // namespace ui::detail
