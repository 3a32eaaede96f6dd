/*
 * Gives tests loopback sockets served by the same loop as the code under test. A listener passes
 * each accepted descriptor to a callback, which can wrap it in a stream; the stream gathers
 * received bytes in m_in and sends queued bytes from m_out when the loop reports the socket ready.
 * Update() turns the stream's state into the events watched, so it follows every change to that
 * state.
 */
#include "tests/support/LoopStream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

namespace {
void NonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }
}  // namespace

LoopStream::LoopStream(sock::Loop& loop, int fd, std::function<void(LoopStream&)> onData)
    : m_loop(loop), m_fd(fd), m_onData(std::move(onData)) {
  NonBlocking(m_fd);
  m_nWatch = m_loop.Watch(m_fd, POLLIN, [this](short revents) { OnReady(revents); });
}

LoopStream::~LoopStream() { Close(); }

// A second call, such as the destructor's, does nothing because handle and descriptor are reset.
// Bytes still queued in m_out are not sent.
void LoopStream::Close() {
  if (m_nWatch) m_loop.Unwatch(m_nWatch);
  if (m_fd >= 0) ::close(m_fd);
  m_nWatch = 0;
  m_fd = -1;
}

void LoopStream::SetReading(bool on) {
  m_bReading = on;
  Update();
}

void LoopStream::Update() {
  if (!m_nWatch) return;
  short events = 0;
  if (m_bReading && !m_bPeerClosed) events |= POLLIN;
  // Asked for only while bytes wait: an idle socket is nearly always writable and would keep
  // waking the loop.
  if (!m_out.empty()) events |= POLLOUT;
  m_loop.SetEvents(m_nWatch, events);
}

void LoopStream::Write(const void* data, size_t n) {
  if (m_fd < 0) return;
  const auto* p = static_cast<const std::uint8_t*>(data);
  m_out.insert(m_out.end(), p, p + n);
  Update();
}

void LoopStream::OnReady(short revents) {
  if (m_fd < 0) return;
  if (revents & POLLOUT) {
    // A partial send leaves the rest in m_out for the next POLLOUT. MSG_NOSIGNAL keeps a vanished
    // peer from ending the test with SIGPIPE.
    const ssize_t sent = ::send(m_fd, m_out.data(), m_out.size(), MSG_NOSIGNAL);
    if (sent > 0) m_out.erase(m_out.begin(), m_out.begin() + sent);
  }
  if ((revents & (POLLIN | POLLHUP | POLLERR)) && m_bReading) {
    std::uint8_t piece[65536];
    const ssize_t got = ::recv(m_fd, piece, sizeof piece, 0);
    if (got > 0) {
      m_in.insert(m_in.end(), piece, piece + got);
      Update();
      m_onData(*this);  // may close or destroy nothing but the stream's own state
      return;
    }
    // Zero is the peer's orderly end; EAGAIN and EINTR only mean nothing was read this time.
    if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
      m_bPeerClosed = true;
      Update();
      m_onData(*this);
      return;
    }
  }
  Update();
}

LoopListener::LoopListener(sock::Loop& loop, std::function<void(int)> onAccept)
    : m_loop(loop), m_onAccept(std::move(onAccept)) {
  m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
  setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_fd, 16) != 0) return;
  socklen_t len = sizeof addr;
  getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
  m_nPort = ntohs(addr.sin_port);
  NonBlocking(m_fd);
  m_nWatch = m_loop.Watch(m_fd, POLLIN, [this](short) {
    const int fd = ::accept(m_fd, nullptr, nullptr);
    if (fd >= 0) {
      const int on = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      m_onAccept(fd);
    }
  });
}

LoopListener::~LoopListener() {
  if (m_nWatch) m_loop.Unwatch(m_nWatch);
  if (m_fd >= 0) ::close(m_fd);
}

int ConnectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  // The kernel completes the connection from the listen backlog, so this returns even before the
  // listener's loop has run accept.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace testsupport
