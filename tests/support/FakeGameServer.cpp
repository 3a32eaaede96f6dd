/*
 * Builds wire frames as either side sends them, checks the clients' frames and plays the server's
 * part of the link. Bytes from a client pass from its stream through OnData to the session's
 * reader, which cuts them into frames and notes errors; Handle then answers logins, relays desk
 * messages and calls the test's handler. Replies leave through Send, numbered by one counter that
 * all sessions share. Frame errors are only collected, so a test has to look at Errors() itself.
 */
#include "tests/support/FakeGameServer.h"

#include <cstring>

#include "net/CommunicationLayer.h"
#include "platform/base/ByteOrder.h"
#include "wire/MD5Checksum.h"
#include "wire/MessageHeader.h"
#include "wire/MessageTypes.h"
#include "wire/ProtocolValues.h"

namespace testsupport {

Bytes BuildServerFrame(WORD type, const void* body, size_t n, DWORD sequence) {
  Bytes frame(32 + n, 0);
  StoreU16BE(frame.data(), type);
  StoreU32BE(frame.data() + 4, static_cast<DWORD>(n));
  StoreU32BE(frame.data() + 8, sequence);
  // The digest is taken from the start of the header, so type, length and sequence must be stored
  // before it.
  ComputeHeaderDigest(frame.data(), frame.data() + 12);
  // An empty body may come with a null pointer, which memcpy must not get even for zero bytes.
  if (n) std::memcpy(frame.data() + 32, body, n);
  return frame;
}

Bytes BuildServerFrame(WORD type, const Bytes& body, DWORD sequence) {
  return BuildServerFrame(type, body.data(), body.size(), sequence);
}

Bytes BuildClientFrame(WORD type, const Bytes& body, DWORD sequence, DWORD comm) {
  Bytes frame(32, 0);
  StoreU16BE(frame.data(), type);
  // The length field counts the body and the 17-byte tail but not the header: a 3-byte body gives
  // length 20 and a frame of 52 bytes.
  StoreU32BE(frame.data() + 4, static_cast<DWORD>(body.size() + 17));
  StoreU32BE(frame.data() + 8, sequence);
  ComputeHeaderDigest(frame.data(), frame.data() + 12);
  frame.insert(frame.end(), body.begin(), body.end());
  // ComputeDigest takes the counters from two globals, not from parameters. They are set for this
  // one call and put back, so that a client running in the same process keeps its own numbering.
  const DWORD savedClient = g_nSequenceClient, savedComm = g_nSequenceComm;
  g_nSequenceClient = sequence;
  g_nSequenceComm = comm;
  MessageTail tail{};
  CCommunicationLayer::ComputeDigest(static_cast<DWORD>(body.size()), body.data(), &tail);
  g_nSequenceClient = savedClient, g_nSequenceComm = savedComm;
  const auto* tailBytes = reinterpret_cast<const std::uint8_t*>(&tail);
  frame.insert(frame.end(), tailBytes, tailBytes + MessageTail::Size());
  return frame;
}

// Input may be cut anywhere, so bytes collect in m_in until a whole frame is there. After a bad
// header m_bBroken stays set and later bytes are stored but no longer parsed.
void ClientFrameReader::Feed(const std::uint8_t* data, size_t n) {
  m_in.insert(m_in.end(), data, data + n);
  while (!m_bBroken && m_in.size() >= 32) {
    MessageHeader header;
    header.CopyFrom(m_in.data(), 32);
    if (!header.Check()) {
      m_errors.push_back("header digest mismatch");
      m_bBroken = true;
      return;
    }
    const DWORD length = LoadU32BE(m_in.data() + 4);
    // A length below 17 would make the unsigned subtraction for bodyLen wrap around; the upper
    // bound of 1 MiB keeps a senseless length from waiting for data without end.
    if (length < 17 || length > (1u << 20)) {
      m_errors.push_back("bad length " + std::to_string(length));
      m_bBroken = true;
      return;
    }
    // Nothing has been removed yet, so the next Feed starts again at this header. With length 20
    // the frame needs 52 bytes.
    if (m_in.size() < 32 + size_t(length)) return;
    ClientFrame frame;
    frame.type = LoadU16BE(m_in.data());
    frame.sequence = LoadU32BE(m_in.data() + 8);
    const size_t bodyLen = length - 17;
    frame.body.assign(m_in.begin() + 32, m_in.begin() + 32 + static_cast<std::ptrdiff_t>(bodyLen));
    const std::uint8_t* tail = m_in.data() + 32 + bodyLen;
    // The tail digest over the body, the frame's counter, the constant and the comm value.
    const DWORD savedClient = g_nSequenceClient, savedComm = g_nSequenceComm;
    // The digest is computed with the sequence the frame itself carries, so a wrong counter alone
    // is reported as a sequence error and not as a digest error too.
    g_nSequenceClient = frame.sequence;
    g_nSequenceComm = m_bSequenced ? m_nComm : GetProtocolValues().m_nSequenceCommStart;
    MessageTail expected{};
    CCommunicationLayer::ComputeDigest(static_cast<DWORD>(bodyLen), frame.body.data(), &expected);
    g_nSequenceClient = savedClient, g_nSequenceComm = savedComm;
    const std::string name = "type " + std::to_string(frame.type);
    if (std::memcmp(expected.m_Digest, tail, 16) != 0 || tail[16] != 0)
      m_errors.push_back(name + ": tail digest");
    const DWORD wanted = m_bSequenced ? m_nNextSequence : GetProtocolValues().m_nSequenceClientStart;
    if (frame.sequence != wanted) {
      m_errors.push_back(name + ": sequence " + std::to_string(frame.sequence) + ", expected " +
                         std::to_string(wanted));
    }
    // Counting goes on from the number received: if 8 was due and 10 came, there is one error and
    // 11 is due next.
    if (m_bSequenced) m_nNextSequence = frame.sequence + 1;
    m_in.erase(m_in.begin(), m_in.begin() + 32 + static_cast<std::ptrdiff_t>(length));
    m_nConsumed += 32 + length;
    m_frames.push_back(std::move(frame));
  }
}

FakeGameServer::FakeGameServer(sock::Loop& loop)
    : m_loop(loop), m_listener(loop, [this](int fd) { Adopt(fd); }) {}

FakeGameServer::~FakeGameServer() = default;

FakeGameServer::Session& FakeGameServer::Adopt(int fd) {
  auto s = std::make_unique<Session>();
  Session* raw = s.get();
  raw->id = m_nNextSession++;
  // The callback keeps a raw pointer, which stays good when m_sessions grows because each Session
  // has its own heap block.
  raw->stream = std::make_unique<LoopStream>(m_loop, fd, [this, raw](LoopStream&) { OnData(*raw); });
  m_sessions.push_back(std::move(s));
  return *raw;
}

void FakeGameServer::OnData(Session& s) {
  auto& in = s.stream->In();
  s.reader.Feed(in.data(), in.size());
  in.clear();
  while (s.handled < s.reader.Frames().size()) {
    // The frame is copied and counted as handled before Handle runs. If a handler causes more data
    // to be read, the frame list may move in memory, and this frame must not be handled twice.
    const ClientFrame frame = s.reader.Frames()[s.handled++];
    Handle(s, frame);
  }
}

void FakeGameServer::Send(Session& s, WORD type, const Bytes& body) {
  s.stream->Write(BuildServerFrame(type, body, m_nServerSequence++));
}

void FakeGameServer::Welcome(Session& s) {
  SequenceBody seq;
  seq.m_nSequence_Client = m_nSeqClient;
  seq.m_nSequence_Comm = m_nSeqComm;
  seq.m_nSequence_Server = m_nSeqServer;
  s.clientCounter = m_nSeqClient;
  // The client's next frame must carry the counter plus one: 5001 for the default 5000.
  s.reader.ExpectSequence(m_nSeqClient + 1, m_nSeqComm);
  Send(s, TYPE_SEQUENCE, seq);
  Bytes list;
  // The records are joined without a count, so the receiver can tell their number only from the
  // body length; with no users the body is empty.
  for (const UserInfoBody& u : m_users) {
    const Bytes one = BodyBytes(u);
    list.insert(list.end(), one.begin(), one.end());
  }
  Send(s, TYPE_USERLIST, list);
  JoinResultBody join;
  join.m_nResult = 1;
  join.m_nUserId = s.login.m_nUserId;
  Send(s, TYPE_JOINRESULT, join);
}

void FakeGameServer::Handle(Session& s, const ClientFrame& frame) {
  if (frame.type == TYPE_LOGIN && frame.body.size() >= 16) {
    LoginBody login;
    std::memcpy(&login, frame.body.data(), 16);
    login.Fields(SwapFields{});
    s.login = login;
    s.loggedIn = true;
    if (m_bWelcome) Welcome(s);
  }
  const bool chat = frame.type == TYPE_CHAT || frame.type == TYPE_CHATEARLY;
  const bool relayed = (frame.type >= 600 && frame.type < 700) || chat;
  if (m_bRelay && relayed && s.loggedIn) {
    for (auto& other : m_sessions) {
      // Closed sessions stay in the list, so the relay has to pass over them as well as over other
      // desks.
      if (!other->loggedIn || other->login.m_nDeskNo != s.login.m_nDeskNo || !other->stream->IsOpen())
        continue;
      // Moves and chat lines go to everybody at the desk, the sender included; the rest only to
      // the others. A line sent before the sequence message goes out as an ordinary chat line.
      if (other.get() == &s && frame.type != TYPE_MOVE && !chat) continue;
      Send(*other, chat ? TYPE_CHAT : frame.type, frame.body);
    }
  }
  // The handler runs last, so what it sends follows the welcome or the relayed copies. It is
  // called for clients that have not logged in too.
  auto it = m_handlers.find(frame.type);
  if (it != m_handlers.end()) it->second(s, frame);
}

FakeGameServer::Session* FakeGameServer::SessionOf(std::uint32_t userId) {
  // The search runs from the newest session back, so after a reconnect the latest login of that
  // user is found. The session may already be closed.
  for (auto it = m_sessions.rbegin(); it != m_sessions.rend(); ++it) {
    if ((*it)->loggedIn && (*it)->login.m_nUserId == userId) return it->get();
  }
  return nullptr;
}

std::vector<std::string> FakeGameServer::Errors() const {
  std::vector<std::string> all;
  for (const auto& s : m_sessions) {
    for (const std::string& e : s->reader.Errors())
      all.push_back("session " + std::to_string(s->id) + ": " + e);
  }
  return all;
}

int FakeGameServer::FramesOfType(WORD type) const {
  int n = 0;
  for (const auto& s : m_sessions) {
    // Frames with a tail or sequence error count as well, since the reader keeps them.
    for (const ClientFrame& f : s->reader.Frames()) n += f.type == type;
  }
  return n;
}

}  // namespace testsupport
