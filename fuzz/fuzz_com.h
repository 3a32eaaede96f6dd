// Shared parts of the COM targets: the local server on one end of a socket pair, the fuzzer's
// bytes written into the other end whole, then that end closed.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "platform/com/LocalServer.h"

// Writes the input into a new socket pair and closes the writing end; returns the reading end, or
// -1. The input fits the socket's buffer (the fuzz runs cap its length well below it).
inline int FuzzSocket(const std::uint8_t* data, size_t size) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return -1;
  int room = 1 << 20;
  ::setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  size_t at = 0;
  while (at < size) {
    const ssize_t n = ::send(pair[0], data + at, size - at, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
  ::shutdown(pair[0], SHUT_WR);  // the peer reads to the end and then sees it close
  return pair[1] >= 0 ? (::close(pair[0]), pair[1]) : -1;
}

inline void PumpUntilQuiet(ComLocalServer& server) {
  for (int i = 0; i < 4096 && server.HasConnections(); ++i) server.Pump(0);
  server.Shutdown();
}
