// A small tip window: a text on a pale yellow ground below a point, gone after its lifetime or when
// the mouse moves over it. Nothing in the game window creates one.
#pragma once

#include "platform/base/CString.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Wnd.h"

class CTipToolWnd : public CWnd {
 public:
  // Registers the window class "MYTIPTOOL" on first use. The lifetime is in milliseconds.
  CTipToolWnd(POINT point, const char* text, int lifetime = 3000);
  ~CTipToolWnd() override;

  // A visible child of the parent, shown at the stored point.
  using CWnd::Create;
  BOOL Create(CWnd* parent);
  // Sizes the tip to its text, 20 pixels below the point, inside the parent and off the cursor,
  // and starts its 50 ms timer.
  void ShowAt(int x, int y);

  int GetTicks() const { return m_nTicks; }

 protected:
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnPaint() override;
  void OnTimer(UINT_PTR id) override;
  void OnMouseMove(UINT flags, CPoint point) override;

 private:
  void Hide();

  POINT m_ptAt;
  CString m_strText;
  CFont m_Font;
  int m_nLifetime;
  int m_nTicks = 0;
};
