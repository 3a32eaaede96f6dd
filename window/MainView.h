// The client window of the game frame: the whole visible game window below the frame's caption,
// drawn from the skin. It makes and places the room elements (board, command buttons, chat pane,
// person-list pane, web pane), the avatar and magic-action managers and the listener through which
// they reach back into it; it runs the clock tick and the turn indicator, paints the two player
// panels and follows the game's messages. One per process, held by the main frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "looks/ImageHolder.h"
#include "looks/WebView.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Wnd.h"
#include "shows/ActionListion.h"
#include "social/PaneIds.h"

class CMainView;
class CBaseChatView;
class CBaseGameinfoView;
class CGoBoardImp;
class CButtonBoardImp;
class CAvactManager;
class CActionManager;
class CBaseTool;
class CMessageRev;
struct ActionMessage;

// Timers of the main view.
constexpr UINT IDT_CLOCK = 1;          // 1 s: clock tick and time-out check
constexpr UINT IDT_TURNINDICATOR = 2;  // 100 ms: turn indicator
// Posted to itself after a restored game's message, once every listener has handled it.
constexpr UINT WM_REFRESHPANELS = 0x0400 + 120;
constexpr UINT CLOCK_PERIOD_MS = 1000;
constexpr UINT TURNINDICATOR_PERIOD_MS = 100;

// Child ids of the main view.
constexpr UINT IDC_BUTTONBOARDHOST = 200;


// Title actions.
constexpr int TITLE_HALL = 1;
constexpr int TITLE_SET = 2;
constexpr int TITLE_EXIT = 3;
constexpr int TITLE_HELP = 4;

// The listener handed to the avatar and magic-action managers: every call goes to the view.
class CTaveloActionListion : public CActionListion {
 public:
  explicit CTaveloActionListion(CMainView* view) : m_pView(view) {}
  RECT GetAvatarRect(std::uint32_t userId) override;
  RECT GetUserRect(std::uint32_t userId) override;
  void ShowActionBoard(int screenX, int screenY, std::uint32_t userId) override;
  void SendAction(ActionMessage* action) override;

 private:
  CMainView* m_pView;
};

class CMainView : public CWnd {
 public:
  // Installs the main view as the main frame's child: the frame makes it through this factory when
  // its window is created, and a view made so deletes itself with its window. The room id for the
  // web page comes from roomId (the lobby's value; 0 without one). Also installs the link's record
  // saving.
  static void RegisterWithMainFrame(std::function<SHORT()> roomId = nullptr);

  CMainView();
  ~CMainView() override;
  CMainView(const CMainView&) = delete;
  CMainView& operator=(const CMainView&) = delete;

  CBaseChatView* GetChatView() const { return m_pChatView.get(); }
  CBaseGameinfoView* GetInfoView() const { return m_pInfoView.get(); }
  CGoBoardImp* GetBoardImp() const { return m_pBoardImp.get(); }
  CButtonBoardImp* GetButtonBoardImp() const { return m_pButtonBoardImp.get(); }
  CAvactManager* GetAvactManager() const { return m_pAvactManager.get(); }
  CActionManager* GetActionManager() const { return m_pActionManager.get(); }
  CWebView& GetWebView() { return m_WebView; }

  // The avatar area of a user: the bottom panel's for the local user's id, else the top panel's.
  RECT GetUserRect(std::uint32_t userId);
  // The same area grown about its centre to at least the avatar size, never starting below 0.
  RECT GetAvatarRect(std::uint32_t userId);
  // Opens the magic-action board at a screen point: below it for the opponent, above it otherwise.
  void ShowActionBoard(int screenX, int screenY, std::uint32_t userId);
  // Sends a magic action, only in local mode or once the server has allowed actions.
  void SendAction(ActionMessage* action);
  void CheckTimeout();
  // The panels' colours from the players' orders, and a full repaint.
  void RefreshPanels();
  // Both panels' rounds and used seconds, and the move and recovery counters, back to 0.
  void ResetClock();
  // The title buttons: TITLE_HALL, TITLE_SET, TITLE_EXIT, TITLE_HELP.
  void OnTitleAction(int action);

  // Panel state (read by the painting and the tests).
  std::uint32_t m_nTopId = 0;
  int m_nTopSeat = -1;
  int m_nTopOrder = -1;
  std::int16_t m_nTopLastRound = 0;
  std::int16_t m_nTopUsedSeconds = 0;
  std::uint32_t m_nBottomId = 0;
  int m_nBottomSeat = -1;
  int m_nBottomOrder = -1;
  std::int16_t m_nBottomLastRound = 0;
  std::int16_t m_nBottomUsedSeconds = 0;
  int m_nMoveCount = 0;
  int m_nRecoverMoveCount = 0;
  int m_nRecoverUsedTime = 0;
  int m_nIndicatorStep = 0;
  BYTE m_bActionsAllowed = 0;

  RECT m_rcHallButton{}, m_rcSetButton{}, m_rcHelpButton{}, m_rcExitButton{}, m_rcActionButton{};
  RECT m_rcCloseButton{}, m_rcMinButton{};

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  void OnTimer(UINT_PTR id) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  // WM_GAMEMESSAGE, WM_ACTIONCHOSEN, WM_ERASEBKGND (erases nothing) and WM_COPYDATA (ignored).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  friend class MainViewTestAccess;

  // Creation steps.
  void TakeSeatsFromPlayerTable();
  void CreateShows();
  void CopyButtonRects();
  void CreateRoomElements();
  void NavigateWebView();

  // Title and skin buttons.
  void DrawButtonFrame(HDC dc, HBITMAP strip, const RECT& rc, int frame) const;
  void DrawTitleButtons(HDC dc, CPoint point, int activeFrame) const;
  void QuitFromTitle();
  void OpenHelpPage();

  // Painting (the player panels).
  void DrawPlayerPanels(HDC dc, const RECT& rc);
  void DrawColourImages(HDC dc);
  void DrawTitle(HDC dc);

  // Message handling.
  void OnGameMessage(CMessageRev* envelope);
  void HandleGameMessage(WORD type, DWORD length, const BYTE* body);
  void HandleMove(const BYTE* body, DWORD length);
  // An undo of n steps: both panels' move numbers go back by n, never below 0; n below 1 changes
  // nothing.
  void TakeBackMoveNumbers(int steps);
  void HandleRecoverPlay(const BYTE* body, DWORD length);
  void HandleAction(const BYTE* body, DWORD length);
  void HandleActionFail(const BYTE* body, DWORD length);
  void OnActionChosen(ActionMessage* action);
  void RestartClocks();
  void SetColoursBySeat(int seat);
  void InvalidateClockAreas();
  void BringMainWindowForward();

  // The clock area of one side: its total-time rectangle down to the bottom of its round rectangle.
  RECT ClockArea(bool top) const;

  bool m_bAutoDelete = false;
  HFONT m_Font = nullptr;
  ImageHolder m_imgColor0;
  ImageHolder m_imgColor1;
  CWebView m_WebView;
  SHORT m_nRoomId = 0;  // the lobby's room id, for the web page
  // The view owns what it makes; g_pBaseTool points to m_pBaseTool while the view lives.
  std::unique_ptr<CGoBoardImp> m_pBoardImp;
  std::unique_ptr<CButtonBoardImp> m_pButtonBoardImp;
  std::unique_ptr<CBaseChatView> m_pChatView;
  std::unique_ptr<CBaseGameinfoView> m_pInfoView;
  std::unique_ptr<CBaseTool> m_pBaseTool;
  std::unique_ptr<CTaveloActionListion> m_pListener;
  std::unique_ptr<CAvactManager> m_pAvactManager;
  std::unique_ptr<CActionManager> m_pActionManager;
};
