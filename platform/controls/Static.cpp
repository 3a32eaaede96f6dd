// The static control: a line or block of text, left, centred or right, wrapped unless
// SS_LEFTNOWORDWRAP, centred vertically on one line with SS_CENTERIMAGE.
#include "platform/controls/ControlBase.h"
#include "platform/controls/Controls.h"

namespace controls {

namespace {

// Keeps no copy of text or style; each paint asks for them again.
class Static : public Control {
 public:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_PAINT: {
        PaintScope p(hwnd, Font());
        FillBackground(p.dc, WM_CTLCOLORSTATIC);
        // This comes after the background step so that gray replaces a text colour set in the DC
        // before it.
        if (!Enabled()) SetTextColor(p.dc, GetSysColor(COLOR_GRAYTEXT));
        RECT rc = Client();
        std::string text = Text();
        DWORD style = Style();
        UINT format = DT_NOPREFIX;
        switch (style & SS_TYPEMASK) {
          case SS_CENTER:
            format |= DT_CENTER | DT_WORDBREAK;
            break;
          case SS_RIGHT:
            format |= DT_RIGHT | DT_WORDBREAK;
            break;
          case SS_LEFTNOWORDWRAP:
            format |= DT_LEFT;
            break;
          default:
            format |= DT_LEFT | DT_WORDBREAK;
            break;
        }
        // DT_VCENTER works only with DT_SINGLELINE, so word wrap is taken out. SS_CENTER with
        // SS_CENTERIMAGE thus ends as one line centred both ways.
        if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_VCENTER | DT_SINGLELINE;
        DrawText(p.dc, text.c_str(), static_cast<int>(text.size()), &rc, format);
        return 0;
      }
      case WM_NCHITTEST:
        // Without SS_NOTIFY the control lets the mouse through to the window beneath it, so the
        // parent gets the clicks; with it the control receives the button message and can send
        // STN_CLICKED.
        return (Style() & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
      case WM_LBUTTONDOWN:
        if (Style() & SS_NOTIFY) Notify(STN_CLICKED);
        return 0;
      case WM_GETDLGCODE:
        return DLGC_STATIC;
      default:
        return Control::Proc(msg, wParam, lParam);
    }
  }
};

}  // namespace

void RegisterStaticClass() { RegisterControl<Static>(kStaticClass, 0); }

}  // namespace controls
