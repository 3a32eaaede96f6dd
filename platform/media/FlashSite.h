// The site of the Flash player control. No Flash player exists on this platform: creating the
// control by its ProgID ("ShockwaveFlash.ShockwaveFlash") always reports that the class is not
// registered, so the callers show their still pictures instead.
#pragma once

#include "platform/com/Unknown.h"
#include "platform/ui/WinUser.h"

class CFlashSite {
 public:
  // REGDB_E_CLASSNOTREG: there is no control to create; no window is made.
  HRESULT CreateControl(LPCSTR progId, HWND parent, UINT id, const RECT& rect);
  bool HasControl() const { return m_hWnd != nullptr; }
  HWND GetSafeHwnd() const { return m_hWnd; }
  // Sets the Movie property; E_FAIL without a control.
  HRESULT PutMovie(LPCSTR path);
  void DestroyControl() { m_hWnd = nullptr; }

 private:
  HWND m_hWnd = nullptr;
};
