// A fake game server for the link's tests. It listens on loopback TCP (or serves in-memory pipes),
// checks every client frame (header digest, length, tail digest, sequence number), answers a login
// with the sequence, the user list and the join result, and can be scripted: a test sends any
// message, replies to a type with a handler, drops a client, or lets the server relay the game
// messages between the clients at one desk so that two game windows play each other.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/LoopStream.h"
#include "wire/TableBodies.h"

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// A frame as the server sends it: 32-byte header (type, length = body size, sequence, digest), body.
Bytes BuildServerFrame(WORD type, const Bytes& body, DWORD sequence = 0);
Bytes BuildServerFrame(WORD type, const void* body, size_t n, DWORD sequence = 0);
// A frame as a client sends it (header length = body + 17, tail digest over the body, the sequence,
// DIGEST_TAIL_CONSTANT and the comm value), for tests that play a client by hand.
Bytes BuildClientFrame(WORD type, const Bytes& body, DWORD sequence, DWORD comm);
// Any body record in network order.
template <class Body>
Bytes BodyBytes(Body body) {
  MessageBuffer out;
  body.Write(out);
  return Bytes(out.GetData(), out.GetData() + Body::Size());
}

// One frame as a client sent it.
struct ClientFrame {
  WORD type = 0;
  DWORD sequence = 0;
  Bytes body;
};

// Checks the frames of one client's byte stream, as the server does.
class ClientFrameReader {
 public:
  // Takes bytes; every complete frame is checked and appended to Frames(). Errors are described in
  // Errors(); a frame with a bad header stops the reading (the stream is out of step).
  void Feed(const std::uint8_t* data, size_t n);
  // The counter the next frame must carry; after TYPE_SEQUENCE with client counter c it is c + 1.
  void ExpectSequence(DWORD next, DWORD comm) {
    m_nNextSequence = next;
    m_nComm = comm;
    m_bSequenced = true;
  }
  const std::vector<ClientFrame>& Frames() const { return m_frames; }
  const std::vector<std::string>& Errors() const { return m_errors; }
  size_t Consumed() const { return m_nConsumed; }

 private:
  Bytes m_in;
  std::vector<ClientFrame> m_frames;
  std::vector<std::string> m_errors;
  bool m_bSequenced = false;
  bool m_bBroken = false;
  DWORD m_nNextSequence = 0;
  DWORD m_nComm = 0;
  size_t m_nConsumed = 0;
};

class FakeGameServer {
 public:
  struct Session {
    int id = 0;
    std::unique_ptr<LoopStream> stream;
    ClientFrameReader reader;
    size_t handled = 0;  // frames already handled
    LoginBody login;
    bool loggedIn = false;
    DWORD clientCounter = 0;  // the counter the server gave with TYPE_SEQUENCE
  };
  using Handler = std::function<void(Session&, const ClientFrame&)>;

  explicit FakeGameServer(sock::Loop& loop);
  ~FakeGameServer();
  FakeGameServer(const FakeGameServer&) = delete;
  FakeGameServer& operator=(const FakeGameServer&) = delete;

  int Port() const { return m_listener.Port(); }
  // Serves one more client over an existing stream (the far end of an in-memory pipe).
  Session& Adopt(int fd);

  // The people at the table, sent as TYPE_USERLIST after each login (all of them, one frame).
  void AddUser(const UserInfoBody& user) { m_users.push_back(user); }
  // Answer logins with TYPE_SEQUENCE, TYPE_USERLIST and TYPE_JOINRESULT (on by default).
  void SetWelcome(bool on) { m_bWelcome = on; }
  // The counters of the next TYPE_SEQUENCE: client counter, comm value, server counter.
  void SetSequence(DWORD client, DWORD comm, DWORD server) {
    m_nSeqClient = client, m_nSeqComm = comm, m_nSeqServer = server;
  }
  // Relays the 6xx messages and chat lines of a client to the other clients of its desk, as the
  // server's own frames (moves and chat lines come back to their sender too, as a real server does).
  void SetRelay(bool on) { m_bRelay = on; }
  // Calls the handler for every frame of that type (after the default handling).
  void OnType(WORD type, Handler handler) { m_handlers[type] = std::move(handler); }

  void Send(Session& s, WORD type, const Bytes& body);
  template <class Body>
  void Send(Session& s, WORD type, const Body& body) {
    Send(s, type, BodyBytes(body));
  }
  void SendRaw(Session& s, const Bytes& bytes) { s.stream->Write(bytes); }
  void Drop(Session& s) { s.stream->Close(); }

  std::vector<std::unique_ptr<Session>>& Sessions() { return m_sessions; }
  Session* SessionOf(std::uint32_t userId);
  // Every frame error of every session so far.
  std::vector<std::string> Errors() const;
  int FramesOfType(WORD type) const;

 private:
  void OnData(Session& s);
  void Handle(Session& s, const ClientFrame& frame);
  void Welcome(Session& s);

  sock::Loop& m_loop;
  LoopListener m_listener;
  std::vector<std::unique_ptr<Session>> m_sessions;
  std::vector<UserInfoBody> m_users;
  std::map<WORD, Handler> m_handlers;
  bool m_bWelcome = true;
  bool m_bRelay = false;
  DWORD m_nSeqClient = 5000, m_nSeqComm = 0x1234ABCD, m_nSeqServer = 77;
  DWORD m_nServerSequence = 1;
  int m_nNextSession = 1;
};

}  // namespace testsupport
