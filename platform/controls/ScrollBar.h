// The vertical scroll bar that a control draws inside its own client area (the list of a tree view):
// an arrow at each end and a thumb on a track, with the parts a click hits.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/ui/Input.h"
#include "platform/ui/WinUser.h"

namespace controls {

class VScrollBar {
 public:
  enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

  // The bar occupies `rc`; the content has `total` lines of which `page` show from `pos`.
  void Set(const RECT& rc, int total, int page, int pos);
  // Whether the content needs the bar (more lines than fit).
  bool Needed() const { return m_total > m_page; }
  int MaxPos() const { return m_total > m_page ? m_total - m_page : 0; }
  Part HitTest(POINT p) const;
  // What a press at p does with the content's first line at `top` and `page` lines to a page: the
  // part hit, the first line an arrow or the track scrolls to, and, on the thumb, the press's offset
  // from the thumb's top for the drag.
  struct Press {
    Part part = Part::None;
    int top = 0;
    int grab = 0;
  };
  Press PressAt(POINT p, int top, int page) const;
  // The position that puts the thumb's top at client y (a drag of the thumb).
  int PosForThumbTop(int y) const;
  RECT ThumbRect() const;
  void Paint(HDC dc) const;
  // The bar's width in pixels.
  static int Width();

 private:
  int Arrow() const;
  RECT m_rc{};
  int m_total = 0;
  int m_page = 0;
  int m_pos = 0;
};

// The drag of a bar's thumb in a control that scrolls its lines with the bar.
class ThumbDrag {
 public:
  // Acts on a press on the bar: on the thumb the drag starts and `hwnd` takes the mouse; on an
  // arrow or the track the content scrolls to the press's first line. False when the press missed.
  template <class ScrollTo>
  bool Press(HWND hwnd, const VScrollBar::Press& press, ScrollTo scrollTo) {
    if (press.part == VScrollBar::Part::None) return false;
    if (press.part == VScrollBar::Part::Thumb) {
      m_active = true;
      m_grab = press.grab;
      SetCapture(hwnd);
    } else {
      scrollTo(press.top);
    }
    return true;
  }
  bool Active() const { return m_active; }
  // The press's offset from the thumb's top.
  int Grab() const { return m_grab; }
  // The button went up: the drag ends and `hwnd` lets the mouse go.
  void Release(HWND hwnd) {
    m_active = false;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  // The capture went elsewhere.
  void Lost() { m_active = false; }

 private:
  bool m_active = false;
  int m_grab = 0;
};

}  // namespace controls
