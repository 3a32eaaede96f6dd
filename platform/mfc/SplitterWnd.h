// CSplitterWnd: a window cut into rows and columns of panes, with bars between them that the user
// drags. Only the static split is offered: the caller creates each pane as a child with the id
// IdFromRowCol gives. A subclass sets the bar geometry in its constructor and may paint the bars
// itself by overriding OnDrawSplitter.
#pragma once

#include <vector>

#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/Wnd.h"

// True while the platform draws its newer, flat window look; the older look has raised 3-D edges.
bool AfxIsNewerWindowLook();
void AfxSetNewerWindowLook(bool newer);

class CSplitterWnd : public CWnd {
 public:
  enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };

  CSplitterWnd();
  ~CSplitterWnd() override = default;

  BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                    UINT id = AFX_IDW_PANE_FIRST);
  int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }
  CWnd* GetPane(int row, int col) const { return GetDlgItem(IdFromRowCol(row, col)); }
  int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
  int GetColumnCount() const { return static_cast<int>(m_Cols.size()); }
  void SetColumnInfo(int col, int ideal, int minimum);
  void SetRowInfo(int row, int ideal, int minimum);
  void GetColumnInfo(int col, int& current, int& minimum) const;
  void GetRowInfo(int row, int& current, int& minimum) const;
  // Places the panes and the bars in the client area.
  virtual void RecalcLayout();
  // Paints one bar, intersection or border; the base paints the button face with 3-D edges in the
  // older look. A null DC asks for the rectangle to be repainted.
  virtual void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect);

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnSize(UINT type, int cx, int cy) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

  int m_cxSplitter, m_cySplitter;        // bar size
  int m_cxBorderShare, m_cyBorderShare;  // part of the bar that overlaps the panes' borders
  int m_cxSplitterGap, m_cySplitterGap;  // distance between two panes
  int m_cxBorder, m_cyBorder;            // border around the panes

 private:
  struct Info {
    int ideal = 0, minimum = 0, current = 0;
  };
  // The bar under a client point: column bars are 0..cols-2, row bars 100.. ; -1 for none.
  int HitTestBar(CPoint point) const;
  CRect BarRect(int bar) const;

  std::vector<Info> m_Rows, m_Cols;
  int m_nTracking = -1;
  CPoint m_ptTrackStart;
  int m_nTrackStartSize = 0;
};
