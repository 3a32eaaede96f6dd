// The dialogs at a two-seat online table: the local user (1001) at seat 0, the opponent (1002) at
// seat 1, the live position at round 10, and a send path whose frames go to a fake socket control.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/CountdownDialog.h"
#include "looks/BitmapViewer.h"
#include "net/ServerLink.h"
#include "platform/sock/GameSock.h"
#include "tests/support/FrameSock.h"
#include "tests/support/UiDriver.h"

namespace dialogtest {

// One frame that went to the socket control: its type and its body (network order).
struct Frame {
  WORD type = 0;
  std::vector<BYTE> body;
};

using testsupport::FrameSock;

class QuietLinkWindow : public ILinkWindow {
 public:
  void SetLinkTimer(UINT, UINT) override {}
  void KillLinkTimer(UINT) override {}
  bool PostGameMessage(HWND listener, CMessageRev* envelope) override;
  void ShowMessageBox(const char*, const char*) override {}
  bool AskYesNo(const char*) override { return false; }
  void CloseGame() override {}
};

class DialogFixture : public ::testing::Test {
 public:
  static constexpr DWORD kMyId = 1001;
  static constexpr DWORD kOpponentId = 1002;

  explicit DialogFixture(SIZE screen = SIZE{1024, 768}) : ui(screen) {}
  void SetUp() override;
  void TearDown() override;

  // The frames sent so far (heartbeats left out).
  std::vector<Frame> Sent() const;
  // The open skinned dialog (the newest one), null when none.
  HWND OpenDialog() const;
  // The bitmap button of the dialog that posts this id.
  CBitmapViewer* Button(HWND dialog, int id) const;
  void ClickButton(HWND dialog, int id);
  std::string PromptOf(HWND dialog) const;
  // The server's bytes, handed to the link as the socket control would: exactly what it asks for.
  void ServerSends(const std::vector<BYTE>& bytes);

  UiDriver ui;
  QuietLinkWindow linkWindow;
  FrameSock sock;
  std::unique_ptr<CServerLink> link;

 private:
  std::vector<BYTE> m_stream;
};

// 16-bit big-endian words, as the bodies carry them.
std::vector<BYTE> Words(std::initializer_list<int> words);

}  // namespace dialogtest
