// CMainFrame: the game window. It hosts the socket control, connects to the game server (through
// the proxy when one is set), logs in and keeps the link alive; its link (CServerLink) receives and
// distributes the messages. The main view is its child.
#pragma once

#include <functional>
#include <memory>

#include "net/ServerLink.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/sock/GameSock.h"
#include "platform/sock/UiSockLoop.h"

constexpr UINT IDC_GAMESOCK = 0x5001;
constexpr UINT IDC_MAINVIEW = 332;

class CMainFrame : public CFrameWnd, public ILinkWindow, public IGameSockEvents {
 public:
  CMainFrame();
  ~CMainFrame() override;

  void ConnectServer() { m_pLink->ConnectServer(); }
  void AddListener(HWND listener) { m_pLink->AddListener(listener); }
  void PostToListeners(const MessageHeader& header, const BYTE* body) {
    m_pLink->PostToListeners(header, body);
  }
  // Sets the closing flag and posts WM_CLOSE to the application's main window.
  void CloseGame() override;
  // The decision of every way of leaving the window: tells the server and the opponent and returns
  // true when the window may close now; false when it stays (the leave was cancelled, or a running
  // online game is left through the quit dialog: modal from the window's close, modeless from the
  // exit button).
  bool NegotiateLeaving(bool modalDialog);
  // How long the frame that leaving sends may take to reach the server before the socket closes.
  static constexpr unsigned kLeaveFlushMs = 2000;
  bool IsClosing() const { return m_pLink->IsClosing(); }

  IGameSock* GetGameSock() const { return m_pGameSock.get(); }
  CServerLink& GetLink() { return *m_pLink; }
  CWnd* GetMainView() const { return m_pMainView; }

  // Makes the main view as the frame's child (the view's own part provides it); none until set.
  using MainViewFactory = std::function<CWnd*(CMainFrame* frame, UINT id)>;
  static void SetMainViewFactory(MainViewFactory factory);
  // The skin's figures for the frame's geometry: the main view's top offset, the ellipse that rounds
  // the corners, the window's size. They come from the skin manager unless a test installs a source;
  // a window size of 0 leaves the platform's limits.
  struct Metrics {
    int viewTop = 0;
    SIZE corner{0, 0};
    SIZE window{0, 0};
  };
  static void SetMetricsSource(std::function<Metrics()> source);
  // The transport of the socket control (TCP unless a test installs another).
  static void SetTransportForTesting(std::shared_ptr<sock::Transport> transport);

  // The socket control's events.
  void OnSocketConnect(short result) override { m_pLink->OnSocketConnect(result); }
  void OnSocketReceive(const std::uint8_t* data, long count) override {
    m_pLink->OnSocketReceive(data, count);
  }

  void ActivateFrame(int nCmdShow = -1) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnTimer(UINT_PTR id) override;
  // Every close (the close button's SC_CLOSE, WM_CLOSE from the screen or from CloseGame) negotiates
  // leaving first, unless CloseGame already decided.
  void OnClose() override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) override;
  void OnGetMinMaxInfo(MINMAXINFO* info) override;
  void OnNcPaint() override {}
  BOOL OnEraseBkgnd(CDC*) override { return 0; }

  // ILinkWindow
  void SetLinkTimer(UINT id, UINT ms) override { SetTimer(id, ms); }
  void KillLinkTimer(UINT id) override { KillTimer(id); }
  bool PostGameMessage(HWND listener, CMessageRev* envelope) override;
  void ShowMessageBox(const char* text, const char* caption) override;
  bool AskYesNo(const char* text) override;

 private:
  std::unique_ptr<sock::UiSockLoop> m_pSockLoop;
  std::unique_ptr<CGameSock> m_pGameSock;
  CWnd m_SockSite;  // the control's window, "GamePexSock"
  CWnd* m_pMainView = nullptr;
  // The template's document. No view of it exists (the socket control takes the view's place), so
  // the frame closes it when the frame goes.
  CDocument* m_pFrameDocument = nullptr;
  std::unique_ptr<CServerLink> m_pLink;
};

// The application's main window as the game frame, or null.
CMainFrame* GetMainFrame();
// The game frame: the application's main window when it is one, else the top-level window of
// `hwnd` (while the frame is being made it is not yet the main window).
CMainFrame* GetGameFrame(HWND hwnd = nullptr);
