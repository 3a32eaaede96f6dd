// The result table: when the server reports the end of a game, a small frameless window centred on
// the screen shows this game's score, the total score and the games won, lost and drawn of both
// seats, with a close button and a 30-second countdown after which it closes by itself. Made on
// the heap and shown modeless; it destroys its window and deletes itself.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/GdiObjects.h"
#include "wire/GameBodies.h"

class CBitmapViewer;

// Three bitmaps drawn across a band: the left piece, the middle stretched, the right piece; black
// pixels of the end pieces let the background show through.
class BitmapStrip {
 public:
  bool Load(UINT left, UINT middle, UINT right);
  void Draw(HDC dc, int x, int y, int width, int height) const;

 private:
  static void DrawMasked(HDC dc, HBITMAP image, int x, int y);
  CBitmap m_Left, m_Right, m_Middle;
};

struct ResultColumn {
  char title[50] = {};
  SHORT width = 0;
};

struct ResultRow {
  char name[36] = {};
  int values[5] = {};
};

class CDialogResult : public CDialog {
 public:
  static constexpr UINT IDD = 206;

  CDialogResult(const ResultBody& result, CWnd* parent = nullptr);
  ~CDialogResult() override;

  BOOL ShowModeless(CWnd* parent = nullptr);
  void AddColumn(const char* title, SHORT width);
  void CloseDialog();

  const std::vector<ResultColumn>& Columns() const { return m_Columns; }
  const std::vector<ResultRow>& Rows() const { return m_Rows; }
  int RemainingSeconds() const { return m_nCountdown - m_nElapsed; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  void OnTimer(UINT_PTR id) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void PostNcDestroy() override;

 private:
  void DrawTable(HDC dc, int width);

  SHORT m_nRowHeight = 22;
  SHORT m_nHeaderHeight = 38;
  BitmapStrip m_Strip;
  CPen m_GridPen;
  std::vector<ResultColumn> m_Columns;
  std::vector<ResultRow> m_Rows;
  ResultBody m_Result;
  POINT m_ptDrag{};
  BYTE m_bDragging = 0;
  CFont m_Font;
  BYTE m_bModal = 1;
  int m_nElapsed = 0;
  int m_nCountdown = 30;
  CBrush m_ControlBrush;
  std::unique_ptr<CBitmapViewer> m_pClose;
};
