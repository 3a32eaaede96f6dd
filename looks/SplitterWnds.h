// The splitter windows of the game window's frame: bars painted with tiles of the program's bar
// bitmaps. Nothing in the game window creates them.
#pragma once

#include "platform/mfc/SplitterWnd.h"

// Draggable bars, 9 pixels wide on a screen more than 600 pixels high, else 6.
class CMySplitterWnd : public CSplitterWnd {
 public:
  CMySplitterWnd();

 protected:
  void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) override;
};

// Bars of 8 pixels that cannot be dragged.
class CFrameSplitter : public CSplitterWnd {
 public:
  CFrameSplitter();

 protected:
  void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) override;
  void OnMouseMove(UINT, CPoint) override {}
  void OnLButtonDown(UINT, CPoint) override {}
};
