// The skinned push button of the dialogs: a child window showing one of its frames (normal, hover,
// pressed) or its disabled image, an optional caption and tooltip, with hover and click sounds. It
// does not act on a click: it posts the mouse message to its parent with its control id. It can
// also run as an animation strip that cycles its frames on a timer.
#pragma once

#include <map>
#include <memory>

#include "platform/base/CString.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Wnd.h"

constexpr UINT_PTR IDT_FRAMEANIMATION = 1;
// The tick shared by every button that paces the hover animation.
extern int g_nButtonTick;

class CBitmapViewer : public CWnd {
 public:
  // Registers the window class "MFCBitmapViewerCtrl" on first use.
  CBitmapViewer();
  ~CBitmapViewer() override;

  using CWnd::Create;
  BOOL Create(CWnd* parent, const RECT& rect, UINT id, DWORD style);
  // 1 bitmap resources, 2 icon resources, 3 bitmap handles, 4 icon handles.
  void SetImageKind(short kind) { m_nImageKind = kind; }
  // Kinds 1 and 2: loads the resource and adds it as the next frame; other kinds: nothing.
  void AddFrame(UINT resourceId);
  void AddFrameHandle(HGDIOBJ image);
  void SetDisabledImage(UINT resourceId);
  void SetCaption(const char* caption) { m_strCaption = caption; }
  void SetTextColor(COLORREF color) { m_crText = color; }
  void SetHoverTextColor(COLORREF color) { m_crHoverText = color; }
  void SetTextPlacement(short placement) { m_nTextPlacement = placement; }
  // Stores the text and registers the button with its tooltip (made on first use).
  void SetToolTip(const char* text);
  void EnableToolTip(bool enable) { m_bToolTip = enable; }
  void SetControlId(int id) { m_nControlId = id; }
  int GetControlId() const { return m_nControlId; }
  const CString& GetCaption() const { return m_strCaption; }
  void SetHoverAnimation(bool on) { m_bHoverAnimation = on; }
  void SetAnimated(bool on) { m_bAnimated = on; }
  // Takes effect at the next mouse event and repaint.
  void Enable(bool enable) { m_bEnabled = enable; }
  void EnableAnimation(bool on);

  short GetCurrentFrame() const { return m_nCurFrame; }
  int GetFrameCount() const { return static_cast<int>(m_Frames.size()); }
  bool IsMouseInside() const { return m_bMouseInside; }
  CWnd* GetToolTip() const { return m_pToolTip.get(); }

 protected:
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnPaint() override;

 private:
  // The frame after `frame`, cycling; frame 0 while there are no frames.
  short NextFrame(int frame) const;
  HGDIOBJ LoadImageResource(UINT id) const;
  void DrawCaption(CDC& dc, const CRect& client, int imageHeight, bool withFrames);

  short m_nImageKind = 2;
  std::map<short, HGDIOBJ> m_Frames;
  short m_nCurFrame = 0;
  HGDIOBJ m_hDisabledImage = nullptr;
  CString m_strCaption;
  CString m_strToolTip;
  COLORREF m_crText = RGB(0, 0, 100);
  COLORREF m_crHoverText = RGB(200, 20, 20);
  COLORREF m_crDisabledText = RGB(150, 150, 150);
  CFont m_Font;
  short m_nTextPlacement = 1;
  BYTE m_bEnabled = 0;
  BYTE m_bHoverAnimation = 1;
  BYTE m_bToolTip = 1;
  BYTE m_bAnimated = 0;
  BYTE m_bMouseInside = 0;
  int m_nInterval = 250;
  int m_nControlId = 1;
  std::unique_ptr<CWnd> m_pToolTip;
};
