// The magic-action picker: a borderless popup with one tab per category and a paged grid of preview
// pictures. It closes as soon as the mouse, having moved over it, leaves it, on a click outside, on
// losing the focus or the mouse capture, and after a choice. An action without a proposed message is
// sent at once; one with a message opens the composer.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/base/CString.h"
#include "platform/mfc/Dialog.h"

class CActionManager;
struct ActionItem;

constexpr UINT IDD_ACTIONBOARD = 258;

class CDialogActionBoard : public CDialog {
 public:
  // The grid metrics of one picker.
  struct CActionBoard {
    virtual ~CActionBoard() = default;
    std::int32_t m_nLeft = 3, m_nTop = 3;
    std::int16_t m_nRows = 0, m_nColumns = 0;
    std::int16_t m_nCellWidth = 40, m_nCellHeight = 40;
    std::int16_t m_nGapX = 15, m_nGapY = 14;
    std::int32_t m_nRight = 0, m_nBottom = 0;
  };
  struct Tab {
    std::int32_t typeIndex = 0;
    RECT rect{};
    CString name;
  };

  CDialogActionBoard(CWnd* view, CActionManager* manager, std::int32_t target);
  ~CDialogActionBoard() override;

  void ShowAt(CWnd* parent, int left, int top, int right, int bottom);
  int GetPageCount(std::int32_t typeIndex) const;

  // For tests.
  const CActionBoard* Grid() const { return m_pGrid.get(); }
  int Page() const { return m_nPage; }
  std::int32_t Category() const { return m_nCategory; }
  const std::map<std::int32_t, Tab>& Tabs() const { return m_Tabs; }
  const RECT& PrevRect() const { return m_rcPrev; }
  const RECT& NextRect() const { return m_rcNext; }
  // The items shown on the current page, in order.
  std::vector<ActionItem*> ShownItems() const;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return FALSE; }
  void OnSize(UINT type, int cx, int cy) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  void OnKillFocus(CWnd* newWnd) override;
  void OnCaptureChanged(CWnd* wnd) override;

 private:
  bool IsShown(const ActionItem& item) const;
  void Choose(ActionItem& item);
  void DrawText(HDC dc, const CString& text, const RECT& r, COLORREF colour) const;
  void DrawGrid(HDC dc);
  void LayoutGrid(int cx, int cy);

  CActionManager* m_pManager;
  std::unique_ptr<CActionBoard> m_pGrid;
  RECT m_rcHover{};
  std::int32_t m_nCategory = 0;
  std::map<std::int32_t, Tab> m_Tabs;
  int m_nPage = 1;
  std::int32_t m_nGridTop = 0;
  std::int32_t m_nBottomBand = 0;
  RECT m_rcPrev{}, m_rcNext{}, m_rcPageNumber{};
  HFONT m_hFont = nullptr;
  bool m_bBarHover = false;
  std::int32_t m_nTarget;
  bool m_bTracking = false;
  bool m_bClosing = false;
};
