/*
 * Drives the link's receive side with hand-built server frames and checks what it posts, which
 * globals, timers, boxes and close calls follow, and how many bytes it asks the socket for next.
 * The link alternates between a 32-byte header request and a body request sized by the message, so
 * one wrong size would shift everything after it; many tests therefore end with a good message or
 * an empty m_stream to show that the stream is in step. The fixture leaves each test logged in and
 * waiting for its first header.
 */
#include <cstring>
#include <string>

#include "platform/base/ByteOrder.h"
#include "platform/base/Debug.h"
#include "tests/net/LinkFixture.h"
#include "tests/support/WireBytes.h"

namespace {

using testsupport::BuildServerFrame;

class ServerLinkTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    // Seating comes before connecting because the login is built from the local user's record;
    // without one the link shows a box and sends nothing.
    SeatPlayers();
    Connect();
  }
  static Bytes Frame(WORD type, const Bytes& body) { return BuildServerFrame(type, body); }
};

TEST_F(ServerLinkTest, ConnectSendsTheLoginAndAsksForAHeader) {
  ASSERT_EQ(sock.connects.size(), 1u);
  EXPECT_EQ(sock.connects[0], (std::pair<std::string, long>{"127.0.0.1", 7000}));
  testsupport::ClientFrameReader reader;
  reader.Feed(sock.sent[0].data(), sock.sent[0].size());
  ASSERT_EQ(reader.Frames().size(), 1u);
  EXPECT_TRUE(reader.Errors().empty());
  EXPECT_EQ(reader.Frames()[0].type, TYPE_LOGIN);
  EXPECT_EQ(reader.Frames()[0].body,
            WireBytes().u32(1001).u16(12).u16(0).u16(3).u16(2).u16(103).u16(1).bytes());
  // The one request so far is for the 32 bytes of the first header.
  EXPECT_EQ(sock.receives, std::vector<long>{32});
  EXPECT_TRUE(window.Armed(IDT_LOGINWATCH));
  EXPECT_EQ(window.DueIn(IDT_LOGINWATCH), 150000u);
  EXPECT_EQ(g_bReconnecting, 0);
}

TEST_F(ServerLinkTest, WithoutTheLocalUsersRecordNoLogin) {
  GetPlayerManager()->SetMyId(9);
  // SetUp has already connected once, which armed the login watch and sent a login; both are
  // cleared so that the checks see only the second connect.
  window.timers.clear();
  sock.sent.clear();
  link.OnSocketConnect(1);
  EXPECT_EQ(window.boxes, std::vector<std::string>{"无法获得用户信息！"});
  EXPECT_TRUE(sock.sent.empty());
  EXPECT_FALSE(window.Armed(IDT_LOGINWATCH));
}

TEST_F(ServerLinkTest, StateMachineFramesHeaderOnlyBodiesAndTheRecoveryMoveList) {
  ServerSends(Frame(TYPE_RECOVEREND, {}));
  RecoverPlayBody none;
  ServerSendsBody(TYPE_RECOVERPLAY, none);
  RecoverPlayBody three;
  three.m_nMoveCount = 3;
  Bytes moves;
  for (int i = 0; i < 3; ++i) {
    MoveRecord m;
    m.m_nKind = 2, m.m_nColor = static_cast<SHORT>(i % 2), m.m_nFrom = m.m_nTo = 100 + i, m.m_nRound = 1;
    const Bytes one = testsupport::BodyBytes(m);
    moves.insert(moves.end(), one.begin(), one.end());
  }
  Bytes withMoves = BuildServerFrame(TYPE_RECOVERPLAY, testsupport::BodyBytes(three));
  // The frame was built with length 34 for the record alone. The length is raised to 94 for three
  // moves of 20 bytes, and the header digest must be computed again because it covers the length.
  StoreU32BE(withMoves.data() + 4, 34 + 60);  // the length covers the moves
  ComputeHeaderDigest(withMoves.data(), withMoves.data() + 12);
  withMoves.insert(withMoves.end(), moves.begin(), moves.end());
  ServerSends(withMoves);
  ServerSends(Frame(TYPE_CHATEARLY, Bytes(49 + 4, 'c')));
  EXPECT_EQ(PostedTypes(), (std::vector<WORD>{TYPE_RECOVEREND, TYPE_RECOVERPLAY, TYPE_RECOVERPLAY,
                                              TYPE_RECOVERMOVES, TYPE_CHAT}));
  // A message that is only a header is posted with a null body, so a listener must not read one.
  EXPECT_EQ(window.posted[0].second->GetBody(), nullptr);
  EXPECT_EQ(window.posted[2].second->GetLength(), 34u);
  EXPECT_EQ(window.posted[3].second->GetLength(), 60u);
  EXPECT_EQ(Bytes(window.posted[3].second->GetBody(), window.posted[3].second->GetBody() + 60), moves);
  EXPECT_EQ(window.posted[4].second->GetLength(), 53u);
  // Traced: 32 after login, 32 after the bodyless message, 34 and 32 for the record without moves,
  // 34, 60 and 32 for the one with three, 53 and 32 for the chat. The count in the record, not a
  // further header, leads to the 60.
  EXPECT_EQ(sock.receives, (std::vector<long>{32, 32, 34, 32, 34, 60, 32, 53, 32}));
  EXPECT_TRUE(link.IsExpectingHeader());
}

TEST_F(ServerLinkTest, EnvelopesCarryTheListenerCountAndTheLastReleaseFreesThem) {
  for (int i = 2; i <= 5; ++i) link.AddListener(FakeHwnd(i));
  ServerSends(Frame(TYPE_RECOVEREND, {}));
  ASSERT_EQ(window.posted.size(), 5u);
  CMessageRev* envelope = window.posted[0].second;
  // The five posts share one envelope. Each receiver owes it one Release, and the fifth frees it.
  for (auto& p : window.posted) EXPECT_EQ(p.second, envelope);
  EXPECT_EQ(envelope->GetReceiverCount(), 5);
  for (int i = 0; i < 4; ++i) envelope->Release();
  EXPECT_EQ(CMessageRev::LiveCount(), 1);
  envelope->Release();
  EXPECT_EQ(CMessageRev::LiveCount(), 0);
  // The envelope is already freed, so the stored pointers must go before anything releases them
  // again.
  window.posted.clear();
  // A listener window that is gone has its share released at once.
  window.deadWindows = {FakeHwnd(3)};
  ServerSends(Frame(TYPE_RECOVEREND, {}));
  ASSERT_EQ(window.posted.size(), 4u);
  // Five listeners less the dead window: had its share stayed in the count, the four releases
  // still to come would never free the envelope.
  EXPECT_EQ(window.posted[0].second->GetReceiverCount(), 4);
}

// With no receiver nobody will call Release, so posting itself has to free the envelope. The null
// socket is enough because posting does not use it.
TEST(ServerLinkListenersTest, WithNoListenerEveryEnvelopeIsFreedAtOnce) {
  FakeWindow window;
  CServerLink link(window, nullptr);
  MessageHeader h(TYPE_RECOVEREND, 0);
  link.PostToListeners(h, nullptr);
  EXPECT_TRUE(window.posted.empty());
  EXPECT_EQ(CMessageRev::LiveCount(), 0);
}

TEST_F(ServerLinkTest, SequenceSetsTheCountersAndUserListEndsTheLoginWatch) {
  Sequence(4000, 0xBEEF);
  EXPECT_EQ(g_bSequenced, 1);
  EXPECT_EQ(g_nSequenceClient, 4001u);  // the heartbeat sent at once
  EXPECT_EQ(g_nSequenceComm, 0xBEEFu);
  EXPECT_EQ(g_nSequenceServer, 9u);
  // The sequence alone does not end the login watch; it runs on until the user list arrives.
  EXPECT_TRUE(window.Armed(IDT_LOGINWATCH));
  ServerSends(Frame(TYPE_USERLIST, Bytes(256 * 3, 0)));
  EXPECT_FALSE(window.Armed(IDT_LOGINWATCH));
  EXPECT_EQ(PostedTypes(), (std::vector<WORD>{TYPE_SEQUENCE, TYPE_USERLIST}));
}

TEST_F(ServerLinkTest, UserStateForMeSetsMyRoleOrCloses) {
  // For the local user 1001, a nonzero state a closes the game whatever b is; with a at 0, b = 3
  // turns the role into 5 and the other values leave it at 4. The row for user 1002 shows that
  // another user's state b = 3 does not touch the local role.
  struct Row {
    std::uint32_t id;
    SHORT a, b;
    SHORT status;
    bool closes;
  } const rows[] = {
      {1001, 0, 2, 4, false}, {1001, 0, 3, 5, false}, {1001, 0, 1, 4, false},
      {1002, 0, 3, 4, false}, {1001, 1, 0, 4, true},  {1001, 2, 2, 4, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.id) + " a=" + std::to_string(r.a) + " b=" + std::to_string(r.b));
    g_nMyStatus = 4;
    // The closing flag makes the link drop what arrives, so one left over from the row before
    // would hide this row's message.
    link.SetClosing(false);
    window.closeGames = 0;
    window.ReleaseAll();
    UserStateBody s;
    s.m_nUserId = r.id, s.m_nStateA = r.a, s.m_nStateB = r.b;
    ServerSendsBody(TYPE_USERSTATE, s);
    EXPECT_EQ(g_nMyStatus, r.status);
    EXPECT_EQ(window.closeGames, r.closes ? 1 : 0);
    EXPECT_EQ(window.posted.size(), r.closes ? 0u : 1u);
    if (r.closes) {
      // A closed game issues no further receive request.
      EXPECT_EQ(sock.wanted, 0);
      link.SetClosing(false);
      // After a close no receive request is pending; a fresh connect logs in and asks for a
      // header, without which the next row's frame would not be read.
      link.OnSocketConnect(1);  // start again for the next row
    }
  }
}

// Id 777 has no player record and so no name to show. The game still closes, the login watch stops
// and the message is not passed on to listeners.
TEST_F(ServerLinkTest, JoinFailureOfAnUnknownUserClosesWithoutNotice) {
  JoinResultBody j;
  j.m_nResult = 0, j.m_nUserId = 777;  // unknown user: no notice
  ServerSendsBody(TYPE_JOINRESULT, j);
  EXPECT_TRUE(window.boxes.empty());
  EXPECT_EQ(window.closeGames, 1);
  EXPECT_FALSE(window.Armed(IDT_LOGINWATCH));
  EXPECT_TRUE(window.posted.empty());
}

TEST_F(ServerLinkTest, JoinFailureOfAKnownUserNamesThem) {
  JoinResultBody j;
  j.m_nResult = 0, j.m_nUserId = 1002;
  ServerSendsBody(TYPE_JOINRESULT, j);
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0], "用户\"you\"连接失败，游戏结束！");
  EXPECT_EQ(window.closeGames, 1);
}

TEST_F(ServerLinkTest, QuitNoticesByReasonSaveAndClose) {
  std::vector<std::string> shown;
  std::vector<int> saves;
  GetLinkDialogs().notice = [&](const char* text) { shown.push_back(text); };
  GetLinkDialogs().saveGame = [&](int mode) { saves.push_back(mode); };
  // A game in state 2 is under way when the quit comes; it must be saved once, with mode 1, and
  // end in state 4.
  g_nGameState = 2;
  QuitBody q;
  q.m_nUserId = 1002, q.m_nReason = 3;
  ServerSendsBody(TYPE_QUIT, q);
  EXPECT_EQ(shown, std::vector<std::string>{"游戏结束！"});
  EXPECT_EQ(saves, std::vector<int>{1});
  EXPECT_EQ(g_nGameState, 4);
  EXPECT_EQ(window.closeGames, 1);
  EXPECT_FALSE(window.Armed(IDT_LINKWATCH));
  EXPECT_FALSE(window.Armed(IDT_HEARTBEAT));
  // The close has started: what still arrives is dropped.
  ServerSends(Frame(TYPE_RECOVEREND, {}));
  EXPECT_TRUE(window.posted.empty());
}

TEST_F(ServerLinkTest, QuitRequestOpensTheAnswerUnlessItIsMine) {
  std::vector<SHORT> opened;
  GetLinkDialogs().quitAnswer = [&](SHORT seat, const char* prompt) {
    opened.push_back(seat);
    EXPECT_STREQ(prompt, "对方请求退出，你同意么？");
  };
  QuitRequestBody mine;
  // Seat 0 is the local player's. Both requests are posted to the listeners, but only the one from
  // seat 1 opens the question.
  mine.m_nSeat = 0;
  ServerSendsBody(TYPE_QUITREQUEST, mine);
  QuitRequestBody theirs;
  theirs.m_nSeat = 1;
  ServerSendsBody(TYPE_QUITREQUEST, theirs);
  EXPECT_EQ(opened, std::vector<SHORT>{1});
  EXPECT_EQ(PostedTypes(), (std::vector<WORD>{TYPE_QUITREQUEST, TYPE_QUITREQUEST}));
}

TEST_F(ServerLinkTest, DuplicateLoginClosesWithItsMessage) {
  ServerSends(Frame(TYPE_DUPLOGIN, Bytes(4, 0)));
  EXPECT_EQ(window.boxes, std::vector<std::string>{"你的账号已经在别处登陆了,关闭游戏 | 中国象棋-翠岫游戏"});
  // The same end state 4 that a quit leads to.
  EXPECT_EQ(g_nGameState, 4);
  EXPECT_EQ(window.closeGames, 1);
}

TEST_F(ServerLinkTest, BadInputsAreDroppedAndTheStreamStaysInStep) {
  std::vector<std::string> debug;
  SetDebugSink([&](const std::string& line) { debug.push_back(line); });
  // A length beyond the limit: skipped unread, in pieces.
  Bytes huge = BuildServerFrame(TYPE_MOVE, {});
  StoreU32BE(huge.data() + 4, MAX_FRAME_BODY + 100);
  // The digest is made valid for the false length, so that the length alone is at fault and no
  // digest box opens.
  ComputeHeaderDigest(huge.data(), huge.data() + 12);
  // As many bytes as the header announces really follow; the link has to consume exactly those to
  // find the next header.
  huge.resize(32 + MAX_FRAME_BODY + 100, 0xEE);
  ServerSends(huge);
  // A move without its body, a move with a short body.
  ServerSends(Frame(TYPE_MOVE, {}));
  // A move needs 20 bytes. These 10 are read off the stream but not posted.
  ServerSends(Frame(TYPE_MOVE, Bytes(10, 1)));
  MoveRecord good;
  good.m_nKind = 2, good.m_nRound = 8;
  ServerSendsBody(TYPE_MOVE, good);
  // The sink holds a reference to the local vector, so it is removed before the test can end.
  SetDebugSink(nullptr);
  EXPECT_EQ(PostedTypes(), (std::vector<WORD>{TYPE_MOVE}));
  EXPECT_TRUE(window.boxes.empty());
  // At least one line for each of the three bad frames.
  EXPECT_GE(debug.size(), 3u);
  EXPECT_TRUE(m_stream.empty());
}

// These records have sizes of 40, 24 and 34 bytes that the link must use in place of the length
// field. Trusting a declared 47 for the 40-byte record would swallow 7 bytes of the next header,
// and 38 would leave 2 bytes in front of it. The row above MAX_FRAME_BODY shows that the skip for
// oversized frames does not apply to them either.
TEST_F(ServerLinkTest, RecoveryRecordsAreReadInTheirFixedSizesWhateverTheLengthSays) {
  RecoverPlayBody play;
  play.m_nMoveCount = 3;
  const Bytes playBody = testsupport::BodyBytes(play);
  struct Row {
    WORD type;
    DWORD declared;  // the header's length field
    Bytes body;      // what really follows the header
    DWORD posted;    // length of the record as posted
  } const rows[] = {
      {TYPE_RECOVERWAIT, 47, Bytes(40, 4), 40},  {TYPE_RECOVERWAIT, 38, Bytes(40, 4), 40},
      {TYPE_RECOVERREADY, 10, Bytes(24, 2), 24}, {TYPE_RECOVERREADY, MAX_FRAME_BODY + 1, Bytes(24, 2), 24},
      {TYPE_RECOVERPLAY, 34 + 60, playBody, 34},  // then its three moves
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    // Posts pile up over the rows, so this index marks where the current row's messages begin.
    const size_t first = window.posted.size();
    Bytes frame = Frame(r.type, r.body);
    StoreU32BE(frame.data() + 4, r.declared);
    ComputeHeaderDigest(frame.data(), frame.data() + 12);
    // Three empty moves of 20 bytes, as the record's move count of 3 promises.
    if (r.type == TYPE_RECOVERPLAY) frame.resize(frame.size() + 60, 0);
    ServerSends(frame);
    MoveRecord next;
    next.m_nKind = 2, next.m_nRound = 8;
    ServerSendsBody(TYPE_MOVE, next);
    ASSERT_GT(window.posted.size(), first);
    EXPECT_EQ(window.posted[first].second->GetType(), r.type);
    EXPECT_EQ(window.posted[first].second->GetLength(), r.posted);
    EXPECT_EQ(PostedTypes().back(), TYPE_MOVE);  // the stream is still in step
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_TRUE(m_stream.empty());
  }
}

TEST_F(ServerLinkTest, AWrongHeaderDigestIsReportedAndTheMessageHandled) {
  Bytes frame = Frame(TYPE_RECOVEREND, {});
  // Byte 20 lies inside the header digest, which fills bytes 12 to 27; type and length stay
  // intact, so the message can still be handled.
  frame[20] ^= 0xFF;
  ServerSends(frame);
  EXPECT_EQ(window.boxes, std::vector<std::string>{"信息传输错误！type=666,length=0\n"});
  EXPECT_EQ(PostedTypes(), std::vector<WORD>{TYPE_RECOVEREND});
}

// A server that sends bad frame after bad frame, even across a reconnect made under the box,
// opens one box of that kind, not one per frame.
TEST_F(ServerLinkTest, BadFramesUnderTheirBoxOpenNoSecondOne) {
  Bytes frame = Frame(TYPE_RECOVEREND, {});
  frame[20] ^= 0xFF;
  int depth = 0;
  // Acts as the message loop that runs under a modal box: timers fire and frames arrive while the
  // link is still inside its handler for the first frame.
  window.onBox = [&](const std::string&) {
    // A second box would land here and only be counted, without starting another round of frames.
    if (++depth > 1) return;
    window.Advance(45000);  // the watchdog rebuilds the link under the box
    link.OnSocketConnect(1);
    for (int i = 0; i < 5; ++i) ServerSends(frame);
  };
  ServerSends(frame);
  EXPECT_EQ(window.boxes.size(), 1u);
  // Each message of the new connection is still handled; the first belonged to the old one.
  EXPECT_EQ(PostedTypes().size(), 5u);
}

TEST_F(ServerLinkTest, ReconnectUnderAModalNoticeLeavesTheNewStreamAlone) {
  // While the quit warning's notice is open, the link watchdog rebuilds the link.
  GetLinkDialogs().notice = [&](const char*) {
    window.Advance(45000);    // the watchdog: close, reconnect
    link.OnSocketConnect(1);  // the new connection logs in and asks for its first header
  };
  QuitWarnBody w;
  w.m_nUserId = 1001;
  ServerSendsBody(TYPE_QUITWARN, w);
  // Login's request, the warning's body, the new connection's header: nothing after the notice.
  EXPECT_EQ(sock.receives, (std::vector<long>{32, 12, 32}));
  EXPECT_EQ(sock.wanted, 32);
  EXPECT_TRUE(link.IsExpectingHeader());
  // Removed so that no later notice can trigger another reconnect while the new stream is checked.
  GetLinkDialogs().notice = nullptr;
  ServerSends(Frame(TYPE_RECOVEREND, {}));
  EXPECT_EQ(PostedTypes().back(), TYPE_RECOVEREND);
}

}  // namespace
