// The fake server itself: it must catch what a real server would refuse, and relay between the two
// clients of a desk.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/base/ByteOrder.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/WireBytes.h"
#include "wire/ProtocolValues.h"

namespace {

using testsupport::BuildClientFrame;
using testsupport::Bytes;
using testsupport::ClientFrameReader;

TEST(FakeGameServerTest, ReaderFlagsBadDigestsAndSequences) {
  const DWORD start = DefaultProtocolValues().m_nSequenceClientStart;
  const DWORD comm = DefaultProtocolValues().m_nSequenceCommStart;
  ClientFrameReader reader;
  Bytes login = BuildClientFrame(3001, Bytes(16, 1), start, comm);
  reader.Feed(login.data(), login.size());
  EXPECT_TRUE(reader.Errors().empty());
  // From here the next frame must be number 101, with 9 going into its tail digest; the login
  // before it used the protocol's start values.
  reader.ExpectSequence(101, 9);
  Bytes wrongSeq = BuildClientFrame(3011, {}, 105, 9);
  // Number 106 follows the wrong 105, and the reader reports only the tail for it: after a wrong
  // number it counts on from the one received, not from 101.
  Bytes badTail = BuildClientFrame(3011, {}, 106, 8);
  reader.Feed(wrongSeq.data(), wrongSeq.size());
  reader.Feed(badTail.data(), badTail.size());
  ASSERT_EQ(reader.Errors().size(), 2u);
  EXPECT_NE(reader.Errors()[0].find("sequence 105, expected 101"), std::string::npos);
  EXPECT_NE(reader.Errors()[1].find("tail digest"), std::string::npos);
  Bytes badHead = BuildClientFrame(3011, {}, 107, 9);
  badHead[9] ^= 1;
  reader.Feed(badHead.data(), badHead.size());
  EXPECT_EQ(reader.Errors().back(), "header digest mismatch");
  // Of the four frames fed, the login and the two with a wrong number or tail are kept; the one
  // with the bad header is reported and dropped.
  EXPECT_EQ(reader.Frames().size(), 3u);
}

TEST(FakeGameServerTest, RelaysGameMessagesBetweenTheClientsOfADesk) {
  std::uint64_t now = 0;
  sock::PollLoop loop([&now] { return now; });
  testsupport::FakeGameServer server(loop);
  server.SetRelay(true);
  server.SetSequence(10, 20, 30);
  const DWORD start = DefaultProtocolValues().m_nSequenceClientStart;
  const DWORD comm = DefaultProtocolValues().m_nSequenceCommStart;
  int fds[2];
  std::vector<Bytes> received(2);
  for (int i = 0; i < 2; ++i) {
    fds[i] = testsupport::ConnectLoopback(server.Port());
    ASSERT_GE(fds[i], 0);
    const Bytes login =
        BuildClientFrame(3001, WireBytes().u32(1 + i).u16(12).u16(i).pad(8).bytes(), start, comm);
    ASSERT_EQ(::write(fds[i], login.data(), login.size()), ssize_t(login.size()));
  }
  auto drain = [&] {
    for (int i = 0; i < 2; ++i) {
      std::uint8_t piece[4096];
      // Clients and server share this thread, so a blocking read would keep the loop from ever
      // sending what is waited for. With nothing to read, n is -1 and the buffer stays as it is.
      const ssize_t n = ::recv(fds[i], piece, sizeof piece, MSG_DONTWAIT);
      if (n > 0) received[i].insert(received[i].end(), piece, piece + n);
    }
  };
  // Each gets sequence, user list and join result: 28 + 0 + 12 body bytes and three headers.
  ASSERT_TRUE(loop.RunUntil(
      [&] {
        drain();
        return received[0].size() == 3 * 32 + 40u && received[1].size() == 3 * 32 + 40u;
      },
      400, 5));
  received = {{}, {}};
  // Numbers go on from the 10 given to SetSequence, so the first frame after the login is 11 and
  // the second 12, both built with its second value, 20.
  const Bytes move = BuildClientFrame(631, Bytes(20, 5), 11, 20);
  const Bytes chat = BuildClientFrame(3021, Bytes(50, 'c'), 12, 20);
  ASSERT_EQ(::write(fds[0], move.data(), move.size()), ssize_t(move.size()));
  ASSERT_EQ(::write(fds[0], chat.data(), chat.size()), ssize_t(chat.size()));
  // The move and the chat line reach both, their sender too.
  ASSERT_TRUE(loop.RunUntil(
      [&] {
        drain();
        // Header plus body: 32 + 20 = 52 for the move and 32 + 50 = 82 for the chat line, which
        // therefore starts at offset 52.
        return received[0].size() == 52u + 82u && received[1].size() == 52u + 82u;
      },
      400, 5));
  EXPECT_EQ(LoadU16BE(received[0].data()), 631);
  EXPECT_EQ(LoadU16BE(received[0].data() + 52), 3021);
  EXPECT_EQ(LoadU16BE(received[1].data() + 52), 3021);
  EXPECT_TRUE(server.Errors().empty()) << server.Errors()[0];
  for (int fd : fds) ::close(fd);
}

}  // namespace
