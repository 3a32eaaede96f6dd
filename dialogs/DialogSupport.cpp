/*
 * Reads the seat and round from the live table on each call, so replies carry the values current
 * at the click. MySeat needs an existing player manager.
 */
#include "dialogs/DialogSupport.h"

#include "model/BaseDiagram.h"
#include "model/Registries.h"
#include "platform/mfc/Wnd.h"
#include "table/PlayerManager.h"

SHORT MySeat() { return GetPlayerManager()->GetMySeat(); }

SHORT CurrentRound() {
  CBaseDiagram* diagram = GetDiagram();
  return diagram ? diagram->GetRound() : 0;
}

void DragWindowWithCursor(CWnd& window, POINT& anchor) {
  CPoint now;
  GetCursorPos(&now);
  CRect r;
  window.GetWindowRect(&r);
  window.SetWindowPos(nullptr, r.left + now.x - anchor.x, r.top + now.y - anchor.y, 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Moving the anchor along keeps the next call from applying the same distance twice.
  anchor = now;
}
