// The two panes inside the whole main view, with recording doubles of the lobby's controls (unless
// a test asks for the real ones), and messages handed to a pane as the frame's distribution does.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Cp936.h"
#include "res/ProgramResources.h"
#include "social/BaseChatView.h"
#include "social/BaseGameinfoView.h"
#include "social/HeadPictureLibrary.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/LobbyDoubles.h"
#include "tests/support/WireBytes.h"
#include "tests/window/MainViewTestFixture.h"
#include "wire/TableBodies.h"

namespace socialtest {

using testsupport::Bytes;

class PaneFixture : public mainviewtest::MainViewFixture {
 protected:
  void SetUp() override {
    MainViewFixture::SetUp();
    RegisterProgramResources();  // the person list's menu
  }
  void TearDown() override {
    MainViewFixture::TearDown();
    // The program loads the head pictures once; each test finds its own lobby, or none.
    GetHeadPictureLibrary().Unload();
  }
  CBaseChatView& ChatPane() { return *view->GetChatView(); }
  CBaseGameinfoView& ListPane() { return *view->GetInfoView(); }
  RecordingChat& Chat() { return *doubles.Chat(); }
  RecordingPersonList& List() { return *doubles.PersonList(); }

  // One envelope for the pane.
  void DeliverTo(CWnd& pane, WORD type, const Bytes& body) {
    auto* envelope =
        new CMessageRev(type, static_cast<DWORD>(body.size()), body.empty() ? nullptr : body.data());
    envelope->SetReceiverCount(1);
    pane.SendMessage(WM_GAMEMESSAGE, reinterpret_cast<WPARAM>(envelope), 0);
  }
  // The server's 256-byte record of a person, in network order.
  static Bytes UserInfo(std::uint32_t id, SHORT seat, SHORT status, const char* nickname = "客人") {
    UserInfoBody u;
    u.id = id;
    CopyToFixed(u.username, (std::string("user") + std::to_string(id)).c_str());
    CopyToFixed(u.nickname, nickname);
    u.status = status;
    u.deskno = 1;
    u.seatno = seat;
    u.watchno = status == 4 ? -1 : 1;
    u.headpicid = static_cast<SHORT>(id % 24);
    return testsupport::BodyBytes(u);
  }
  // A chat body as the server sends it: header, text, NUL.
  static Bytes ChatBody(std::uint32_t sender, const std::string& text, std::uint32_t colour = 0,
                        const char* face = "宋体") {
    return WireBytes()
        .u32(sender)
        .u16(1)
        .u16(0xFFFF)
        .text(face, 20)
        .u32(colour)
        .u16(10)
        .u16(1)
        .pad(8)
        .u16(static_cast<int>(text.size()))
        .pad(2)
        .raw(Bytes(text.begin(), text.end()))
        .pad(1);
  }
  static std::string Utf8(const std::string& cp936) { return Cp936ToUtf8(cp936); }

  LobbyDoubles doubles;
};

}  // namespace socialtest
