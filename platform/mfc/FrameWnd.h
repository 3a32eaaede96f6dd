// Frames and views: CFrameWnd is a top-level window that holds a view (made from the creation
// context) over its client area; CView is a child window that draws its document. Both delete
// themselves when their window is destroyed. Closing the application's main frame ends the run loop.
#pragma once

#include "platform/base/CString.h"
#include "platform/mfc/Dc.h"
#include "platform/mfc/Wnd.h"

class CDocument;
class CDocTemplate;
class CView;
class CFrameWnd;

struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// Frame styles.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00040000;
constexpr DWORD FWS_SNAPTOBARS = 0x00080000;
// The id of a frame's first view.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CFrameWnd : public CWnd {
 public:
  static const CRect rectDefault;  // CW_USEDEFAULT position and size

  CFrameWnd() = default;
  // Hides CWnd::Create on purpose: a frame is created with a menu name, not a child id.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCTSTR menuName = nullptr,
              DWORD exStyle = 0, CCreateContext* context = nullptr);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
  // Creates the frame with the title of string resource `resourceId` (its text up to the first '\n').
  virtual BOOL LoadFrame(UINT resourceId, DWORD defaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr, CCreateContext* context = nullptr);
  // Shows the frame (nCmdShow -1: normal) and brings it to the top.
  virtual void ActivateFrame(int nCmdShow = -1);
  virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
  virtual CDocument* GetActiveDocument();
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* view, BOOL notify = TRUE);
  virtual void RecalcLayout(BOOL notify = TRUE);
  virtual void OnUpdateFrameTitle(BOOL addToTitle);
  void SetTitle(LPCTSTR title) { m_strTitle = title; }
  CString GetTitle() const { return m_strTitle; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnClose() override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnSetFocus(CWnd* oldWnd) override;
  void PostNcDestroy() override { delete this; }

  CView* m_pViewActive = nullptr;
  CString m_strTitle;
  UINT m_nIDHelp = 0;
};

class CView : public CWnd {
 public:
  CDocument* GetDocument() const { return m_pDocument; }
  CFrameWnd* GetParentFrame() const;
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  virtual void OnDraw(CDC* dc) = 0;
  virtual void OnPrepareDC(CDC*) {}

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnPaint() override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void PostNcDestroy() override { delete this; }

  CDocument* m_pDocument = nullptr;
  friend class CDocument;
};
