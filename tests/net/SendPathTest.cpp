/*
 * Checks what the communication layer hands to the socket: the exact bytes of a frame, its counter
 * and digests, and which messages are rewritten, filtered, looped back or dropped. A test seats
 * the players, connects and, where it needs counted frames, feeds in the server's sequence
 * message; the frames then pile up in sock.sent, with the login first and the heartbeat that the
 * sequence triggers second. The role, local mode, counter and protocol values are globals, so the
 * order in which a test sets them decides what it sees.
 */
#include <cstring>

#include "platform/base/ByteOrder.h"
#include "tests/net/LinkFixture.h"
#include "tests/support/WireBytes.h"
#include "wire/MD5Checksum.h"

namespace {

class SendPathTest : public LinkTest {
 protected:
  CCommunicationLayer& comm = *GetCommunicationLayer();
  // The client's frames as the server reads them (digests and sequence checked).
  testsupport::ClientFrameReader Reader(size_t from = 0) {
    testsupport::ClientFrameReader r;
    // Counters are checked only once the server's sequence has arrived. Such a test must set
    // expectedFirst before it calls Reader, to the counter of the frame at index from: 7001 when
    // reading starts at the heartbeat after Sequence(7000).
    if (g_bSequenced) r.ExpectSequence(expectedFirst, g_nSequenceComm);
    for (size_t i = from; i < sock.sent.size(); ++i) r.Feed(sock.sent[i].data(), sock.sent[i].size());
    return r;
  }
  DWORD expectedFirst = 0;
  void SendMove(SHORT round = 1) {
    MoveRecord m;
    m.m_nKind = 2, m.m_nFrom = m.m_nTo = 303, m.m_nRound = round;
    MessageHeader h(TYPE_MOVE, MoveRecord::Size());
    comm.SendMsg(&h, &m);
  }
};

// With no body the frame is the 32-byte header plus a 17-byte tail, 49 bytes. The counter is
// raised before it is written, so a sequence start of 100 goes out as 101.
TEST_F(SendPathTest, HeartbeatFrameIs49BytesByteForByte) {
  SeatPlayers();
  Connect();
  Sequence(100, 0x01020304);
  ASSERT_EQ(sock.sent.size(), 2u);  // login, then the heartbeat that the sequence triggers
  const Bytes& hb = sock.sent[1];
  ASSERT_EQ(hb.size(), 49u);
  const ProtocolValues v = DefaultProtocolValues();
  Bytes head = WireBytes().u16(3011).pad(2).u32(17).u32(101);
  EXPECT_EQ(Bytes(hb.begin(), hb.begin() + 12), head);
  // The header digest skips the two reserved bytes at offset 2: it covers 2 + 4 + 4 header bytes
  // and 4 text bytes, 14 in all.
  Bytes digestInput = WireBytes().u16(3011).u32(17).u32(101);
  digestInput.insert(digestInput.end(), v.m_szDigestHeaderText, v.m_szDigestHeaderText + 4);
  BYTE digest[16];
  Md5OfBuffer(digestInput.data(), digestInput.size(), digest);
  EXPECT_EQ(Bytes(hb.begin() + 12, hb.begin() + 28), Bytes(digest, digest + 16));
  EXPECT_EQ(Bytes(hb.begin() + 28, hb.begin() + 32), Bytes(4, 0));
  // An empty body adds nothing to the tail digest, which leaves just the three 4-byte numbers:
  // counter, tail constant and the comm value from the sequence message.
  const Bytes tailInput = WireBytes().u32(101).u32(v.m_nDigestTailConstant).u32(0x01020304);
  Md5OfBuffer(tailInput.data(), tailInput.size(), digest);
  EXPECT_EQ(Bytes(hb.begin() + 32, hb.begin() + 48), Bytes(digest, digest + 16));
  EXPECT_EQ(hb[48], 0);
  EXPECT_EQ(g_nSequenceClient, 101u);
  EXPECT_TRUE(window.Armed(IDT_HEARTBEAT));
}

TEST_F(SendPathTest, FrameWithABodyByteForByte) {
  ProtocolValues v = DefaultProtocolValues();
  std::memcpy(v.m_szDigestHeaderText, "Ab9z", 4);
  v.m_nDigestTailConstant = 0xC0FFEE11;
  // Both digest inputs now differ from the defaults, so a frame built from fixed values instead of
  // the current settings would fail the comparisons below.
  SetProtocolValues(v);
  SeatPlayers();
  Connect();
  Sequence(500, 0x0A0B0C0D);  // the heartbeat it triggers carries 501
  ResignBody resign;
  resign.m_nDecided = 1, resign.m_nSeat = 1;
  MessageHeader h(TYPE_RESIGN, ResignBody::Size());
  comm.SendMsg(&h, &resign);
  ASSERT_EQ(sock.sent.size(), 3u);
  const Bytes& frame = sock.sent[2];
  ASSERT_EQ(frame.size(), 32u + 6 + 17);
  const Bytes head = {0x02, 0x8B,               // type 651
                      0x00, 0x00,               // reserved
                      0x00, 0x00, 0x00, 0x17,   // length: 6 body bytes + 17 tail bytes
                      0x00, 0x00, 0x01, 0xF6};  // sequence 502
  EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 12), head);
  // Header digest: type, length, sequence as sent, then the 4 text bytes.
  const Bytes headInput = {0x02, 0x8B, 0x00, 0x00, 0x00, 0x17, 0x00, 0x00, 0x01, 0xF6, 'A', 'b', '9', 'z'};
  BYTE digest[16];
  Md5OfBuffer(headInput.data(), headInput.size(), digest);
  EXPECT_EQ(Bytes(frame.begin() + 12, frame.begin() + 28), Bytes(digest, digest + 16));
  EXPECT_EQ(Bytes(frame.begin() + 28, frame.begin() + 32), Bytes(4, 0));  // reserved
  const Bytes body = {0x00, 0x00,                                         // not read
                      0x00, 0x01,                                         // decided
                      0x00, 0x01};                                        // seat
  EXPECT_EQ(Bytes(frame.begin() + 32, frame.begin() + 38), body);
  // Tail digest: the body as sent, then counter, tail constant and comm value, each big-endian.
  Bytes tailInput = body;
  const Bytes numbers = {0x00, 0x00, 0x01, 0xF6, 0xC0, 0xFF, 0xEE, 0x11, 0x0A, 0x0B, 0x0C, 0x0D};
  tailInput.insert(tailInput.end(), numbers.begin(), numbers.end());
  Md5OfBuffer(tailInput.data(), tailInput.size(), digest);
  EXPECT_EQ(Bytes(frame.begin() + 38, frame.begin() + 54), Bytes(digest, digest + 16));
  EXPECT_EQ(frame[54], 0);
}

TEST_F(SendPathTest, BeforeTheSequenceCounterStandsStillAndChatAndQuitGoEarly) {
  SeatPlayers();
  Connect();  // the login
  // Until the sequence message comes, each frame carries this start value and sending does not
  // raise the counter.
  const DWORD start = DefaultProtocolValues().m_nSequenceClientStart;
  MessageHeader chat(TYPE_CHAT, 3);
  const BYTE line[3] = {'h', 'i', 0};
  comm.SendRaw(&chat, line);
  QuitBody quit;
  quit.m_nSeat = 0;
  MessageHeader quitHeader(TYPE_QUIT, QuitBody::Size());
  comm.SendMsg(&quitHeader, &quit);
  comm.SendHeartbeat();  // nothing before the sequence
  auto reader = Reader();
  ASSERT_TRUE(reader.Errors().empty()) << reader.Errors()[0];
  ASSERT_EQ(reader.Frames().size(), 3u);
  EXPECT_EQ(reader.Frames()[1].type, TYPE_CHATEARLY);
  EXPECT_EQ(reader.Frames()[2].type, TYPE_QUITEARLY);
  // The early quit has a body of 8 bytes, so the frame is 32 + 8 + 17 = 57 bytes and its length
  // field holds 8 + 17 = 25.
  EXPECT_EQ(sock.sent[2].size(), 32u + 8 + 17);
  EXPECT_EQ(LoadU32BE(sock.sent[2].data() + 4), 25u);
  // The rewritten body carries the local user's id 1001, though the test filled in only the seat.
  EXPECT_EQ(reader.Frames()[2].body, WireBytes().u32(1001).u16(0).pad(2).bytes());
  for (const auto& f : reader.Frames()) EXPECT_EQ(f.sequence, start);
  EXPECT_EQ(g_nSequenceClient, start);
}

TEST_F(SendPathTest, AfterTheSequenceFramesCountOnAndDigestsChange) {
  SeatPlayers();
  Connect();
  Sequence(7000);
  expectedFirst = 7001;
  SendMove(5);
  SendMove(5);
  // Index 0 is the login, sent under the old start value; counting from 7001 holds only from index
  // 1 on.
  auto reader = Reader(1);
  ASSERT_TRUE(reader.Errors().empty()) << reader.Errors()[0];
  ASSERT_EQ(reader.Frames().size(), 3u);
  EXPECT_EQ(reader.Frames()[0].type, TYPE_HEARTBEAT);
  EXPECT_EQ(reader.Frames()[0].sequence, 7001u);
  EXPECT_EQ(reader.Frames()[1].sequence, 7002u);
  EXPECT_EQ(reader.Frames()[2].sequence, 7003u);
  // Equal bodies under different counters: the differences in the two digests checked next can
  // come only from the counter.
  EXPECT_EQ(reader.Frames()[1].body, reader.Frames()[2].body);
  const Bytes& a = sock.sent[2];
  const Bytes& b = sock.sent[3];
  EXPECT_NE(Bytes(a.begin() + 12, a.begin() + 28), Bytes(b.begin() + 12, b.begin() + 28));
  EXPECT_NE(Bytes(a.end() - 17, a.end()), Bytes(b.end() - 17, b.end()));
  // A manual count result is the longest frame the game sends.
  static CountResultBody count;
  MessageHeader h(TYPE_COUNTRESULT, CountResultBody::Size());
  comm.SendMsg(&h, &count);
  // 32 header bytes + 2180 body bytes + 17 tail bytes.
  EXPECT_EQ(sock.sent.back().size(), 2229u);
}

TEST_F(SendPathTest, RoleFilterLetsAWatcherSendOnlyTableTypes) {
  SeatPlayers();
  Connect();
  Sequence(10);
  // Status 5 makes the local user a watcher. It is set after login and sequence, so only the sends
  // below meet the filter.
  g_nMyStatus = 5;
  const size_t before = sock.sent.size();
  SendMove();
  EXPECT_EQ(sock.sent.size(), before);
  UserLeaveBody leave;
  MessageHeader h(TYPE_USERLEAVE, UserLeaveBody::Size());
  comm.SendMsg(&h, &leave);
  ASSERT_EQ(sock.sent.size(), before + 1);
  struct Row {
    WORD type;
    bool passes;
  } const rows[] = {{691, true},  {3001, true}, {3009, true},  {3011, true}, {3021, true}, {3026, true},
                    {3027, true}, {3040, true}, {3005, false}, {631, false}, {602, false}, {3031, false}};
  // 3031 is refused although 3027 and 3040 pass, so the filter has to match single types and
  // cannot be a range check.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    EXPECT_EQ(CCommunicationLayer::PassesRoleFilter(r.type), r.passes);
  }
}

// The order matters here. Before the sequence a quit becomes TYPE_QUITEARLY, which a watcher may
// not send, while the second send shows plain TYPE_QUIT leaving under the same status. Filtering
// before rewriting would let the first quit out.
TEST_F(SendPathTest, AWatchersEarlyQuitIsRewrittenThenFiltered) {
  SeatPlayers();
  Connect();
  g_nMyStatus = 5;
  const size_t before = sock.sent.size();
  QuitBody quit;
  MessageHeader h(TYPE_QUIT, QuitBody::Size());
  comm.SendMsg(&h, &quit);
  EXPECT_EQ(sock.sent.size(), before);
  // Without a record of the local user the quit goes out as it is.
  GetPlayerManager()->SetMyId(4242);
  QuitBody again;
  MessageHeader h2(TYPE_QUIT, QuitBody::Size());
  comm.SendMsg(&h2, &again);
  ASSERT_EQ(sock.sent.size(), before + 1);
  EXPECT_EQ(LoadU16BE(sock.sent.back().data()), TYPE_QUIT);
}

TEST_F(SendPathTest, LocalModeLoopsBackWithoutCountingOrSending) {
  g_nLocalMode = 1;
  // These two join the listener already registered, which makes three receivers for one envelope.
  for (int i = 2; i <= 3; ++i) link.AddListener(FakeHwnd(i));
  const DWORD counter = g_nSequenceClient;
  SendMove(9);
  EXPECT_TRUE(sock.sent.empty());
  EXPECT_EQ(g_nSequenceClient, counter);
  EXPECT_FALSE(window.Armed(IDT_HEARTBEAT));
  ASSERT_EQ(window.posted.size(), 3u);
  CMessageRev* envelope = window.posted[0].second;
  EXPECT_EQ(envelope->GetReceiverCount(), 3);
  EXPECT_EQ(envelope->GetType(), TYPE_MOVE);
  EXPECT_EQ(envelope->GetLength(), 20u);
  // The looped body has the same big-endian layout as a received one, 2+2+2+2+4+4+2+2 = 20 bytes,
  // so listeners can read local and remote moves alike.
  EXPECT_EQ(Bytes(envelope->GetBody(), envelope->GetBody() + 20),
            WireBytes().u16(2).u16(0).u16(0).pad(2).u32(303).u32(303).u16(0).u16(9).bytes());
  MessageHeader chat(TYPE_CHAT, 1);
  const BYTE x = 'x';
  // SendRaw has no loopback: in local mode the chat line reaches neither the listeners nor the
  // socket.
  comm.SendRaw(&chat, &x);
  EXPECT_EQ(window.posted.size(), 3u);
  EXPECT_TRUE(sock.sent.empty());
}

TEST_F(SendPathTest, AFrameTooLongForOneSocketCallIsRefusedNotCut) {
  SeatPlayers();
  Connect();
  const size_t before = sock.sent.size();
  // Header and tail take 49 bytes, so the longest text is 32767 - 49 = 32718 bytes. This one has
  // 32719 and would make a frame of 32768, which must be refused whole, since a cut frame would
  // put the server out of step.
  const Bytes line(0x7FFF - 49 + 1, 'x');  // one byte over what a signed 16-bit count holds
  MessageHeader h(TYPE_CHAT, static_cast<DWORD>(line.size()));
  comm.SendRaw(&h, line.data());
  EXPECT_EQ(sock.sent.size(), before);
  const Bytes fits(0x7FFF - 49, 'y');
  MessageHeader h2(TYPE_CHAT, static_cast<DWORD>(fits.size()));
  comm.SendRaw(&h2, fits.data());
  ASSERT_EQ(sock.sent.size(), before + 1);
  EXPECT_EQ(sock.sent.back().size(), 0x7FFFu);
}

TEST_F(SendPathTest, NothingGoesOutBeforeTheFirstConnection) {
  SeatPlayers();
  SendMove();
  MessageHeader* none = nullptr;
  MoveRecord m;
  // A null header has to be tolerated as well: no frame, no envelope.
  comm.SendMsg(none, &m);
  EXPECT_TRUE(sock.sent.empty());
  EXPECT_TRUE(window.posted.empty());
}

}  // namespace
