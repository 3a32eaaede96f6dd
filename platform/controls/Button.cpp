// The button control: push buttons (BS_DEFPUSHBUTTON draws the default frame), check boxes, radio
// buttons (auto radio buttons clear the others of their group) and the group box. A click is a press
// and a release inside the button, or Space while it has the focus; it sends BN_CLICKED.
#include <algorithm>

#include "platform/controls/ControlBase.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DialogKeys.h"

namespace controls {

namespace {

// Side in pixels of the square that holds a check mark or a radio dot.
constexpr int kBoxSize = 13;

// A mouse click runs from WM_LBUTTONDOWN through the capture to WM_LBUTTONUP. Space and BM_CLICK
// skip that and go straight to Clicked, where the auto kinds change their check state before
// BN_CLICKED is sent.
class Button : public Control {
 public:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_PAINT:
        Paint();
        return 0;
      case WM_NCHITTEST:
        // HTTRANSPARENT lets the mouse through to the controls that lie inside the frame.
        return Kind() == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
      case WM_LBUTTONDOWN:
      // With CS_DBLCLKS the second of two quick presses arrives as a double click; taken as a
      // press, it still counts as a click of its own.
      case WM_LBUTTONDBLCLK:
        if (Kind() == BS_GROUPBOX) return 0;
        if (IsFocusable()) SetFocus(hwnd);
        m_pressed = true;
        m_tracking = true;
        // The capture keeps the moves and the release coming here after the pointer has left the
        // button.
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      case WM_MOUSEMOVE:
        if (m_tracking) {
          POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
          RECT rc = Client();
          bool inside = PtInRect(&rc, p) != FALSE;
          // Dragging out lifts the button and dragging back in presses it again; it repaints only
          // when the pointer crosses the edge.
          if (inside != m_pressed) {
            m_pressed = inside;
            InvalidateRect(hwnd, nullptr, TRUE);
          }
        }
        return 0;
      case WM_LBUTTONUP: {
        if (!m_tracking) return 0;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler then
        // finds no press to cancel. The result is saved in click first, because m_pressed is reset
        // too.
        m_tracking = false;
        bool click = m_pressed;
        m_pressed = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        InvalidateRect(hwnd, nullptr, TRUE);
        // Comes last, when the capture is gone and the state is settled, since the receiver of
        // BN_CLICKED may open a dialog or destroy the button.
        if (click) Clicked();
        return 0;
      }
      case WM_CAPTURECHANGED:
        // Another window took the capture in the middle of a press: the press is dropped without a
        // click.
        if (m_tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
          m_tracking = false;
          m_pressed = false;
          InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
      case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
          Clicked();
          return 0;
        }
        return Control::Proc(msg, wParam, lParam);
      case BM_GETCHECK:
        return m_check;
      case BM_SETCHECK:
        // Sets this button alone; unlike a click, it does not clear the other radio buttons of the
        // group.
        SetCheck(static_cast<UINT>(wParam));
        return 0;
      case BM_GETSTATE:
        // A checked button with the focus and no press gives 1 | 8 = 9.
        return m_check | (m_pressed ? BST_PUSHED : 0) | (Focused() ? BST_FOCUS : 0);
      case BM_SETSTATE:
        // Changes the look only. m_tracking is left as it was, so this message starts no click.
        m_pressed = wParam != 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      case BM_SETSTYLE:
        // The low word holds the button's own style bits and the high word the window's:
        // 0x50010000 with wParam 1 becomes 0x50010001.
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>((Style() & ~0xFFFFu) | (wParam & 0xFFFF)));
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      case BM_CLICK:
        Clicked();
        return 0;
      default:
        return Control::Proc(msg, wParam, lParam);
    }
  }

 protected:
  // Push buttons report whether they are the default one, so that the dialog code can move the
  // default mark between them as the focus moves.
  LRESULT DialogCode(const MSG*) const override {
    switch (Kind()) {
      case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
      case BS_GROUPBOX:
        return DLGC_STATIC;
      default:
        return DLGC_BUTTON;
    }
  }

 private:
  // The type bits hold one number, not separate flags, so a kind is compared as a whole after
  // masking.
  DWORD Kind() const { return Style() & BS_TYPEMASK; }
  bool IsPush() const { return Kind() == BS_PUSHBUTTON || Kind() == BS_DEFPUSHBUTTON; }
  bool IsRadio() const { return Kind() == BS_RADIOBUTTON || Kind() == BS_AUTORADIOBUTTON; }
  bool IsFocusable() const { return Kind() != BS_GROUPBOX; }

  // Returns early for kinds that have no check state and for an unchanged value, which saves a
  // repaint. It sends no notification.
  void SetCheck(UINT check) {
    if (IsPush() || Kind() == BS_GROUPBOX) return;
    if (m_check == check) return;
    m_check = check;
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  void Clicked() {
    if (!Enabled()) return;
    switch (Kind()) {
      case BS_AUTOCHECKBOX:
        // An indeterminate box becomes checked, like an unchecked one.
        SetCheck(m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
      case BS_AUTO3STATE:
        // Steps through unchecked 0, checked 1, indeterminate 2 and back to 0.
        SetCheck((m_check + 1) % 3);
        break;
      case BS_AUTORADIOBUTTON:
        CheckInGroup();
        break;
      default:
        break;
    }
    // Sent after the state change, so a handler that asks with BM_GETCHECK gets the new value. The
    // kinds without auto come here unchanged and leave the check to the handler.
    Notify(BN_CLICKED);
  }

  // An auto radio button becomes the checked one of its group.
  void CheckInGroup() {
    HWND parent = GetParent(hwnd);
    std::vector<HWND> siblings;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) siblings.push_back(c);
    auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    if (at == siblings.end()) return;
    // Walks back to the nearest sibling with WS_GROUP, this button included, or to the first
    // child. With A (WS_GROUP), B, C, D (WS_GROUP) and a click on C, the group starts at A.
    auto start = at;
    while (start != siblings.begin() && !(GetWindowLongPtr(*start, GWL_STYLE) & WS_GROUP)) --start;
    for (auto it = start; it != siblings.end(); ++it) {
      // The next WS_GROUP begins another group; in the example the loop clears A and B and stops
      // at D.
      if (it != start && (GetWindowLongPtr(*it, GWL_STYLE) & WS_GROUP)) break;
      if (*it == hwnd) continue;
      auto* other = ControlFrom<Button>(*it);
      if (other && other->Kind() == BS_AUTORADIOBUTTON) other->SetCheck(BST_UNCHECKED);
    }
    SetCheck(BST_CHECKED);
  }

  void Paint() {
    PaintScope p(hwnd, Font());
    RECT rc = Client();
    std::string text = Text();
    if (IsPush()) {
      FillBackground(p.dc, WM_CTLCOLORBTN);
      // The face itself keeps the system's look; the parent's colour shows around it.
      RECT face = rc;
      // The dark frame takes one pixel on each side, so the face shrinks to stay inside it.
      if (Kind() == BS_DEFPUSHBUTTON || Focused()) {
        FrameRect(p.dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&face, -1, -1);
      }
      FillRect(p.dc, &face, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge3D(p.dc, face, m_pressed);
      RECT t = face;
      // The label moves with the pressed face, one pixel right and down.
      if (m_pressed) OffsetRect(&t, 1, 1);
      SetBkMode(p.dc, TRANSPARENT);
      SetTextColor(p.dc, GetSysColor(Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
      DrawText(p.dc, text.c_str(), static_cast<int>(text.size()), &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      if (Focused()) {
        RECT f = face;
        InflateRect(&f, -3, -3);
        DrawFocusFrame(p.dc, f);
      }
      return;
    }
    // A group box lies under the controls it frames: it paints its frame and caption only, so it
    // never covers them, whichever paints last.
    if (Kind() != BS_GROUPBOX) FillBackground(p.dc, WM_CTLCOLORSTATIC);
    if (!Enabled()) SetTextColor(p.dc, GetSysColor(COLOR_GRAYTEXT));
    if (Kind() == BS_GROUPBOX) {
      TEXTMETRIC tm;
      GetTextMetrics(p.dc, &tm);
      // The top line runs through the middle of the caption: with a text height of 12 it lies 6
      // pixels down.
      RECT frame{rc.left, rc.top + tm.tmHeight / 2, rc.right, rc.bottom};
      FrameRect(p.dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
      // A light frame one pixel right and down of the dark one gives the etched look.
      RECT inner = frame;
      OffsetRect(&inner, 1, 1);
      FrameRect(p.dc, &inner, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
      if (!text.empty()) {
        SIZE s = TextExtent(p.dc, text);
        // Two pixels of margin on each side of the text: a caption 40 wide clears from 8 to 52 and
        // starts at 10.
        RECT t{rc.left + 8, rc.top, rc.left + 8 + s.cx + 4, rc.top + s.cy};
        // The caption breaks the frame line.
        HBRUSH b = AskColors(p.dc, WM_CTLCOLORSTATIC);
        if (b) FillRect(p.dc, &t, b);
        RECT tt = t;
        tt.left += 2;
        int oldMode = SetBkMode(p.dc, TRANSPARENT);
        DrawText(p.dc, text.c_str(), static_cast<int>(text.size()), &tt, DT_LEFT | DT_SINGLELINE);
        SetBkMode(p.dc, oldMode);
      }
      return;
    }
    // Check box or radio button: the mark at the left (right with BS_LEFTTEXT), the text beside it.
    int top = rc.top + (rc.bottom - rc.top - kBoxSize) / 2;
    bool leftText = (Style() & BS_LEFTTEXT) != 0;
    RECT box{rc.left, top, rc.left + kBoxSize, top + kBoxSize};
    if (leftText) box = RECT{rc.right - kBoxSize, top, rc.right, top + kBoxSize};
    HBRUSH white = GetSysColorBrush(m_pressed || !Enabled() ? COLOR_BTNFACE : COLOR_WINDOW);
    if (IsRadio()) {
      HGDIOBJ oldBrush = SelectObject(p.dc, white);
      HGDIOBJ oldPen = SelectObject(p.dc, GetStockObject(BLACK_PEN));
      Ellipse(p.dc, box.left, box.top, box.right, box.bottom);
      if (m_check == BST_CHECKED) {
        SelectObject(p.dc, GetStockObject(BLACK_BRUSH));
        // An inset of 4 on each side leaves a dot 5 pixels wide in the 13 pixel circle.
        Ellipse(p.dc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
      }
      // The old pen and brush go back into the DC before PaintScope ends its use.
      SelectObject(p.dc, oldPen);
      SelectObject(p.dc, oldBrush);
    } else {
      FillRect(p.dc, &box, white);
      DrawEdge3D(p.dc, box, true);
      if (m_check != BST_UNCHECKED) {
        COLORREF mark = m_check == BST_INDETERMINATE ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0);
        // A tick: down from the left, then up to the right.
        for (int i = 0; i < 7; ++i) {
          // From i = 0 to 6 the offsets down are 5, 6, 7, 8, 7, 6, 5, so the lowest point is at i
          // = 3. Each point is drawn two pixels tall.
          int x = box.left + 3 + i, y = i < 3 ? box.top + 5 + i : box.top + 9 - (i - 2);
          for (int d = 0; d < 2; ++d) SetPixel(p.dc, x, y + d, mark);
        }
      }
    }
    RECT t = rc;
    if (leftText)
      t.right = box.left - 3;
    else
      t.left = box.right + 4;
    SetBkMode(p.dc, TRANSPARENT);
    DrawText(p.dc, text.c_str(), static_cast<int>(text.size()), &t,
             (leftText ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
    if (Focused() && !text.empty()) {
      SIZE s = TextExtent(p.dc, text);
      // Centres the frame by the same rule as DT_VCENTER does the text, so that it fits around the
      // label and not the whole control.
      int ty = rc.top + (rc.bottom - rc.top - s.cy) / 2;
      RECT f{t.left - 1, ty - 1, t.left + s.cx + 1, ty + s.cy + 1};
      if (leftText) f = RECT{t.right - s.cx - 1, ty - 1, t.right + 1, ty + s.cy + 1};
      DrawFocusFrame(p.dc, f);
    }
  }

  // One of the BST_ check values; it stays BST_UNCHECKED for push buttons and group boxes.
  UINT m_check = BST_UNCHECKED;
  // Whether the button looks pressed now; during a press it follows the pointer in and out.
  bool m_pressed = false;
  // True from a mouse press until its release or the loss of the capture, wherever the pointer is.
  bool m_tracking = false;
};

}  // namespace

void RegisterButtonClass() { RegisterControl<Button>(kButtonClass, CS_DBLCLKS); }

}  // namespace controls
