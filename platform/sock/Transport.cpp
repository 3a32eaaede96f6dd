/*
 * Produces the stream descriptors the socket control talks through, either by resolving an address
 * and starting a TCP connect, or by making a Unix socket pair and handing one end to a callback.
 * The two paths share SetNonBlocking for the end they return. That descriptor belongs to the
 * caller, who has to close it.
 */
#include "platform/sock/Transport.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sock {

namespace {

void SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

int TcpTransport::Open(const std::string& host, int port) {
  if (host.empty() || port <= 0 || port > 65535) return -1;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const std::string service = std::to_string(port);
  // Numeric addresses resolve at once; a name is looked up (blocking) only when it is not one.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0) {
    hints.ai_flags = AI_NUMERICSERV;
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0) return -1;
  }
  int fd = -1;
  for (addrinfo* ai = list; ai; ai = ai->ai_next) {
    fd = ::socket(ai->ai_family, ai->ai_socktype, ai->ai_protocol);
    if (fd < 0) continue;
    SetNonBlocking(fd);
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // EINPROGRESS is the usual result of a non-blocking connect and ends the search, so the next
    // address is tried only when this one fails at once; a failure that arrives later does not
    // come back here.
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0 || errno == EINPROGRESS) break;
    ::close(fd);
    fd = -1;
  }
  freeaddrinfo(list);
  return fd;
}

int MemoryPipeTransport::Open(const std::string& host, int port) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return -1;
  // Only the near end is made non-blocking; the far end reaches the callback in blocking mode.
  SetNonBlocking(ends[0]);
  if (!m_server || !m_server(host, port, ends[1])) {
    ::close(ends[0]);
    ::close(ends[1]);
    return -1;
  }
  return ends[0];
}

}  // namespace sock
