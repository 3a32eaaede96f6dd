/*
 * Keeps the document title out of the frame's caption and makes the frame topmost when
 * g_bShowOnTop is already set.
 */
#include "app/GameDocument.h"

#include "model/GlobalState.h"

BOOL CAppFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
  if (g_bShowOnTop) cs.dwExStyle |= WS_EX_TOPMOST;
  return CFrameWnd::PreCreateWindow(cs);
}
