// The avatar window: one seated player's avatar (a picture, animated on the 100 ms tick, or a Flash
// movie where a player exists) above a bar of five buttons: size toggle, avatar shop, refresh, magic
// action and recharge. It has a small rectangle (the panel's avatar area) and a big one (that area
// grown to the avatar's natural size); the first button switches between them, a magic-action show
// aimed at the player makes it big, and WM_COPYDATA from the show program ("show ended") small.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/Gdiplus.h"
#include "platform/media/FlashSite.h"
#include "platform/mfc/Wnd.h"
#include "shows/AnimationImage.h"
#include "shows/AvactManager.h"
#include "shows/ShowSkins.h"

class CAvactAdvWnd;

constexpr UINT WM_AVATARCHANGED = WM_USER + 123;
constexpr UINT_PTR IDT_AVATARFRAME = 1;
constexpr UINT IDC_FLASHCTRL = 33005;

class CAvactBoard : public CWnd {
 public:
  CAvactBoard(CAvactManager* manager, const AvatarRecord* record);
  ~CAvactBoard() override;

  BOOL Create(CWnd* parent);
  void UpdateAvatar(const AvatarRecord* record);
  void SetRects(const RECT& big, const RECT& small) {
    m_rcBig = big;
    m_rcSmall = small;
  }
  RECT GetCurrentRect() const { return m_bBig ? m_rcBig : m_rcSmall; }
  void SetBig(bool big);
  bool IsBig() const { return m_bBig; }
  void SetOriginSize(int width, int height) {
    m_nOriginSize[0] = width;
    m_nOriginSize[1] = height;
  }
  void SetCoreRect(const RECT& rect) { m_rcCore = rect; }
  void SetAdWindow(CAvactAdvWnd* window) { m_pAdWnd = window; }
  void CreateToolTip(const char* text, int x, int y);

  // For tests and the manager.
  const AvatarRecord& Record() const { return m_Record; }
  const RECT& ButtonRect(int i) const { return m_rcButtons[i]; }
  CAnimationImage* Picture() const { return m_pPicture.get(); }
  // The source point of the picture in the avatar area at the current size.
  POINT PictureSource() const;

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return FALSE; }
  void OnSize(UINT type, int cx, int cy) override;
  void OnTimer(UINT_PTR id) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  BOOL OnCopyData(CWnd* wnd, COPYDATASTRUCT* data) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  // The avatar area: the client rectangle less the bar.
  RECT AvatarArea() const;
  int ButtonAt(POINT p) const;  // 1..5, or 0
  void LoadDefaultAvatar();
  void LoadPicture(const CString& path);
  bool CreateFlash();
  void DrawButtons(HDC dc, int hot);
  void OpenPage(const char* path);

  HWND m_hToolTip = nullptr;
  std::unique_ptr<CAnimationImage> m_pPicture;
  std::unique_ptr<Gdiplus::Image> m_pButtons;
  std::unique_ptr<Gdiplus::Image> m_pButtonsHover;
  CFlashSite m_Flash;
  int m_nBarHeight = 17;
  bool m_bBig = false;
  RECT m_rcBig{10, 300, 100, 500};
  RECT m_rcSmall{};
  int m_nOriginSize[2] = {0, 0};
  RECT m_rcCore{};
  bool m_bTracking = false;
  POINT m_ptLast{-1, -1};
  RECT m_rcButtons[5] = {};
  CAvactSkin m_Skin;
  CAvactManager* m_pManager;
  AvatarRecord m_Record;
  CAvactAdvWnd* m_pAdWnd = nullptr;
};
