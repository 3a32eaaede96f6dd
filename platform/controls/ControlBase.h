// The base of every control's implementation. A control class derives from Control, handles the
// messages it knows in Proc and passes the rest to Control::Proc (font, text, enabling, focus and
// the dialog keys). RegisterControl<T> registers a window class whose windows each get one T, made
// at WM_NCCREATE and deleted after WM_NCDESTROY:
//
//   class Slider : public controls::Control {
//     LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
//       if (msg == WM_PAINT) { PaintScope p(hwnd, Font()); FillBackground(p.dc, WM_CTLCOLORSTATIC); ...; return 0; }
//       return Control::Proc(msg, wp, lp);
//     }
//   };
//   controls::RegisterControl<Slider>("msctls_trackbar32", CS_DBLCLKS);
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace controls {

class Control {
 public:
  virtual ~Control() = default;
  // The window's handling; the base handles WM_SETFONT, WM_GETFONT, WM_SETTEXT (repaints),
  // WM_ENABLE (repaints), WM_SETFOCUS/WM_KILLFOCUS (repaints), WM_GETDLGCODE and passes keys the
  // control does not want (see Controls.h) to its dialog; anything else goes to DefWindowProc.
  virtual LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam);

  HWND hwnd = nullptr;

 protected:
  DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }
  DWORD ExStyle() const { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE)); }
  int Id() const { return GetDlgCtrlID(hwnd); }
  std::string Text() const { return GetWindowTextString(hwnd); }
  bool Enabled() const { return IsWindowEnabled(hwnd) != FALSE; }
  bool Focused() const { return GetFocus() == hwnd; }
  RECT Client() const;
  // The font set by WM_SETFONT, or the platform's default user-interface font.
  HFONT Font() const;
  // The height of the font's characters (its text metrics), and of a text line "Ag" as drawn.
  int FontHeight() const;
  int TextLineHeight() const;
  // WM_COMMAND to the parent with this control's id and `code`.
  void Notify(UINT code) const;
  // Asks the parent for the colours (ctlColorMsg is one of WM_CTLCOLOR*); the text colour and the
  // background mode land on dc. Returns the brush, null when the parent leaves the background alone
  // (a hollow brush).
  HBRUSH AskColors(HDC dc, UINT ctlColorMsg) const;
  // AskColors, then fills rc (default: the client area) with the brush unless it is hollow.
  void FillBackground(HDC dc, UINT ctlColorMsg, const RECT* rc = nullptr) const;
  // What the control keeps of the dialog keys (WM_GETDLGCODE); 0 lets the dialog have them all.
  virtual LRESULT DialogCode(const MSG*) const { return 0; }
  // The frame of WS_BORDER, WS_EX_CLIENTEDGE and WS_EX_STATICEDGE (one pixel, sunken).
  void PaintEdges() const;

  HFONT m_font = nullptr;
};

// A paint pass over the control, with its font selected; restores the DC on exit.
class PaintScope {
 public:
  PaintScope(HWND hwnd, HFONT font);
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC dc = nullptr;
  PAINTSTRUCT ps;

 private:
  HWND m_hwnd;
  int m_saved = 0;
};

namespace detail {
using Factory = std::unique_ptr<Control> (*)();
ATOM RegisterControlClass(const char* name, UINT classStyle, LPCSTR cursor, Factory make);
Control* ControlOf(HWND hwnd);
}  // namespace detail

// Registers `name` as a control class implemented by T (once; later calls do nothing).
template <class T>
ATOM RegisterControl(const char* name, UINT classStyle = CS_DBLCLKS, LPCSTR cursor = IDC_ARROW) {
  return detail::RegisterControlClass(name, classStyle, cursor,
                                      []() -> std::unique_ptr<Control> { return std::make_unique<T>(); });
}

// The implementation object of a control window of class T, null for another kind or a stale handle.
template <class T>
T* ControlFrom(HWND hwnd) {
  return dynamic_cast<T*>(detail::ControlOf(hwnd));
}

// The user-interface font of controls without a font of their own: "宋体" 12 pixels.
HFONT DefaultGuiFont();
// Text drawing helpers shared by the controls.
SIZE TextExtent(HDC dc, const std::string& text);
// Draws a sunken (edit, list) or raised (button) 3D edge inside rc.
void DrawEdge3D(HDC dc, const RECT& rc, bool sunken);
// A dotted focus rectangle.
void DrawFocusFrame(HDC dc, const RECT& rc);

}  // namespace controls
