/*
 * Carries one socket stream, directly or through a proxy, driven by callbacks from an event loop.
 * Connect opens a descriptor and watches it; OnReady then moves the state from Connecting, through
 * Handshake when a proxy is set, to Connected. Outgoing bytes wait in m_out until the descriptor
 * is writable, and incoming bytes gather in m_in until a Receive request can be met in full.
 * Teardown goes through CloseStream, which advances m_nStream, so code that has just raised an
 * event compares that number before it goes on with the stream.
 */
#include "platform/sock/GameSock.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/Clock.h"
#include "platform/base/Debug.h"

CGameSock::CGameSock(sock::Loop& loop, std::shared_ptr<sock::Transport> transport, IGameSockEvents* events)
    : m_loop(loop), m_transport(std::move(transport)), m_pEvents(events) {}

CGameSock::~CGameSock() {
  *m_alive = false;
  // The watch and timer callbacks hold a bare this, so both must be removed before the object
  // goes. Deferred calls cannot be withdrawn and test m_alive instead.
  CloseStream();
}

void CGameSock::CloseStream() {
  if (m_nTimer) m_loop.StopTimer(m_nTimer);
  if (m_nWatch) m_loop.Unwatch(m_nWatch);
  if (m_fd >= 0) ::close(m_fd);
  m_nTimer = m_nWatch = 0;
  m_fd = -1;
  m_state = State::Idle;
  m_pHandshake.reset();
  m_out.clear();
  m_nOutPos = 0;
  m_in.clear();
  m_nWanted = 0;
  m_bPeerClosed = false;
  ++m_nStream;
}

void CGameSock::Close() { CloseStream(); }

void CGameSock::SetProxy(short kind, const char* host, long port) { SetProxyLogin(kind, host, port, "", ""); }

// Set this before Connect and leave it alone until the connect event: Connect picks the address
// from these fields, and OnConnectDone reads the kind and login again.
void CGameSock::SetProxyLogin(short kind, const char* host, long port, const char* user,
                              const char* password) {
  m_nProxyKind = kind;
  m_proxyHost = host ? host : "";
  m_nProxyPort = port;
  m_proxyUser = user ? user : "";
  m_proxyPassword = password ? password : "";
}

bool CGameSock::Connect(const char* host, long port) {
  CloseStream();
  m_host = host ? host : "";
  m_nPort = port;
  const bool proxied = m_nProxyKind != sock::PROXY_NONE;
  m_fd =
      m_transport->Open(proxied ? m_proxyHost : m_host, static_cast<int>(proxied ? m_nProxyPort : m_nPort));
  // Taken after CloseStream, so it names the new stream. If that is 5 and another Connect makes it
  // 6, the deferred failure of 5 does nothing. The alive test must come first there, because
  // reading m_nStream needs a living object.
  const std::uint64_t stream = m_nStream;
  std::weak_ptr<bool> alive = m_alive;
  if (m_fd < 0) {
    // The outcome is an event, never a return from inside the call.
    m_loop.Defer([this, alive, stream] {
      if (!alive.expired() && stream == m_nStream) ConnectFailed("address cannot be reached");
    });
    return false;
  }
  m_state = State::Connecting;
  m_nWatch = m_loop.Watch(m_fd, POLLOUT, [this](short revents) { OnReady(revents); });
  m_nTimer = m_loop.StartTimer(m_nConnectTimeoutMs, [this, stream] {
    m_nTimer = 0;
    if (stream == m_nStream) ConnectFailed("connect timed out");
  });
  return true;
}

void CGameSock::ConnectFailed(const char* why) {
  // The text may belong to m_pHandshake, so it is printed before CloseStream destroys the
  // handshake.
  DebugPrintf("GameSock: connect failed: %s\n", why);
  CloseStream();
  if (m_pEvents) m_pEvents->OnSocketConnect(0);
}

void CGameSock::Connected() {
  if (m_nTimer) m_loop.StopTimer(m_nTimer);
  m_nTimer = 0;
  m_state = State::Connected;
  UpdateWatch();
  const std::uint64_t stream = m_nStream;
  if (m_pEvents) m_pEvents->OnSocketConnect(1);
  // Stream bytes that came with the proxy's answer may already satisfy a request.
  if (stream == m_nStream) Deliver();
}

void CGameSock::OnConnectDone() {
  int error = 0;
  socklen_t len = sizeof error;
  // A finished connect attempt leaves its result in SO_ERROR: 0 for success, otherwise an errno
  // value.
  if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
  if (error) {
    ConnectFailed(std::strerror(error));
    return;
  }
  if (m_nProxyKind == sock::PROXY_NONE) {
    Connected();
    return;
  }
  m_pHandshake = std::make_unique<sock::ProxyHandshake>(m_nProxyKind, m_host, static_cast<int>(m_nPort),
                                                        m_proxyUser, m_proxyPassword);
  if (m_pHandshake->GetStatus() == sock::ProxyHandshake::Status::Failed) {
    ConnectFailed(m_pHandshake->Error().c_str());
    return;
  }
  m_state = State::Handshake;
  const auto out = m_pHandshake->TakeOutput();
  m_out.insert(m_out.end(), out.begin(), out.end());
  UpdateWatch();
}

void CGameSock::UpdateWatch() {
  if (!m_nWatch) return;
  short events = 0;
  if (m_state == State::Connecting || PendingSendBytes()) events |= POLLOUT;
  // The wanted count is added to the limit so that a request larger than the limit can still fill.
  // With 1000 bytes wanted, reading pauses at 1048576 + 1000 = 1049576 buffered bytes.
  const bool wantMore = m_state == State::Handshake || m_in.size() < kMaxReadAhead + size_t(m_nWanted);
  if (m_state != State::Connecting && !m_bPeerClosed && wantMore) events |= POLLIN;
  // The mask becomes 0 once the peer has closed and nothing is queued. PollLoop skips such
  // watches; otherwise poll would report the hangup on every round.
  m_loop.SetEvents(m_nWatch, events);
}

void CGameSock::OnReady(short revents) {
  const std::uint64_t stream = m_nStream;
  if (m_state == State::Connecting) {
    if (revents & (POLLOUT | POLLERR | POLLHUP)) OnConnectDone();
    return;
  }
  if (revents & (POLLIN | POLLHUP | POLLERR)) ReadAvailable();
  if (stream != m_nStream) return;  // closed or reconnected from inside an event
  if (revents & POLLOUT) FlushOutput();
  if (stream == m_nStream) UpdateWatch();
}

void CGameSock::ReadAvailable() {
  std::uint8_t piece[65536];
  const ssize_t got = ::recv(m_fd, piece, sizeof piece, 0);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (got <= 0) {
    if (m_state == State::Handshake) {
      ConnectFailed("proxy closed the connection");
      return;
    }
    // The peer is gone; what is buffered can still be asked for. The owner's watchdogs notice.
    DebugPrintf("GameSock: connection closed by the peer\n");
    // The state stays Connected, so Receive still serves buffered bytes while Send returns 0.
    m_bPeerClosed = true;
    return;
  }
  if (m_state == State::Handshake) {
    const auto status = m_pHandshake->Feed(piece, static_cast<size_t>(got));
    const auto out = m_pHandshake->TakeOutput();
    m_out.insert(m_out.end(), out.begin(), out.end());
    if (status == sock::ProxyHandshake::Status::Failed) {
      ConnectFailed(m_pHandshake->Error().c_str());
    } else if (status == sock::ProxyHandshake::Status::Done) {
      m_in = m_pHandshake->TakeRest();
      m_pHandshake.reset();
      Connected();
    }
    return;
  }
  m_in.insert(m_in.end(), piece, piece + got);
  Deliver();
}

void CGameSock::FlushOutput() {
  while (PendingSendBytes()) {
    // The kernel may take only part: of 1000 queued bytes it may accept 400, and the next pass
    // starts at offset 400. MSG_NOSIGNAL turns a write to a closed peer into an error instead of a
    // SIGPIPE.
    const ssize_t sent = ::send(m_fd, m_out.data() + m_nOutPos, PendingSendBytes(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
      DebugPrintf("GameSock: send failed: %s\n", std::strerror(errno));
      m_out.clear();
      m_nOutPos = 0;
      m_bPeerClosed = true;
      return;
    }
    m_nOutPos += static_cast<size_t>(sent);
  }
  m_out.clear();
  m_nOutPos = 0;
}

bool CGameSock::FlushPending(unsigned timeoutMs) {
  if (m_state != State::Connected || m_fd < 0) return PendingSendBytes() == 0;
  // Real time: the peer's network, not the program's clock, decides how long this takes.
  const SteadyClock real;
  const std::uint64_t deadline = real.NowMs() + timeoutMs;
  while (PendingSendBytes() && !m_bPeerClosed) {
    FlushOutput();
    if (!PendingSendBytes() || m_bPeerClosed) break;
    const std::uint64_t now = real.NowMs();
    // Checked before the subtraction below, which would wrap once the deadline has passed. A
    // timeout of 0 still gets one write attempt.
    if (now >= deadline) break;
    pollfd p{m_fd, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(deadline - now)) < 0 && errno != EINTR) break;
  }
  UpdateWatch();
  return PendingSendBytes() == 0;
}

short CGameSock::Send(const void* data, short count, short) {
  if (!data || count <= 0) return 0;
  if (m_state != State::Connected || m_bPeerClosed) return 0;  // no stream: dropped
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  m_out.insert(m_out.end(), bytes, bytes + count);
  UpdateWatch();
  return count;
}

bool CGameSock::Receive(long count) {
  if (count <= 0 || m_state != State::Connected) return false;
  m_nWanted = count;
  UpdateWatch();
  if (m_in.size() >= static_cast<size_t>(count)) {
    const std::uint64_t stream = m_nStream;
    std::weak_ptr<bool> alive = m_alive;
    // Delivery is deferred even when the bytes are here, so a handler that calls Receive again
    // does not nest one event inside another.
    m_loop.Defer([this, alive, stream] {
      if (!alive.expired() && stream == m_nStream) Deliver();
    });
  }
  return true;
}

void CGameSock::Deliver() {
  if (m_nWanted <= 0 || m_in.size() < static_cast<size_t>(m_nWanted)) return;
  const long n = m_nWanted;
  // The handler gets a copy because it may close the stream and clear m_in. With 10 bytes buffered
  // and 4 wanted, 6 stay for the next request. m_nWanted is cleared before the event so that a
  // Receive made by the handler is kept.
  std::vector<std::uint8_t> chunk(m_in.begin(), m_in.begin() + n);
  m_in.erase(m_in.begin(), m_in.begin() + n);
  m_nWanted = 0;
  UpdateWatch();
  if (m_pEvents) m_pEvents->OnSocketReceive(chunk.data(), n);
}
