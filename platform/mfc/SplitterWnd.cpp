/*
 * Lays out a grid of panes separated by draggable bars. The row and column tables hold a wished
 * size, a minimum and the size last given; the setters and the mouse change the wishes, and
 * RecalcLayout turns them into current sizes and moves the pane windows. BarRect derives each
 * bar's place from those current sizes, and both painting and hit testing rely on it, so what is
 * drawn and what can be grabbed agree. CreateStatic must run first, because the tables are empty
 * until then.
 */
#include "platform/mfc/SplitterWnd.h"

#include <algorithm>

#include "platform/mfc/Dc.h"

namespace {

// Shared by all splitters. The constructor reads it for sizes and OnDrawSplitter reads it at each
// paint, so a later change alters how an existing splitter is painted but not its measurements.
bool g_bNewerLook = true;
// Row bars are numbered from here so that one int names either kind of bar. With at most 16
// columns the column bars end at 14, well below 100.
constexpr int kRowBar = 100;

}  // namespace

bool AfxIsNewerWindowLook() { return g_bNewerLook; }
void AfxSetNewerWindowLook(bool newer) { g_bNewerLook = newer; }

CSplitterWnd::CSplitterWnd() {
  if (AfxIsNewerWindowLook()) {
    m_cxSplitter = m_cySplitter = 7;
    m_cxSplitterGap = m_cySplitterGap = 7;
    m_cxBorderShare = m_cyBorderShare = 0;
    m_cxBorder = m_cyBorder = 2;
  } else {
    m_cxSplitter = m_cySplitter = 4;
    m_cxSplitterGap = m_cySplitterGap = 4;
    m_cxBorderShare = m_cyBorderShare = 1;
    m_cxBorder = m_cyBorder = 2;
  }
}

// The limit of 16 comes from the pane ids, row * 16 + col: a column 16 in row 0 would share its id
// with column 0 of row 1. The tables are filled before Create so that a size message sent during
// creation finds them ready.
BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id) {
  if (rows < 1 || cols < 1 || rows > 16 || cols > 16) return FALSE;
  m_Rows.assign(static_cast<size_t>(rows), Info{});
  m_Cols.assign(static_cast<size_t>(cols), Info{});
  CRect rect(0, 0, 0, 0);
  if (parent) parent->GetClientRect(&rect);
  return Create(nullptr, nullptr, style | WS_CHILD | WS_CLIPCHILDREN, rect, parent, id);
}

// Only records the wish; panes move at the next RecalcLayout. An index out of range is ignored.
void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum) {
  if (col < 0 || col >= GetColumnCount()) return;
  m_Cols[static_cast<size_t>(col)].ideal = ideal;
  m_Cols[static_cast<size_t>(col)].minimum = minimum;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
  if (row < 0 || row >= GetRowCount()) return;
  m_Rows[static_cast<size_t>(row)].ideal = ideal;
  m_Rows[static_cast<size_t>(row)].minimum = minimum;
}

// Reports the size from the last layout, which can differ from the ideal. Both outputs are 0 for
// an index out of range.
void CSplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const {
  current = minimum = 0;
  if (col < 0 || col >= GetColumnCount()) return;
  current = m_Cols[static_cast<size_t>(col)].current;
  minimum = m_Cols[static_cast<size_t>(col)].minimum;
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
  current = minimum = 0;
  if (row < 0 || row >= GetRowCount()) return;
  current = m_Rows[static_cast<size_t>(row)].current;
  minimum = m_Rows[static_cast<size_t>(row)].minimum;
}

// For two columns in a client 300 wide with border 2 and gap 7, 296 is inside the borders and 289
// is left for panes. An ideal of 200 gives 200 and 89. If space runs short, a pane is cut even
// below its minimum, and no size goes below 0.
void CSplitterWnd::RecalcLayout() {
  if (!m_hWnd || m_Rows.empty() || m_Cols.empty()) return;
  CRect client;
  GetClientRect(&client);
  // Every pane but the last of a line keeps its ideal size (at least its minimum); the last takes
  // what is left.
  auto lay = [](std::vector<Info>& line, int space, int gap) {
    int left = space - gap * static_cast<int>(line.size() - 1);
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      line[i].current = std::max(0, std::min(std::max(line[i].ideal, line[i].minimum), left));
      left -= line[i].current;
    }
    line.back().current = std::max(0, left);
  };
  lay(m_Cols, client.Width() - 2 * m_cxBorder, m_cxSplitterGap);
  lay(m_Rows, client.Height() - 2 * m_cyBorder, m_cySplitterGap);
  int y = m_cyBorder;
  for (int r = 0; r < GetRowCount(); ++r) {
    int x = m_cxBorder;
    for (int c = 0; c < GetColumnCount(); ++c) {
      // A pane not yet created is skipped, but its cell still takes up space.
      if (CWnd* pane = GetPane(r, c))
        pane->MoveWindow(x, y, m_Cols[static_cast<size_t>(c)].current,
                         m_Rows[static_cast<size_t>(r)].current);
      x += m_Cols[static_cast<size_t>(c)].current + m_cxSplitterGap;
    }
    y += m_Rows[static_cast<size_t>(r)].current + m_cySplitterGap;
  }
  // The bars are painted on this window rather than on the panes, so it must be redrawn when they
  // move.
  Invalidate();
}

// A bar starts after the panes and gaps before it: with border 2, gap 7 and a first column of 200,
// bar 0 covers x from 202 to 209. It runs the full length of the client area, across the border.
// The bar index must be valid; it is not checked here.
CRect CSplitterWnd::BarRect(int bar) const {
  CRect client;
  GetClientRect(&client);
  if (bar >= kRowBar) {
    int y = m_cyBorder;
    for (int r = 0; r <= bar - kRowBar; ++r) y += m_Rows[static_cast<size_t>(r)].current;
    y += (bar - kRowBar) * m_cySplitterGap;
    return CRect(0, y, client.right, y + m_cySplitterGap);
  }
  int x = m_cxBorder;
  for (int c = 0; c <= bar; ++c) x += m_Cols[static_cast<size_t>(c)].current;
  x += bar * m_cxSplitterGap;
  return CRect(x, 0, x + m_cxSplitterGap, client.bottom);
}

// Columns are tried first, so a press where two bars cross drags the column. The last row and
// column have no bar after them.
int CSplitterWnd::HitTestBar(CPoint point) const {
  for (int c = 0; c + 1 < GetColumnCount(); ++c)
    if (BarRect(c).PtInRect(point)) return c;
  for (int r = 0; r + 1 < GetRowCount(); ++r)
    if (BarRect(kRowBar + r).PtInRect(point)) return kRowBar + r;
  return -1;
}

void CSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) {
  if (!dc) {
    InvalidateRect(&rect);
    return;
  }
  if (type == splitBorder) {
    dc->Draw3dRect(&rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    return;
  }
  dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
  if (!AfxIsNewerWindowLook() && type == splitBar)
    dc->Draw3dRect(&rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

// The paint DC is made before the early return so that the update region is validated even with no
// panes. Crossings are painted last, to cover the edges of the bars that meet there.
void CSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  if (m_Rows.empty() || m_Cols.empty()) return;
  CRect client;
  GetClientRect(&client);
  OnDrawSplitter(&dc, splitBorder, client);
  for (int c = 0; c + 1 < GetColumnCount(); ++c) OnDrawSplitter(&dc, splitBar, BarRect(c));
  for (int r = 0; r + 1 < GetRowCount(); ++r) OnDrawSplitter(&dc, splitBar, BarRect(kRowBar + r));
  for (int c = 0; c + 1 < GetColumnCount(); ++c)
    for (int r = 0; r + 1 < GetRowCount(); ++r) {
      CRect a = BarRect(c), b = BarRect(kRowBar + r), both;
      both.IntersectRect(a, b);
      OnDrawSplitter(&dc, splitIntersection, both);
    }
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  RecalcLayout();
}

void CSplitterWnd::OnLButtonDown(UINT flags, CPoint point) {
  int bar = HitTestBar(point);
  if (bar < 0) {
    CWnd::OnLButtonDown(flags, point);
    return;
  }
  m_nTracking = bar;
  m_ptTrackStart = point;
  // The drag starts from the size on screen, not the ideal, which may have been cut to fit;
  // otherwise the bar would jump at the first move.
  m_nTrackStartSize = bar >= kRowBar ? m_Rows[static_cast<size_t>(bar - kRowBar)].current
                                     : m_Cols[static_cast<size_t>(bar)].current;
  // Capture keeps the moves and the release coming when the pointer is over a pane or outside the
  // window.
  SetCapture();
}

// Each move is measured from the press, so rounding or clamping does not add up. With a start size
// of 200 and a press at x 205, moving to 235 asks for 230. The wish is held at the minimum here;
// the upper limit is applied by RecalcLayout.
void CSplitterWnd::OnMouseMove(UINT flags, CPoint point) {
  if (m_nTracking < 0) {
    CWnd::OnMouseMove(flags, point);
    return;
  }
  if (m_nTracking >= kRowBar) {
    Info& row = m_Rows[static_cast<size_t>(m_nTracking - kRowBar)];
    row.ideal = std::max(row.minimum, m_nTrackStartSize + point.y - m_ptTrackStart.y);
  } else {
    Info& col = m_Cols[static_cast<size_t>(m_nTracking)];
    col.ideal = std::max(col.minimum, m_nTrackStartSize + point.x - m_ptTrackStart.x);
  }
  RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT flags, CPoint point) {
  if (m_nTracking < 0) {
    CWnd::OnLButtonUp(flags, point);
    return;
  }
  // Cleared before the release, so a message sent while capture changes finds the drag finished.
  m_nTracking = -1;
  ReleaseCapture();
}
