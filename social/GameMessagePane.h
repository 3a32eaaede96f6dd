// A pane that the main frame hands the game messages to: each envelope is unwrapped for
// OnGameMessage and released once, whatever the handler does with it.
#pragma once

#include "platform/mfc/Wnd.h"

class CGameMessagePane : public CWnd {
 protected:
  virtual void OnGameMessage(WORD type, const BYTE* body, DWORD length) = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
