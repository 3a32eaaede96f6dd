// The socket control: one stream to the game server on the user-interface loop.
//
// Contract: Connect reports its outcome later as one connect event (1 connected, 0 failed), within a
// bounded time. Send queues the whole block and the loop flushes it; nothing is cut. After Receive(n)
// exactly the next n bytes of the stream arrive as one data event, and nothing more until the next
// Receive. Close ends the stream and drops whatever was queued or buffered; no event follows it.
// Proxy kinds: 1 HTTP CONNECT, 2 SOCKS4, 3 SOCKS5 with user name and password, 4 SOCKS5 (with user
// name and password when given). The password is kept in memory only and never written anywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sock/ProxyHandshake.h"
#include "platform/sock/SockLoop.h"
#include "platform/sock/Transport.h"

class IGameSockEvents {
 public:
  virtual ~IGameSockEvents() = default;
  virtual void OnSocketConnect(short result) = 0;                          // event 1
  virtual void OnSocketReceive(const std::uint8_t* data, long count) = 0;  // event 2
};

class IGameSock {
 public:
  virtual ~IGameSock() = default;
  virtual void Close() = 0;                                            // dispatch id 2
  virtual bool Connect(const char* host, long port) = 0;               // 3
  virtual short Send(const void* data, short count, short flags) = 0;  // 5
  virtual void SetProxy(short kind, const char* host, long port) = 0;  // 7
  virtual void SetProxyLogin(short kind, const char* host, long port, const char* user,
                             const char* password) = 0;  // 8
  virtual bool Receive(long count) = 0;                  // 9
};

class CGameSock : public IGameSock {
 public:
  CGameSock(sock::Loop& loop, std::shared_ptr<sock::Transport> transport, IGameSockEvents* events);
  ~CGameSock() override;
  CGameSock(const CGameSock&) = delete;
  CGameSock& operator=(const CGameSock&) = delete;

  void Close() override;
  bool Connect(const char* host, long port) override;
  short Send(const void* data, short count, short flags) override;
  void SetProxy(short kind, const char* host, long port) override;
  void SetProxyLogin(short kind, const char* host, long port, const char* user,
                     const char* password) override;
  bool Receive(long count) override;

  void SetEvents(IGameSockEvents* events) { m_pEvents = events; }
  // The bounded time of a connect, proxy handshake included.
  void SetConnectTimeout(unsigned ms) { m_nConnectTimeoutMs = ms; }
  bool IsConnected() const { return m_state == State::Connected; }
  // Bytes queued for sending but not yet written.
  size_t PendingSendBytes() const { return m_out.size() - m_nOutPos; }
  // Writes what is queued before the stream goes, waiting at most timeoutMs of real time for the
  // peer to take it; true when nothing is left. Whatever is still queued then is dropped by Close.
  bool FlushPending(unsigned timeoutMs);

 private:
  enum class State { Idle, Connecting, Handshake, Connected };
  void OnReady(short revents);
  void OnConnectDone();
  void ConnectFailed(const char* why);
  void Connected();
  void ReadAvailable();
  void FlushOutput();
  void Deliver();
  void UpdateWatch();
  void CloseStream();

  sock::Loop& m_loop;
  std::shared_ptr<sock::Transport> m_transport;
  IGameSockEvents* m_pEvents;
  unsigned m_nConnectTimeoutMs = 15000;

  short m_nProxyKind = sock::PROXY_NONE;
  std::string m_proxyHost;
  long m_nProxyPort = 0;
  std::string m_proxyUser;
  std::string m_proxyPassword;

  State m_state = State::Idle;
  int m_fd = -1;
  int m_nWatch = 0;
  int m_nTimer = 0;
  std::string m_host;
  long m_nPort = 0;
  std::unique_ptr<sock::ProxyHandshake> m_pHandshake;
  std::vector<std::uint8_t> m_out;
  size_t m_nOutPos = 0;
  std::vector<std::uint8_t> m_in;
  long m_nWanted = 0;
  bool m_bPeerClosed = false;
  // Advanced by every Close and Connect, so that deferred work of an earlier stream does nothing.
  std::uint64_t m_nStream = 0;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Most bytes read ahead of the receive requests before reading pauses.
constexpr size_t kMaxReadAhead = 1 << 20;
