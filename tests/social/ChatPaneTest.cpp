// The chat pane: the lines its received messages make, the line a typed text sends (on the wire in
// network mode, a red failure line otherwise), the log, the lobby's and the link's lines, and the
// control's action clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/StartGame.h"
#include "model/GlobalState.h"
#include "net/MainFrame.h"
#include "net/TableNotice.h"
#include "platform/sock/UiSockLoop.h"
#include "social/PaneIds.h"
#include "table/PlayerManager.h"
#include "tests/social/PaneFixture.h"
#include "wire/MessageTypes.h"

namespace socialtest {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

class ChatPaneTest : public PaneFixture {};

TEST_F(ChatPaneTest, TheControlIsMadeWhiteWithItsInputLine) {
  Create();
  // Stops the test here if fewer than two calls were recorded, since the next lines index them.
  ASSERT_GE(Chat().calls.size(), 2u);
  EXPECT_EQ(Chat().calls[0].Describe(), "SetBackColor 00FFFFFF");
  EXPECT_EQ(Chat().calls[1].Describe(), "SetStyle 00000001");
}

TEST_F(ChatPaneTest, ReceivedMessagesMakeTheirLines) {
  AddPerson(601, 1, "看客", 5);
  Create();
  // All rows run in order against one pane. The short bodies end before their last field: a state
  // is 8 bytes and is cut to 4, a leave is 12 and is cut to 6. In the play-time notices the first
  // number is the seat, 0 being mine, and the second picks the text.
  struct Case {
    const char* name;
    WORD type;
    Bytes body;
    const char* line;  // null: no line
    COLORREF colour;
  } cases[] = {
      {"another player comes back", TYPE_USERSTATE, WireBytes().u32(502).u16(4).u16(0), "user502 进来了!", 0},
      {"so do I", TYPE_USERSTATE, WireBytes().u32(501).u16(4).u16(0), "user501 进来了!", 0},
      {"a state of nobody known", TYPE_USERSTATE, WireBytes().u32(999).u16(4).u16(0), nullptr, 0},
      {"a state body cut short", TYPE_USERSTATE, WireBytes().u32(502), nullptr, 0},
      {"a player's link breaks", TYPE_USERBREAK, WireBytes().u32(502).u32(0), "user502断线了，请稍候……",
       kRed},
      {"a watcher leaves", TYPE_USERLEAVE, WireBytes().u32(601).u16(1).u16(1).pad(4), "user601 离开了!", 0},
      {"a leave body cut short", TYPE_USERLEAVE, WireBytes().u32(601).u16(1), nullptr, 0},
      {"winnings halved", TYPE_ANTIADDICT, WireBytes().u16(0).u16(1),
       "防沉迷提示：您连续游戏时间累计大于三小时，接下来的赢分减半！", kRed},
      {"winnings zero", TYPE_ANTIADDICT, WireBytes().u16(0).u16(2),
       "防沉迷提示：您连续游戏时间累计大于三小时，接下来的赢分为0！", kRed},
      {"the other seat's notice", TYPE_ANTIADDICT, WireBytes().u16(1).u16(1), nullptr, 0},
      {"an unknown notice", TYPE_ANTIADDICT, WireBytes().u16(0).u16(3), nullptr, 0},
      {"somebody enters", TYPE_USERENTER, UserInfo(777, 3, 5), "user777 进来了!", 0},
      {"I enter", TYPE_USERENTER, UserInfo(501, 0, 4), nullptr, 0},
      {"a chat line", TYPE_CHAT, ChatBody(502, "白方(user502)说：你好", 0x00123456), "白方(user502)说：你好",
       0x00123456},
      {"a chat body of 48 bytes", TYPE_CHAT, Bytes(48, 0), nullptr, 0},
      {"no body at all", TYPE_CHAT, Bytes(), nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Create has already recorded calls, so each row is judged by how far the count grows from
    // here.
    const size_t before = Chat().calls.size();
    // 7 is neither of the values expected after the loop, so a check there passes only if the pane
    // has written the flag.
    g_bOpponentOffline = 7;
    DeliverTo(ChatPane(), c.type, c.body);
    // With no line expected there is no new call to look at; back() would return one from an
    // earlier row.
    if (!c.line) {
      EXPECT_EQ(Chat().calls.size(), before);
      continue;
    }
    ASSERT_EQ(Chat().calls.size(), before + 1);
    const ChatCall& call = Chat().calls.back();
    EXPECT_EQ(call.method, "AddLine");
    // Both sides are converted from code page 936 to UTF-8, so a mismatch prints as readable text.
    EXPECT_EQ(Utf8(call.text), Utf8(c.line));
    EXPECT_EQ(call.info.m_crColor, c.colour);
    EXPECT_EQ(call.number, 0) << "never an own line";
  }
  // The opponent's state follows the last of these.
  DeliverTo(ChatPane(), TYPE_USERBREAK, WireBytes().u32(502).u32(0));
  // The link break of 502, the opponent, raises the flag, and the state message after it clears
  // the flag again.
  EXPECT_EQ(g_bOpponentOffline, 1);
  DeliverTo(ChatPane(), TYPE_USERSTATE, WireBytes().u32(502).u16(4).u16(0));
  EXPECT_EQ(g_bOpponentOffline, 0);
  // TearDown checks that every envelope was released once.
}

TEST_F(ChatPaneTest, AReceivedLineKeepsItsLookWithTheFontFaceTerminated) {
  Create();
  DeliverTo(ChatPane(), TYPE_CHAT, ChatBody(502, "x", 0x00FF00, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  const ChatInfo& info = Chat().calls.back().info;
  // Of the 26 letters sent, A to S remain: the face field has 20 bytes on the wire, and the last
  // place goes to the NUL.
  EXPECT_EQ(std::string(info.m_szFontFace), "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(info.m_nFontSize, 10);
  EXPECT_EQ(info.m_nStyle[0], 1);
  EXPECT_EQ(info.m_nSenderId, 502u);
  EXPECT_EQ(info.m_nOwnerId, 0u);
}

TEST_F(ChatPaneTest, AWatcherGetsNoPlayTimeNotice) {
  GetPlayerManager()->SetMyId(601);
  AddPerson(601, 0, "看客", 5);
  Create();
  const size_t before = Chat().calls.size();
  DeliverTo(ChatPane(), TYPE_ANTIADDICT, WireBytes().u16(0).u16(1));
  EXPECT_EQ(Chat().calls.size(), before);
}

TEST_F(ChatPaneTest, TheLogKeepsTheReceivedLinesWithTheirTimeAndGoesWithThePane) {
  Create();
  const std::string path = std::string(ChatPane().GetChatImp().GetLogPath().GetString());
  std::string host = path;
  // The pane reports a Windows path; the host's file functions need forward slashes.
  std::replace(host.begin(), host.end(), '\\', '/');
  DeliverTo(ChatPane(), TYPE_CHAT, ChatBody(502, "one"));
  DeliverTo(ChatPane(), TYPE_CHAT, ChatBody(502, "two"));
  // Read while the pane is still open, so each line must have reached the file as soon as it was
  // received.
  std::ifstream in(host);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  // The length test comes first because size() - 4 would wrap round on a shorter line. A good line
  // looks like "(MM/DD/YY ...)one".
  EXPECT_TRUE(first.size() > 5 && first.front() == '(' && first.substr(first.size() - 4) == ")one") << first;
  EXPECT_EQ(second.substr(second.size() - 4), ")two");
  // The bracket is at index 0 and the month at 1 and 2, which puts the first slash at 3.
  EXPECT_EQ(first[3], '/');  // MM/DD/YY
  ::DestroyWindow(frameWnd);
  ui.PumpUntilIdle();
  // The log exists only as long as its pane: destroying the frame window removes the file.
  EXPECT_FALSE(std::filesystem::exists(host));
}

TEST_F(ChatPaneTest, InLocalModeALineIsNotSentAndTheFailureShowsInRed) {
  Create();  // local mode
  const int before = recorder.Count(TYPE_CHAT);
  Chat().FireSend("hello");
  ui.PumpUntilIdle();
  EXPECT_EQ(recorder.Count(TYPE_CHAT), before);
  ASSERT_FALSE(Chat().Lines().empty());
  EXPECT_EQ(Utf8(Chat().Lines().back()), Utf8("没有联接到聊天服务器，消息发送失败！"));
  EXPECT_EQ(Chat().calls.back().info.m_crColor, kRed);
}

class ChatOnlineTest : public ChatPaneTest {
 protected:
  // Logs in to the fake server and sends a line as typed; the chat frame's body as the server got it.
  Bytes SendOnline(const char* typed) {
    // Declared before the server, which is built on it, so that it is destroyed after the server.
    sock::UiSockLoop serverLoop;
    testsupport::FakeGameServer server{serverLoop};
    server.SetWelcome(false);
    CreateOnline(server);
    Bytes body;
    // Typed lines go out as TYPE_CHATEARLY, not as the TYPE_CHAT that received lines carry. The
    // handler must be in place before the line is sent, and it copies the frame's body into the
    // local one.
    server.OnType(TYPE_CHATEARLY, [&](testsupport::FakeGameServer::Session&,
                                      const testsupport::ClientFrame& f) { body = f.body; });
    Chat().FireSend(typed);
    // Client and server both run on this thread's messages, so the wait has to pump. A body that
    // is no longer empty marks the arrival, as a chat frame has at least its header.
    EXPECT_TRUE(ui.PumpUntil([&] { return !body.empty(); }));
    EXPECT_TRUE(server.Errors().empty());
    // Counted now because the frame is destroyed next, before the caller can look at the control.
    linesShown = Chat().Lines().size();
    frame->DestroyWindow();
    ui.PumpUntilIdle();
    return body;
  }
  size_t linesShown = 0;
};

TEST_F(ChatOnlineTest, APlayersLineGoesOutWithItsHeaderAndName) {
  const Bytes body = SendOnline("hello");
  const std::string line = "黑方(user501)说：hello";
  // The fields before the text add up to 48 bytes: 4 + 2 + 2 + 20 + 4 + 2 + 10 + 2 + 2. For
  // "hello" the line is 17 + 5 = 22 bytes, so with the closing NUL the body has 71.
  const Bytes expected = WireBytes()
                             .u32(501)
                             .u16(0)
                             .u16(0xFFFF)
                             .text("宋体", 20)
                             .u32(0)
                             .u16(9)
                             .pad(10)
                             .u16(static_cast<int>(line.size()))
                             .pad(2)
                             .raw(Bytes(line.begin(), line.end()))
                             .pad(1);
  EXPECT_EQ(body, expected);
  EXPECT_EQ(body.size(), 48 + line.size() + 1);
  // The pane shows nothing at sending: the line comes back from the server.
  EXPECT_EQ(linesShown, 0u);
}

TEST_F(ChatOnlineTest, AWatchersLineSaysSo) {
  GetPlayerManager()->SetMyId(601);
  AddPerson(601, 0, "看客", 5);
  const Bytes body = SendOnline("hi");
  // Skips the 48-byte header and leaves off the closing NUL.
  const std::string text(body.begin() + 48, body.end() - 1);
  EXPECT_EQ(Utf8(text), Utf8("看客(user601[旁观])说：hi"));
}

TEST_F(ChatOnlineTest, ALongLineIsCutTo400BytesWithoutSplittingACharacter) {
  // "黑方(user501)说：" is 17 bytes: 382 letters and a double-byte character make 401.
  const std::string typed = std::string(382, 'a') + "中";
  const Bytes body = SendOnline(typed.c_str());
  const std::string text(body.begin() + 48, body.end() - 1);
  // 17 + 382 = 399. The two-byte character would fill bytes 400 and 401, so a plain cut at 400
  // would keep its first half; the whole character goes instead.
  EXPECT_EQ(text.size(), 399u);
  EXPECT_EQ(text.substr(17), std::string(382, 'a'));
  // The length field lies at offset 44, high byte first, and must give the cut length, not the
  // typed one: 399 is 0x01 0x8F.
  EXPECT_EQ((body[44] << 8) | body[45], 399);
}

TEST_F(ChatPaneTest, TheLobbysLinesAndTheLinksNoticesReachTheChat) {
  Create();
  CComPtr<IStartGame> game;
  ASSERT_EQ(
      GetStartGameClassFactory()->CreateInstance(nullptr, IID_IStartGame, reinterpret_cast<void**>(&game)),
      S_OK);
  BIG_GAMESTR info{}, chat{}, message{};
  ChatInfo look;
  look.m_crColor = RGB(1, 2, 3);
  std::memset(look.m_szFontFace, 'F', sizeof(look.m_szFontFace));  // unterminated
  // The look travels as raw bytes at the start of the string buffer.
  std::memcpy(info.str, &look, sizeof(look));
  GAMESTR link{};
  CopyToFixed(link.str, "http://example.com/");
  CopyToFixed(chat.str, "看看");
  EXPECT_EQ(game->SetAdvMessage(&info, 44, &link, &chat), S_OK);
  // A copy, not a reference: later calls make the recorded list grow, which can move its elements.
  ChatCall c = Chat().calls.back();
  // RGB(1, 2, 3) is 0x00030201 as a number; the description is expected in red, green, blue order.
  EXPECT_EQ(c.Describe(), "AddLinkLine color=00010203 link=http://example.com/ text=" + std::string("看看"));
  EXPECT_EQ(std::string(c.info.m_szFontFace).size(), 19u);

  // Fills the whole buffer and leaves no NUL, so the receiver has to end the text itself, at 199
  // letters.
  std::memset(message.str, 'm', sizeof(message.str));
  EXPECT_EQ(game->ShowInstantMessage(1, 2, &message, 500), S_OK);
  c = Chat().calls.back();
  EXPECT_EQ(c.text, std::string(199, 'm'));
  EXPECT_EQ(c.info.m_crColor, kRed);
  EXPECT_EQ(c.info.m_nStyle[0], 1);

  AddTableNotice("没能成功连上游戏服务器！！");
  c = Chat().calls.back();
  EXPECT_EQ(Utf8(c.text), Utf8("没能成功连上游戏服务器！！"));
  EXPECT_EQ(c.info.m_crColor, kRed);
}

TEST_F(ChatPaneTest, AFailingControlCallCostsOnlyItsLine) {
  Create();
  Chat().result = E_FAIL;
  DeliverTo(ChatPane(), TYPE_CHAT, ChatBody(502, "lost"));
  Chat().result = S_OK;
  DeliverTo(ChatPane(), TYPE_CHAT, ChatBody(502, "kept"));
  // The surviving line is checked in the control's own window, which must exist before it is
  // dereferenced.
  ASSERT_NE(Chat().Wnd(), nullptr);
  const CChatCtrlWnd& shown = *Chat().Wnd();
  ASSERT_EQ(shown.LineCount(), 1u);
  EXPECT_EQ(shown.LineText(0), "kept");
}

// Stands in for the window that receives a choice: it counts WM_ACTIONCHOSEN, keeps the pointer
// from wParam and ends the message there, while other messages go on to CWnd.
class ActionCounter : public CWnd {
 public:
  int chosen = 0;
  void* action = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ACTIONCHOSEN) {
      ++chosen;
      action = reinterpret_cast<void*>(wParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(ChatPaneTest, AClickOnAnActionLinePostsOneChoiceToItsWindow) {
  Create();
  ActionCounter counter;
  counter.CreateEx(0, nullptr, "counter", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
  // Only the address of this variable matters; it must come back unchanged as the message's
  // wParam.
  int stored = 0;
  Chat().FireActionClick(&stored, counter.m_hWnd);
  // A sent message would have run WindowProc before FireActionClick returned; a posted one waits
  // in the queue until the pump below.
  EXPECT_EQ(counter.chosen, 0) << "posted, not sent";
  ui.PumpUntilIdle();
  EXPECT_EQ(counter.chosen, 1);
  EXPECT_EQ(counter.action, &stored);
  counter.DestroyWindow();
}

}  // namespace
}  // namespace socialtest
