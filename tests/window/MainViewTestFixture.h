// The main view in its main frame, headless with the virtual clock: a two-seat table in local mode
// (the local user at seat 0) unless a test changes it before Create, the default skin of the
// screen width, and a recorder window that sees every message the send path loops back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/MessageRev.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "table/PersonRecord.h"
#include "tests/support/TestLobby.h"
#include "tests/support/UiDriver.h"
#include "window/MainView.h"

class CMainFrame;
namespace testsupport {
class FakeGameServer;
}
class CSkinManager;

namespace mainviewtest {

// A listener that keeps the type and body of every message and releases each envelope once.
class RecorderWnd : public CWnd {
 public:
  struct Message {
    WORD type = 0;
    std::vector<BYTE> body;
  };
  std::vector<Message> messages;
  int Count(WORD type) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class MainViewFixture : public ::testing::Test {
 protected:
  explicit MainViewFixture(int screenWidth = 1024);
  void SetUp() override;
  void TearDown() override;

  // A seated player (status 4) or a watcher (status 5) in the player table.
  PersonRecord* AddPerson(std::uint32_t id, SHORT seat, const char* nickname, SHORT status = 4);
  // Makes the frame and its view; the frame is sized to the skin's window size.
  void Create();
  // The same online: the frame connects to the fake server and the local user logs in.
  void CreateOnline(testsupport::FakeGameServer& server);
  // Hands the view one envelope of its own, as the frame's distribution does.
  void Deliver(WORD type, const void* body, DWORD length);
  template <class Body>
  void Deliver(WORD type, Body body) {
    MessageBuffer out;
    body.Write(out);
    Deliver(type, out.GetData(), Body::Size());
  }

  CSkinManager& Skin();
  POINT ViewToScreen(POINT client) const { return UiDriver::ToScreen(view->m_hWnd, client); }
  POINT Centre(const RECT& r) const { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // The window rectangle of a child in the view's client coordinates.
  RECT ChildRect(HWND child) const;

  int m_nScreenWidth;
  TestLobby m_lobby;  // the person list's head pictures
  UiDriver ui;
  std::unique_ptr<CWinApp> m_app;
  // Valid while the frame's window lives (the frame deletes itself with it): test FrameAlive().
  CMainFrame* frame = nullptr;
  HWND frameWnd = nullptr;
  CMainView* view = nullptr;
  bool FrameAlive() const { return frameWnd && ::IsWindow(frameWnd); }
  RecorderWnd recorder;
};

}  // namespace mainviewtest
