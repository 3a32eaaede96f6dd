// The person list's owner-drawn popup menu: every item the same size, drawn on the background brush
// in the menu font, the chosen item on the highlight brush, a check mark as "√" at the left.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/mfc/Menu.h"

class CGameMenu : public CMenu {
 public:
  CGameMenu();
  ~CGameMenu() override;

  // Takes the menu and rewrites every item that is not owner-drawn yet as owner-drawn with its text.
  BOOL MakeOwnerDraw(HMENU menu);
  void SetItemSize(int width, int height) {
    m_nItemWidth = width;
    m_nItemHeight = height;
  }
  // The background becomes a pattern of the bitmap; when no pattern can be made of it (no bitmap),
  // the brush stays as it was.
  void SetBackBitmap(HBITMAP bitmap);
  void SetBackBrush(HBRUSH brush);
  HBRUSH GetBackBrush() const { return m_hBackBrush; }

  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

 private:
  HBRUSH m_hBackBrush;
  HBRUSH m_hHighlightBrush;
  HFONT m_hFont;
  int m_nItemWidth = 50;
  int m_nItemHeight = 30;
};
