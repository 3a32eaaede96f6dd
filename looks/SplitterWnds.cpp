/*
 * Sets splitter bar sizes and paints the bars with a repeated bitmap. Both window classes compute
 * their geometry in the constructor and share one painting helper. Borders, boxes and calls
 * without a device context go to the base class.
 */
#include "looks/SplitterWnds.h"

#include <algorithm>

#include "looks/DrawRoutines.h"
#include "looks/ResourceImages.h"
#include "platform/mfc/Dc.h"
#include "res/ResourceIds.h"

namespace {

// Bar geometry for a bar size: bar = gap in the newer look, with no border; fixed in the older one.
void SetGeometry(int size, int& cxSplitter, int& cySplitter, int& cxGap, int& cyGap, int& cxShare,
                 int& cyShare, int& cxBorder, int& cyBorder) {
  if (AfxIsNewerWindowLook()) {
    cxSplitter = cySplitter = cxGap = cyGap = size;
    cxShare = cyShare = cxBorder = cyBorder = 0;
  } else {
    // The size argument is not used here, and the border widths keep the values they had before
    // the call.
    cxSplitter = cySplitter = 6;
    cxGap = cyGap = 4;
    cxShare = cyShare = 1;
  }
}

// Tiles the bar bitmap across a bar: resource 152 between columns, 151 between rows. Intersections
// are not painted.
void DrawBar(CDC* dc, CSplitterWnd::ESplitType type, const CRect& rect) {
  if (type != CSplitterWnd::splitBar) return;
  // The shape tells the direction: 9 wide by 400 high is a bar between columns, while a square
  // counts as between rows.
  const bool betweenColumns = rect.Height() > rect.Width();
  // Declared before the memory DC, so it is destroyed after the DC that uses it.
  OwnedBitmap tile(LoadResourceBitmap(betweenColumns ? IDB_SPLITTER_COL : IDB_SPLITTER_ROW));
  if (!tile.Get()) return;
  const SIZE size = GetBitmapSize(tile.Get());
  MemoryDC mem(dc->GetSafeHdc(), tile.Get());
  // The last tile is cut to fit: a 200-pixel row with 64-pixel tiles ends with 8 pixels at offset
  // 192.
  for (int y = rect.top; y < rect.bottom; y += size.cy)
    for (int x = rect.left; x < rect.right; x += size.cx)
      ::BitBlt(dc->GetSafeHdc(), x, y, std::min<int>(size.cx, rect.right - x),
               std::min<int>(size.cy, rect.bottom - y), mem.Get(), 0, 0, SRCCOPY);
  if (!AfxIsNewerWindowLook())
    dc->Draw3dRect(&rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace

CMySplitterWnd::CMySplitterWnd() {
  // A height of 600 still gives 6; the choice matters only in the newer look.
  const int size = GetSystemMetrics(SM_CYSCREEN) > 600 ? 9 : 6;
  SetGeometry(size, m_cxSplitter, m_cySplitter, m_cxSplitterGap, m_cySplitterGap, m_cxBorderShare,
              m_cyBorderShare, m_cxBorder, m_cyBorder);
}

void CMySplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) {
  if (!dc || type == splitBorder || type == splitBox) {
    CSplitterWnd::OnDrawSplitter(dc, type, rect);
    return;
  }
  DrawBar(dc, type, rect);
}

CFrameSplitter::CFrameSplitter() {
  SetGeometry(8, m_cxSplitter, m_cySplitter, m_cxSplitterGap, m_cySplitterGap, m_cxBorderShare,
              m_cyBorderShare, m_cxBorder, m_cyBorder);
}

void CFrameSplitter::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) {
  if (!dc || type == splitBorder || type == splitBox) {
    CSplitterWnd::OnDrawSplitter(dc, type, rect);
    return;
  }
  DrawBar(dc, type, rect);
}
