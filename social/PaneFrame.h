// How the two panes look until they host the lobby's controls: a white page with a thin frame, as
// the controls draw themselves.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/gdi/Gdi.h"

inline void PaintEmptyPane(HDC dc, const RECT& client) {
  HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
  ::FillRect(dc, &client, white);
  ::DeleteObject(white);
  HBRUSH edge = ::CreateSolidBrush(RGB(176, 150, 110));
  ::FrameRect(dc, &client, edge);
  ::DeleteObject(edge);
}
