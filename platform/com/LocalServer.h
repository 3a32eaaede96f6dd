// Out-of-process COM over Unix-domain sockets. A process that registers a class object for
// CLSCTX_LOCAL_SERVER listens on <runtime folder>/<CLSID>.sock; the runtime folder is private to
// the user (0700) and each peer's user id is checked as well. A client's CoCreateInstance connects
// to that socket, or starts the program named by HKCR\CLSID\<CLSID>\LocalServer32 with -Embedding
// and hands it one end of a connected pair (descriptor 3, named by TAVELO_COM_CLIENT), which the
// server serves once it registers its class; the client waits (bounded) for its answer. Calls
// travel as frames: IDispatch::Invoke with its VARIANTs (I2, I4, BOOL, UI1, BSTR, I2/I4 by reference
// and records as bytes), QueryInterface, Release, FindConnectionPoint, Advise/Unadvise (the sink is
// served back to the server) and InterfaceSupportsErrorInfo. Both sides answer calls while they wait for their own answer, so an
// event fired during a call reaches the caller's sink. A closed connection releases everything the
// peer held, as COM does for a client that has gone.
//
// A peer cannot hold this process: nothing waits on a socket without a deadline. Frames to a peer
// are queued and written as its socket takes them; a call waits at most the peer time-out for each
// whole frame of the peer (its answer, or a request it makes meanwhile); a peer that leaves a frame
// half sent, or what is queued for it unread, for longer than that is disconnected with a debug
// line. A peer holds at most a bounded number of objects, and connections at once are bounded too.
//
// The sockets are polled by the owner's loop through the fd watcher (the user-interface loop), or
// by Pump where there is no such loop.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/Unknown.h"

class ComConnection;

// Wraps a remote IDispatch in an object that implements `iid` (a dual interface) by calling
// Invoke; returns a new reference in *object.
using DispatchProxyFactory = HRESULT (*)(IDispatch* remote, void** object);

// The loop's part: run onReady whenever fd is readable, and also whenever it is writable while
// `writes` last said so.
struct ComFdWatcher {
  std::function<void(int fd, std::function<void()> onReady)> add;
  std::function<void(int fd)> remove;
  std::function<void(int fd, bool writes)> writes;
};

// While one lives on a thread, IDispatch::Invoke on an object of another process sends the call and
// returns S_OK at once, without waiting for it and without its result. Finish ends the batch, waits
// for the answers of the calls sent in it and returns the first failure among them (S_OK when none
// failed). The peer serves them in order. For a caller that makes many calls in a row and reads
// none of their results: they cost one round trip instead of one each. Other calls wait as always.
class ComCallBatch {
 public:
  ComCallBatch();
  ~ComCallBatch();  // finishes, when Finish was not called
  ComCallBatch(const ComCallBatch&) = delete;
  ComCallBatch& operator=(const ComCallBatch&) = delete;
  HRESULT Finish();

  // Used by the remote objects.
  static ComCallBatch* Current();
  void Add(std::shared_ptr<ComConnection> connection, std::uint32_t callId);

 private:
  ComCallBatch* m_outer;
  std::vector<std::pair<std::shared_ptr<ComConnection>, std::uint32_t>> m_sent;
};

class ComLocalServer {
 public:
  static ComLocalServer& Instance();

  HRESULT Listen(REFCLSID clsid);
  void StopListening(REFCLSID clsid);
  HRESULT CreateRemote(REFCLSID clsid, REFIID iid, void** object);
  // The same two sides on a socket that is already connected (fuzzing, tests): serves the peer's
  // calls on it, or creates the object through it. The socket is the connection's from then on.
  void ServeConnected(int fd);
  HRESULT CreateRemoteOn(int fd, REFCLSID clsid, REFIID iid, void** object);

  // The socket a class is served on.
  static std::string SocketPath(REFCLSID clsid);
  // How long a client waits for a started server's first answer.
  void SetStartTimeoutMs(int ms) { m_startTimeoutMs = ms; }
  // How long a peer may take over one frame (sending it whole, reading what is queued for it, or
  // answering a call) before it is disconnected.
  void SetPeerTimeoutMs(int ms) { m_peerTimeoutMs = ms; }
  int PeerTimeoutMs() const { return m_peerTimeoutMs; }
  static constexpr size_t kMaxConnections = 16;
  // Server processes this process started, in order.
  const std::vector<pid_t>& SpawnedServers() const { return m_spawned; }

  void RegisterDispatchProxy(REFIID iid, DispatchProxyFactory factory) { m_proxyFactories[iid] = factory; }
  DispatchProxyFactory FindDispatchProxy(REFIID iid) const;

  // Hands the sockets to a loop; the sockets already open are handed over at once.
  void SetFdWatcher(ComFdWatcher watcher);
  // Polls the sockets once for up to `timeoutMs` (-1: without limit) and handles what is ready;
  // returns the number of sockets handled.
  int Pump(int timeoutMs);
  // True while this process holds a connection to a server or a client.
  bool HasConnections() const { return !m_connections.empty(); }
  // Closes every connection and listener (the objects the peers held are released).
  void Shutdown();

  // Used by connections.
  void Watch(int fd, std::function<void()> onReady);
  void WatchWrites(int fd, bool writes);
  void Unwatch(int fd);
  void Forget(ComConnection* connection);

 private:
  ComLocalServer() = default;
  ~ComLocalServer();
  void Accept(int listenFd);
  void DropStalled();
  // Keeps a connected socket as a connection and watches it.
  std::shared_ptr<ComConnection> Adopt(int fd);
  // The connection to the class's server; with `start`, a server that does not run is started
  // (and *started set).
  std::shared_ptr<ComConnection> ConnectTo(REFCLSID clsid, bool start, bool* started = nullptr);
  // Serves the connection the client that started this program handed it, once.
  void AdoptStartingClient();

  struct Listener {
    int fd = -1;
    std::string path;
  };
  std::map<CLSID, Listener> m_listeners;
  std::vector<std::shared_ptr<ComConnection>> m_connections;
  std::map<CLSID, std::weak_ptr<ComConnection>> m_clients;
  std::map<IID, DispatchProxyFactory> m_proxyFactories;
  std::map<int, std::function<void()>> m_watched;
  std::set<int> m_writing;
  ComFdWatcher m_watcher;
  std::vector<pid_t> m_spawned;
  int m_startTimeoutMs = 20000;
  int m_peerTimeoutMs = 10000;
};
