// A Go board at a two-seat table, driven headless: the board adapter under a top-level window, the
// send path looped back through a frame's link that posts envelopes to the listener windows as the
// main frame does, a recorder listener that keeps every message the board sent, and the window
// driver with its virtual clock. A test that expects message boxes (the dialog stand-ins) says so
// with ExpectBoxes before the action.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/GlobalState.h"
#include "model/GoDiagram.h"
#include "model/Registries.h"
#include "net/CommunicationLayer.h"
#include "net/MessageRev.h"
#include "net/ServerLink.h"
#include "platform/base/Clock.h"
#include "platform/base/Debug.h"
#include "platform/mfc/Wnd.h"
#include "platform/sock/GameSock.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/MessageBox.h"
#include "table/PlayerManager.h"
#include "tests/support/FrameSock.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"
#include "window/BoardImp.h"
#include "window/GoBoard.h"
#include "window/PlayerTimeControl.h"
#include "wire/GameBodies.h"

namespace boardtest {

// One message as a listener received it: the header's type and length and the body in host order
// bytes as they came (network order).
struct Received {
  WORD type = 0;
  DWORD length = 0;
  std::vector<BYTE> body;

  template <class Body>
  Body As() const {
    Body b;
    EXPECT_TRUE(b.ReadFrom(body.data(), body.size()));
    return b;
  }
};

// A listener window that keeps what it receives and releases each envelope once.
class RecorderWnd : public CWnd {
 public:
  std::vector<Received> messages;

 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_GAMEMESSAGE) {
      auto* envelope = reinterpret_cast<CMessageRev*>(wParam);
      Received r;
      r.type = envelope->GetType();
      r.length = envelope->GetLength();
      if (envelope->GetBody()) r.body.assign(envelope->GetBody(), envelope->GetBody() + r.length);
      messages.push_back(std::move(r));
      envelope->Release();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The frame side of the link: envelopes go out as WM_GAMEMESSAGE posts.
class PostingLinkWindow : public ILinkWindow {
 public:
  void SetLinkTimer(UINT, UINT) override {}
  void KillLinkTimer(UINT) override {}
  bool PostGameMessage(HWND listener, CMessageRev* envelope) override {
    return ::PostMessage(listener, WM_GAMEMESSAGE, reinterpret_cast<WPARAM>(envelope), 0) != FALSE;
  }
  void ShowMessageBox(const char* text, const char*) override { boxes.push_back(text); }
  bool AskYesNo(const char*) override { return false; }
  void CloseGame() override {}
  std::vector<std::string> boxes;
};

using testsupport::FrameSock;

// The program's skin is the one the build drew (the skin manager looks for it beside the program).
void UseBuiltSkin();

class BoardTest : public ::testing::Test {
 public:
  static constexpr DWORD kMyId = 1001;
  static constexpr DWORD kOpponentId = 1002;
  static constexpr int kBoardX = 10;
  static constexpr int kBoardY = 10;

  void SetUp() override;
  void TearDown() override;

  // Seats the local user at mySeat and the opponent at the other seat; orders assigned from the
  // first seat 0 (black).
  void SeatPlayers(SHORT mySeat = 0, const char* opponentNick = "对手");
  // Starts a game: first seat 0, orders assigned, TYPE_GAMEBEGIN with seat 0 to move.
  void BeginGame();

  // Dispatches everything posted (and the paints), answering message boxes.
  void Pump();
  // The next n message boxes are answered with OK.
  void ExpectBoxes(int n = 1) {
    for (int i = 0; i < n; ++i) m_ui.AnswerMessageBox("", IDOK);
  }
  // The message boxes that came up, then the dialogs that opened, as "caption|text" (a dialog's
  // painted title and its prompt), and their texts alone.
  std::vector<std::string> Boxes() const;
  std::vector<std::string> BoxTexts() const;
  // Posts a message to every listener as the frame does; body given in host order.
  template <class Body>
  void Post(WORD type, Body body) {
    body.Read();  // to network order
    PostRaw(type, reinterpret_cast<const BYTE*>(&body), Body::Size());
  }
  void PostRaw(WORD type, const BYTE* body, DWORD length);
  void PostMove(SHORT kind, SHORT colour, SHORT x, SHORT y, SHORT round);

  // Mouse on the board, in board client coordinates.
  void Hover(int x, int y);
  void Click(int x, int y);
  void HoverAndClick(int x, int y) { Hover(x, y), Click(x, y); }
  // Pixel centre of a point on the live geometry.
  static CPoint PixelOf(int x, int y) { return CPoint(28 + 27 * x, 28 + 27 * y); }
  // The screen pixel (0xRRGGBB) at a board client point, after painting.
  std::uint32_t BoardPixel(int x, int y) const { return m_ui.ScreenPixel(kBoardX + x, kBoardY + y); }

  CGoBoard* Board() { return static_cast<CGoBoard*>(m_imp->GetHostedBoard()); }
  CGoDiagram* Position() { return static_cast<CGoDiagram*>(GetDiagram()); }
  // Online table: the send path is connected and its frames go to m_sock.
  void GoOnline();
  // Messages of one type that reached the listeners (local mode: the loopback of what was sent).
  std::vector<Received> Sent(WORD type) const;
  // Frames of one type that went to the socket control (online), with their bodies.
  std::vector<Received> Wire(WORD type) const;
  int CountDebug(const std::string& prefix) const;
  // Record files (*.gor) in the test's record folder.
  int CountRecordFiles() const;
  bool HasResumeIndex() const;

  UiDriver m_ui;
  TempDir m_recordFolder;  // g_strManualPath of the test
  CWnd m_top;
  std::unique_ptr<CGoBoardImp> m_imp;
  RecorderWnd m_recorder;
  PostingLinkWindow m_linkWindow;
  FrameSock m_sock;
  std::unique_ptr<CServerLink> m_link;
  std::vector<std::string> m_debug;  // debug lines (dialog stand-ins)
  std::vector<UINT> m_sounds;        // sounds played

 private:
  void NoteDialogs();
  std::vector<HWND> m_seenDialogs;
  std::vector<std::pair<std::string, std::string>> m_dialogs;
};

}  // namespace boardtest
