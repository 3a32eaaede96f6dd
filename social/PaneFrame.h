// How the two panes look until they host the lobby's controls: a white page with a thin frame, as
// the controls draw themselves; and the window both panes share until then.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Wnd.h"

inline void PaintEmptyPane(HDC dc, const RECT& client) {
  HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
  ::FillRect(dc, &client, white);
  ::DeleteObject(white);
  HBRUSH edge = ::CreateSolidBrush(RGB(176, 150, 110));
  ::FrameRect(dc, &client, edge);
  ::DeleteObject(edge);
}

// A pane that registers with the main frame as a listener, releases every game message it gets and
// shows the empty page.
class CEmptyPane : public CWnd {
 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnPaint() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
