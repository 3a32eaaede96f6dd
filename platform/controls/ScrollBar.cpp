/*
 * Turns the rectangle and line counts given to Set into arrow and thumb rectangles, and uses the
 * same rectangles for painting and for hit testing, so a click lands on what is drawn. Set must
 * run before the bar is asked anything about its layout. PressAt changes nothing in the bar: it
 * reports where the content should go, and the caller scrolls and calls Set again.
 */
#include "platform/controls/ScrollBar.h"

#include <algorithm>

#include "platform/controls/ControlBase.h"

namespace controls {

int VScrollBar::Width() { return GetSystemMetrics(SM_CXVSCROLL) > 0 ? GetSystemMetrics(SM_CXVSCROLL) : 16; }

// Total and page are stored first because MaxPos, the upper limit for the position, is computed
// from them.
void VScrollBar::Set(const RECT& rc, int total, int page, int pos) {
  m_rc = rc;
  m_total = std::max(total, 0);
  m_page = std::max(page, 1);
  m_pos = std::clamp(pos, 0, MaxPos());
}

// Arrows are square until the bar is shorter than two of them; then each takes half the height, so
// they never overlap.
int VScrollBar::Arrow() const { return std::min<int>(m_rc.right - m_rc.left, (m_rc.bottom - m_rc.top) / 2); }

RECT VScrollBar::ThumbRect() const {
  const int arrow = Arrow();
  const int track = std::max<int>(0, m_rc.bottom - m_rc.top - 2 * arrow);
  // The thumb is to the track as the page is to the total, at least 8 pixels. A bar 16 wide and
  // 232 high has a track of 200; 100 lines with 20 to a page give a thumb of 40 and room of 160,
  // so position 40 of 80 puts it 80 pixels down.
  const int length = m_total > 0 ? std::max(8, track * m_page / std::max(m_total, 1)) : track;
  const int room = std::max(0, track - std::min(length, track));
  const int top = MaxPos() > 0 ? room * m_pos / MaxPos() : 0;
  return RECT{m_rc.left, m_rc.top + arrow + top, m_rc.right,
              m_rc.top + arrow + top + std::min(length, track)};
}

VScrollBar::Part VScrollBar::HitTest(POINT p) const {
  if (!Needed() || !PtInRect(&m_rc, p)) return Part::None;
  const int arrow = Arrow();
  if (p.y < m_rc.top + arrow) return Part::LineUp;
  if (p.y >= m_rc.bottom - arrow) return Part::LineDown;
  const RECT thumb = ThumbRect();
  if (p.y < thumb.top) return Part::PageUp;
  if (p.y >= thumb.bottom) return Part::PageDown;
  return Part::Thumb;
}

int VScrollBar::PosForThumbTop(int y) const {
  const int arrow = Arrow();
  const RECT thumb = ThumbRect();
  const int room = (m_rc.bottom - m_rc.top - 2 * arrow) - (thumb.bottom - thumb.top);
  if (room <= 0) return 0;
  const int offset = std::clamp<int>(y - (m_rc.top + arrow), 0, room);
  // Adding half of the room rounds to the nearest position: with room 160 and 80 positions, offset
  // 81 gives 41, not 40.
  return (offset * MaxPos() + room / 2) / room;
}

void VScrollBar::Paint(HDC dc) const {
  if (!Needed()) return;
  FillRect(dc, &m_rc, GetSysColorBrush(COLOR_SCROLLBAR));
  const int arrow = Arrow();
  const RECT up{m_rc.left, m_rc.top, m_rc.right, m_rc.top + arrow};
  const RECT down{m_rc.left, m_rc.bottom - arrow, m_rc.right, m_rc.bottom};
  const RECT thumb = ThumbRect();
  for (const RECT& r : {up, down, thumb}) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge3D(dc, r, false);
  }
  // The arrows: small filled triangles in the button text colour.
  HBRUSH mark = GetSysColorBrush(COLOR_BTNTEXT);
  const int cx = (m_rc.left + m_rc.right) / 2;
  for (int i = 0; i < 4; ++i) {
    const RECT a{cx - i, up.top + arrow / 2 - 2 + i, cx + i + 1, up.top + arrow / 2 - 1 + i};
    const RECT b{cx - i, down.top + arrow / 2 + 1 - i, cx + i + 1, down.top + arrow / 2 + 2 - i};
    FillRect(dc, &a, mark);
    FillRect(dc, &b, mark);
  }
}

// The new top is not limited here: an up arrow at top 0 gives -1, so the caller's scroll function
// must clamp it.
VScrollBar::Press VScrollBar::PressAt(POINT p, int top, int page) const {
  Press press{HitTest(p), top, 0};
  switch (press.part) {
    case Part::LineUp:
      press.top = top - 1;
      break;
    case Part::LineDown:
      press.top = top + 1;
      break;
    case Part::PageUp:
      press.top = top - page;
      break;
    case Part::PageDown:
      press.top = top + page;
      break;
    case Part::Thumb:
      press.grab = p.y - ThumbRect().top;
      break;
    case Part::None:
      break;
  }
  return press;
}

}  // namespace controls
