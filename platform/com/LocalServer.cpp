#include "platform/com/LocalServer.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/base/Clock.h"
#include "platform/base/Debug.h"
#include "platform/base/HostPath.h"
#include "platform/com/ComApi.h"
#include "platform/sys/Registry.h"
#include "platform/sys/RuntimeFolder.h"

extern char** environ;

namespace {

// Frames: u32 length of what follows, then u8 kind, u32 call id, and the kind's fields.
enum Kind : std::uint8_t {
  kCreate = 1,
  kQueryInterface,
  kRelease,
  kInvoke,
  kFindConnectionPoint,
  kAdvise,
  kUnadvise,
  kSupportsErrorInfo,
  kReply,
};
// What an exported interface pointer is, and so which calls it answers.
enum class ObjKind : std::uint8_t { Unknown = 0, Dispatch, Container, Point, ErrorInfo };

constexpr std::uint32_t kMaxFrame = 1u << 20;
constexpr std::uint32_t kMaxArgs = 64;
constexpr std::uint32_t kNull = 0xFFFFFFFFu;
// What one peer may hold: frames queued for it while it does not read, objects exported to it.
constexpr size_t kMaxQueued = 4 * size_t{kMaxFrame};
constexpr size_t kMaxExports = 256;
// Bytes read from one socket before the frames they hold are handled.
constexpr size_t kReadChunk = 64 * 1024;

class Writer {
 public:
  template <class T>
  void Put(T v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    m_bytes.insert(m_bytes.end(), p, p + sizeof(T));
  }
  void PutBytes(const void* data, size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + n);
  }
  void PutGuid(REFGUID g) { PutBytes(&g, sizeof(g)); }
  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

 private:
  std::vector<std::uint8_t> m_bytes;
};

// A checked reader: a failed read leaves the cursor and reports false.
class Reader {
 public:
  Reader(const std::uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  template <class T>
  bool Get(T& v) {
    if (m_size - m_pos < sizeof(T)) return false;
    std::memcpy(&v, m_data + m_pos, sizeof(T));
    m_pos += sizeof(T);
    return true;
  }
  bool GetBytes(void* out, size_t n) {
    if (m_size - m_pos < n) return false;
    if (n == 0) return true;  // an empty text or record has no storage to copy into
    std::memcpy(out, m_data + m_pos, n);
    m_pos += n;
    return true;
  }
  bool GetGuid(GUID& g) { return GetBytes(&g, sizeof(g)); }
  size_t remaining() const { return m_size - m_pos; }

 private:
  const std::uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

// Encodes one argument; false for a type that cannot travel.
bool PutVariant(Writer& w, const VARIANT& v) {
  w.Put<std::uint16_t>(v.vt);
  switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
      return true;
    case VT_I2:
      w.Put<std::int16_t>(v.iVal);
      return true;
    case VT_BOOL:
      w.Put<std::int16_t>(v.boolVal);
      return true;
    case VT_UI2:
      w.Put<std::uint16_t>(v.uiVal);
      return true;
    case VT_I4:
    case VT_ERROR:
      w.Put<std::int32_t>(v.lVal);
      return true;
    case VT_UI4:
      w.Put<std::uint32_t>(v.ulVal);
      return true;
    case VT_UI1:
      w.Put<std::uint8_t>(v.bVal);
      return true;
    case VT_BSTR:
      if (!v.bstrVal) {
        w.Put<std::uint32_t>(kNull);
      } else {
        const UINT n = SysStringLen(v.bstrVal);
        w.Put<std::uint32_t>(n);
        w.PutBytes(v.bstrVal, n * sizeof(OLECHAR));
      }
      return true;
    case VT_I2 | VT_BYREF:
      w.Put<std::uint8_t>(v.piVal != nullptr);
      if (v.piVal) w.Put<std::int16_t>(*v.piVal);
      return true;
    case VT_I4 | VT_BYREF:
      w.Put<std::uint8_t>(v.plVal != nullptr);
      if (v.plVal) w.Put<std::int32_t>(*v.plVal);
      return true;
    case VT_RECORD | VT_BYREF:
      if (!v.pvRecord) {
        w.Put<std::uint32_t>(kNull);
      } else {
        if (v.cbRecord > kMaxFrame / 2) return false;
        w.Put<std::uint32_t>(v.cbRecord);
        w.PutBytes(v.pvRecord, v.cbRecord);
      }
      return true;
    default:
      return false;
  }
}

// Decodes one argument. Referenced values (records, I2/I4 by reference) are kept in `store`,
// which must outlive the variant.
bool GetVariant(Reader& r, VARIANT& v, std::vector<std::vector<std::uint8_t>>& store) {
  VariantInit(&v);
  std::uint16_t vt;
  if (!r.Get(vt)) return false;
  auto keep = [&store](size_t n) -> std::uint8_t* {
    store.emplace_back(n ? n : 1);
    return store.back().data();
  };
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
      v.vt = vt;
      return true;
    case VT_I2:
    case VT_BOOL:
    case VT_UI2: {
      std::int16_t x;
      if (!r.Get(x)) return false;
      v.vt = vt;
      v.iVal = x;
      return true;
    }
    case VT_I4:
    case VT_ERROR:
    case VT_UI4: {
      std::int32_t x;
      if (!r.Get(x)) return false;
      v.vt = vt;
      v.lVal = x;
      return true;
    }
    case VT_UI1: {
      std::uint8_t x;
      if (!r.Get(x)) return false;
      v.vt = vt;
      v.bVal = x;
      return true;
    }
    case VT_BSTR: {
      std::uint32_t n;
      if (!r.Get(n)) return false;
      v.vt = VT_BSTR;
      if (n == kNull) return true;
      if (n > r.remaining() / sizeof(OLECHAR)) return false;
      std::vector<OLECHAR> chars(n);
      r.GetBytes(chars.data(), n * sizeof(OLECHAR));
      v.bstrVal = SysAllocStringLen(chars.data(), n);
      return true;
    }
    case VT_I2 | VT_BYREF:
    case VT_I4 | VT_BYREF: {
      std::uint8_t present;
      if (!r.Get(present)) return false;
      v.vt = vt;
      if (!present) return true;
      const size_t n = vt == (VT_I2 | VT_BYREF) ? 2 : 4;
      std::uint8_t* p = keep(n);
      if (!r.GetBytes(p, n)) return false;
      v.byref = p;
      return true;
    }
    case VT_RECORD | VT_BYREF: {
      std::uint32_t n;
      if (!r.Get(n)) return false;
      v.vt = vt;
      if (n == kNull) return true;
      if (n > r.remaining()) return false;
      std::uint8_t* p = keep(n);
      r.GetBytes(p, n);
      v.pvRecord = p;
      v.cbRecord = n;
      return true;
    }
    default:
      return false;
  }
}

// Real time: the peer is another process and does not follow a test's virtual clock.
std::uint64_t NowMs() {
  static const SteadyClock clock;
  return clock.NowMs();
}

ObjKind KindFor(REFIID iid) {
  if (iid == IID_IUnknown) return ObjKind::Unknown;
  if (iid == IID_IConnectionPointContainer) return ObjKind::Container;
  if (iid == IID_IConnectionPoint) return ObjKind::Point;
  if (iid == IID_ISupportErrorInfo) return ObjKind::ErrorInfo;
  return ObjKind::Dispatch;  // IDispatch and the dual interfaces derived from it
}

const IID& IidFor(ObjKind kind) {
  switch (kind) {
    case ObjKind::Unknown:
      return IID_IUnknown;
    case ObjKind::Container:
      return IID_IConnectionPointContainer;
    case ObjKind::Point:
      return IID_IConnectionPoint;
    case ObjKind::ErrorInfo:
      return IID_ISupportErrorInfo;
    case ObjKind::Dispatch:
      break;
  }
  return IID_IDispatch;
}

}  // namespace

// One socket between two processes, either side of which may call the other. The socket never
// blocks: frames to the peer are queued and flushed as it becomes writable, frames from it are
// gathered until whole. A peer that keeps a frame half sent, leaves what is queued for it unread or
// leaves a call unanswered for longer than the peer time-out is disconnected.
class ComConnection : public std::enable_shared_from_this<ComConnection> {
 public:
  explicit ComConnection(int fd) : m_fd(fd) {}
  ~ComConnection() { Close(); }

  int fd() const { return m_fd; }
  bool alive() const { return m_fd >= 0; }

  // Sends a request and waits for its answer, serving the peer's requests meanwhile.
  // Each whole frame of the peer must come within `limitMs` (-1: the peer time-out).
  HRESULT Call(Kind kind, const Writer& body, std::vector<std::uint8_t>& reply, int limitMs = -1);
  // The two halves of Call: Send returns the call's id (0 when the connection is gone), Wait takes
  // its answer (the call's result) when it comes.
  std::uint32_t Send(Kind kind, const Writer& body);
  HRESULT Wait(std::uint32_t callId, std::vector<std::uint8_t>& reply, int limitMs = -1);
  void SendRelease(std::uint32_t id);
  // The socket is readable or writable: flushes, then handles every whole frame that came.
  void OnReady();
  // Disconnects a peer that has stalled past the time-out; true when it did.
  bool DropIfStalled();
  void Close();

  // Serves `itf` (a reference the caller gives up) to the peer; returns its id, or 0 (with the
  // reference released) when the peer holds as many objects as it may.
  std::uint32_t Export(IUnknown* itf, ObjKind kind);
  // Makes a proxy for the peer's object `id` of `kind` and returns it as `iid` (new reference).
  HRESULT Import(std::uint32_t id, ObjKind kind, REFIID iid, void** object);

 private:
  // Reads what the socket has (up to a chunk); false at the end of the stream or on an error.
  bool Receive();
  // Takes the first whole frame out of what was read; false when none is whole yet.
  bool TakeFrame(std::vector<std::uint8_t>& frame);
  // Writes what is queued as far as the socket takes it; false on an error.
  bool Flush();
  // Handles one frame: an answer is kept for its caller, a request is served.
  void Dispatch(const std::vector<std::uint8_t>& frame);
  void Drop(const char* why);
  // Queues one frame and starts writing it; a failed write closes the connection.
  bool SendFrame(Kind kind, std::uint32_t callId, const Writer& body);
  void Serve(Kind kind, std::uint32_t callId, Reader& r);
  void Reply(std::uint32_t callId, HRESULT hr, std::uint32_t value, const VARIANT* result = nullptr);
  // Exports the interface `iid` of `object`, answering with its id and kind.
  HRESULT ExportAs(IUnknown* object, REFIID iid, std::uint32_t& id, ObjKind& kind);

  struct Exported {
    IUnknown* itf;
    ObjKind kind;
  };
  int m_fd;
  std::uint32_t m_nextCall = 1;
  std::uint32_t m_nextExport = 1;
  std::map<std::uint32_t, Exported> m_exports;
  std::vector<std::uint8_t> m_in;   // read, not yet handled
  std::uint64_t m_inSince = 0;      // when the frame being gathered began (0: none)
  bool m_ended = false;             // the peer closed its side; what was read is still handled
  std::vector<std::uint8_t> m_out;  // queued, not yet written
  std::uint64_t m_outSince = 0;     // since when the queue has not moved (0: empty)
  std::set<std::uint32_t> m_waiting;                              // calls waiting for an answer
  std::map<std::uint32_t, std::vector<std::uint8_t>> m_answers;  // their answers, once come
};

namespace {

// A proxy for one interface of an object in the other process.
class RemoteObject final : public IDispatch,
                           public IConnectionPointContainer,
                           public IConnectionPoint,
                           public ISupportErrorInfo {
 public:
  RemoteObject(std::shared_ptr<ComConnection> c, std::uint32_t id, ObjKind kind)
      : m_conn(std::move(c)), m_id(id), m_kind(kind) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IidFor(m_kind)) {
      *object = Self(m_kind);
      AddRef();
      return S_OK;
    }
    if (!m_conn->alive()) return RPC_E_DISCONNECTED;
    Writer w;
    w.Put(m_id);
    w.PutGuid(iid);
    std::vector<std::uint8_t> reply;
    HRESULT hr = m_conn->Call(kQueryInterface, w, reply);
    if (FAILED(hr)) return hr;
    return ImportReply(m_conn, reply, iid, object);
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG n = --m_refs;
    if (n == 0) {
      m_conn->SendRelease(m_id);
      delete this;
    }
    return n;
  }

  // IDispatch
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    if (m_kind != ObjKind::Dispatch) return E_NOTIMPL;
    Writer w;
    w.Put(m_id);
    w.Put<std::int32_t>(id);
    w.Put<std::uint16_t>(flags);
    w.Put<std::uint32_t>(lcid);
    const UINT n = params ? params->cArgs : 0;
    if (n > kMaxArgs || (params && params->cNamedArgs)) return E_INVALIDARG;
    w.Put<std::uint32_t>(n);
    for (UINT i = 0; i < n; ++i)
      if (!PutVariant(w, params->rgvarg[i])) return DISP_E_TYPEMISMATCH;
    if (ComCallBatch* batch = ComCallBatch::Current()) {
      const std::uint32_t callId = m_conn->Send(kInvoke, w);
      if (!callId) return RPC_E_DISCONNECTED;
      batch->Add(m_conn, callId);
      return S_OK;
    }
    std::vector<std::uint8_t> reply;
    HRESULT hr = m_conn->Call(kInvoke, w, reply);
    if (FAILED(hr) && reply.empty()) return hr;
    Reader r(reply.data(), reply.size());
    std::int32_t callHr;
    std::uint32_t unused;
    if (!r.Get(callHr) || !r.Get(unused)) return RPC_E_DISCONNECTED;
    if (result) {
      std::vector<std::vector<std::uint8_t>> store;
      VARIANT v;
      if (r.remaining() && GetVariant(r, v, store) && !(v.vt & VT_BYREF)) *result = v;
    }
    return callHr;
  }

  // IConnectionPointContainer
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    if (!point) return E_POINTER;
    *point = nullptr;
    Writer w;
    w.Put(m_id);
    w.PutGuid(iid);
    std::vector<std::uint8_t> reply;
    HRESULT hr = m_conn->Call(kFindConnectionPoint, w, reply);
    if (FAILED(hr)) return hr;
    return ImportReply(m_conn, reply, IID_IConnectionPoint, reinterpret_cast<void**>(point));
  }

  // IConnectionPoint
  HRESULT GetConnectionInterface(IID*) override { return E_NOTIMPL; }
  HRESULT GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
    if (!sink || !cookie) return E_POINTER;
    IDispatch* disp = nullptr;
    if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp))))
      return CONNECT_E_CANNOTCONNECT;
    const std::uint32_t sinkId = m_conn->Export(disp, ObjKind::Dispatch);
    if (!sinkId) return E_OUTOFMEMORY;
    Writer w;
    w.Put(m_id);
    w.Put(sinkId);
    std::vector<std::uint8_t> reply;
    HRESULT hr = m_conn->Call(kAdvise, w, reply);
    if (FAILED(hr) && reply.empty()) return hr;
    Reader r(reply.data(), reply.size());
    std::int32_t callHr;
    std::uint32_t value;
    if (!r.Get(callHr) || !r.Get(value)) return RPC_E_DISCONNECTED;
    if (SUCCEEDED(callHr)) *cookie = value;
    return callHr;
  }
  HRESULT Unadvise(DWORD cookie) override {
    Writer w;
    w.Put(m_id);
    w.Put<std::uint32_t>(cookie);
    std::vector<std::uint8_t> reply;
    return m_conn->Call(kUnadvise, w, reply);
  }

  // ISupportErrorInfo
  HRESULT InterfaceSupportsErrorInfo(REFIID iid) override {
    Writer w;
    w.Put(m_id);
    w.PutGuid(iid);
    std::vector<std::uint8_t> reply;
    return m_conn->Call(kSupportsErrorInfo, w, reply);
  }

  void* Self(ObjKind kind) {
    switch (kind) {
      case ObjKind::Container:
        return static_cast<IConnectionPointContainer*>(this);
      case ObjKind::Point:
        return static_cast<IConnectionPoint*>(this);
      case ObjKind::ErrorInfo:
        return static_cast<ISupportErrorInfo*>(this);
      default:
        return static_cast<IDispatch*>(this);
    }
  }

  // A reply of QueryInterface/FindConnectionPoint/CreateInstance: hr, id, kind.
  static HRESULT ImportReply(const std::shared_ptr<ComConnection>& conn,
                             const std::vector<std::uint8_t>& reply, REFIID iid, void** object) {
    Reader r(reply.data(), reply.size());
    std::int32_t hr;
    std::uint32_t id = 0;
    std::uint8_t kind;
    if (!r.Get(hr) || !r.Get(id) || !r.Get(kind)) return RPC_E_DISCONNECTED;
    if (FAILED(hr)) return hr;
    return conn->Import(id, static_cast<ObjKind>(kind), iid, object);
  }

 private:
  ~RemoteObject() = default;
  std::shared_ptr<ComConnection> m_conn;
  std::uint32_t m_id;
  ObjKind m_kind;
  ULONG m_refs = 0;
};

}  // namespace

// ---- ComCallBatch ----

namespace {
thread_local ComCallBatch* t_batch = nullptr;
}

ComCallBatch::ComCallBatch() : m_outer(t_batch) { t_batch = this; }

ComCallBatch::~ComCallBatch() {
  if (t_batch == this) Finish();
}

ComCallBatch* ComCallBatch::Current() { return t_batch; }

void ComCallBatch::Add(std::shared_ptr<ComConnection> connection, std::uint32_t callId) {
  m_sent.emplace_back(std::move(connection), callId);
}

HRESULT ComCallBatch::Finish() {
  // The batch ends first: a request the peer makes meanwhile may make calls of its own, which wait.
  if (t_batch == this) t_batch = m_outer;
  std::vector<std::pair<std::shared_ptr<ComConnection>, std::uint32_t>> sent;
  sent.swap(m_sent);
  HRESULT first = S_OK;
  std::vector<std::uint8_t> reply;
  for (auto& [connection, callId] : sent) {
    const HRESULT hr = connection->Wait(callId, reply);
    if (FAILED(hr) && SUCCEEDED(first)) first = hr;
  }
  return first;
}

// ---- ComConnection ----

void ComConnection::Close() {
  if (m_fd < 0) return;
  const int fd = m_fd;
  m_fd = -1;
  ComLocalServer::Instance().Unwatch(fd);
  ::close(fd);
  m_in.clear();
  m_out.clear();
  m_inSince = m_outSince = 0;
  // The peer is gone: release what it held. Releasing may run object code, so take the table first.
  std::map<std::uint32_t, Exported> exports;
  exports.swap(m_exports);
  for (auto& [id, e] : exports) e.itf->Release();
}

std::uint32_t ComConnection::Export(IUnknown* itf, ObjKind kind) {
  if (m_exports.size() >= kMaxExports) {
    DebugPrintf("COM: the peer holds %zu objects; no more are served to it\n", m_exports.size());
    itf->Release();
    return 0;
  }
  if (m_nextExport == 0) m_nextExport = 1;  // 0 names no object
  const std::uint32_t id = m_nextExport++;
  m_exports[id] = Exported{itf, kind};
  return id;
}

HRESULT ComConnection::Import(std::uint32_t id, ObjKind kind, REFIID iid, void** object) {
  auto* proxy = new RemoteObject(shared_from_this(), id, kind);
  proxy->AddRef();
  HRESULT hr = S_OK;
  if (iid == IID_IUnknown || iid == IidFor(kind)) {
    *object = proxy->Self(kind);
    return S_OK;
  }
  if (kind == ObjKind::Dispatch) {
    if (DispatchProxyFactory f = ComLocalServer::Instance().FindDispatchProxy(iid)) {
      hr = f(static_cast<IDispatch*>(proxy), object);
      proxy->Release();
      return hr;
    }
  }
  proxy->Release();
  return E_NOINTERFACE;
}

HRESULT ComConnection::ExportAs(IUnknown* object, REFIID iid, std::uint32_t& id, ObjKind& kind) {
  kind = KindFor(iid);
  if (iid == IID_IClassFactory) return E_NOINTERFACE;
  void* itf = nullptr;
  HRESULT hr = object->QueryInterface(iid, &itf);
  if (FAILED(hr)) return hr;
  if (kind == ObjKind::Dispatch && iid != IID_IDispatch) {
    // A dual interface travels as its IDispatch.
    static_cast<IUnknown*>(itf)->Release();
    itf = nullptr;
    hr = object->QueryInterface(IID_IDispatch, &itf);
    if (FAILED(hr)) return hr;
  }
  id = Export(static_cast<IUnknown*>(itf), kind);
  return id ? S_OK : E_OUTOFMEMORY;
}

bool ComConnection::Receive() {
  const size_t had = m_in.size();
  m_in.resize(had + kReadChunk);
  ssize_t k;
  do {
    k = ::recv(m_fd, m_in.data() + had, kReadChunk, MSG_DONTWAIT);
  } while (k < 0 && errno == EINTR);
  m_in.resize(had + (k > 0 ? static_cast<size_t>(k) : 0));
  if (k == 0) m_ended = true;
  if (k < 0 && errno != EAGAIN && errno != EWOULDBLOCK) m_ended = true;
  if (k > 0 && had == 0) m_inSince = NowMs();
  return !m_ended;
}

bool ComConnection::TakeFrame(std::vector<std::uint8_t>& frame) {
  std::uint32_t len = 0;
  if (m_in.size() < sizeof(len)) return false;
  std::memcpy(&len, m_in.data(), sizeof(len));
  if (len < 5 || len > kMaxFrame) {
    Drop("a frame of a length no frame has");
    return false;
  }
  if (m_in.size() - sizeof(len) < len) return false;
  frame.assign(m_in.begin() + sizeof(len), m_in.begin() + sizeof(len) + len);
  m_in.erase(m_in.begin(), m_in.begin() + sizeof(len) + len);
  m_inSince = m_in.empty() ? 0 : NowMs();
  return true;
}

bool ComConnection::Flush() {
  size_t sent = 0;
  while (sent < m_out.size()) {
    const ssize_t k = ::send(m_fd, m_out.data() + sent, m_out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (k <= 0) return false;
    sent += static_cast<size_t>(k);
  }
  if (sent) m_outSince = NowMs();
  m_out.erase(m_out.begin(), m_out.begin() + static_cast<std::ptrdiff_t>(sent));
  if (m_out.empty()) m_outSince = 0;
  ComLocalServer::Instance().WatchWrites(m_fd, !m_out.empty());
  return true;
}

void ComConnection::Drop(const char* why) {
  if (!alive()) return;
  DebugPrintf("COM: %s; the peer is disconnected\n", why);
  Close();
}

bool ComConnection::DropIfStalled() {
  if (!alive()) return false;
  const std::uint64_t now = NowMs();
  const auto limit = static_cast<std::uint64_t>(ComLocalServer::Instance().PeerTimeoutMs());
  if (m_inSince && now - m_inSince > limit) {
    Drop("a frame did not arrive whole in time");
    return true;
  }
  if (m_outSince && now - m_outSince > limit) {
    Drop("the peer reads nothing of what is sent to it");
    return true;
  }
  return false;
}

bool ComConnection::SendFrame(Kind kind, std::uint32_t callId, const Writer& body) {
  if (!alive() || DropIfStalled()) return false;
  const size_t n = 9 + body.bytes().size();
  if (m_out.size() + n > kMaxQueued) {
    Drop("the peer reads nothing of what is sent to it");
    return false;
  }
  Writer w;
  w.Put(static_cast<std::uint32_t>(n - 4));
  w.Put<std::uint8_t>(kind);
  w.Put(callId);
  if (m_out.empty()) m_outSince = NowMs();
  m_out.insert(m_out.end(), w.bytes().begin(), w.bytes().end());
  m_out.insert(m_out.end(), body.bytes().begin(), body.bytes().end());
  if (Flush()) return true;
  Close();
  return false;
}

void ComConnection::Dispatch(const std::vector<std::uint8_t>& frame) {
  Reader r(frame.data(), frame.size());
  std::uint8_t k = 0;
  std::uint32_t id = 0;
  r.Get(k);
  r.Get(id);
  if (k != kReply) return Serve(static_cast<Kind>(k), id, r);
  // An answer nobody waits for any more is dropped.
  if (m_waiting.count(id)) m_answers[id].assign(frame.begin() + 5, frame.end());
}

HRESULT ComConnection::Call(Kind kind, const Writer& body, std::vector<std::uint8_t>& reply, int limitMs) {
  reply.clear();
  auto self = shared_from_this();  // a served request may drop the last other reference
  const std::uint32_t callId = Send(kind, body);
  if (!callId) return RPC_E_DISCONNECTED;
  return Wait(callId, reply, limitMs);
}

std::uint32_t ComConnection::Send(Kind kind, const Writer& body) {
  if (!alive()) return 0;
  if (m_nextCall == 0) m_nextCall = 1;  // 0 names no call
  const std::uint32_t callId = m_nextCall++;
  m_waiting.insert(callId);
  if (SendFrame(kind, callId, body)) return callId;
  m_waiting.erase(callId);
  return 0;
}

HRESULT ComConnection::Wait(std::uint32_t callId, std::vector<std::uint8_t>& reply, int limitMs) {
  reply.clear();
  auto self = shared_from_this();
  struct Forget {
    ComConnection* c;
    std::uint32_t id;
    ~Forget() {
      c->m_waiting.erase(id);
      c->m_answers.erase(id);
    }
  } forget{this, callId};
  // Every whole frame from the peer (its answer, or a request it makes meanwhile) must come within
  // the time-out; a frame trickled byte by byte does not move the deadline.
  const int limit = limitMs >= 0 ? limitMs : ComLocalServer::Instance().PeerTimeoutMs();
  std::uint64_t deadline = NowMs() + static_cast<std::uint64_t>(limit);
  for (;;) {
    if (auto it = m_answers.find(callId); it != m_answers.end()) {
      reply = std::move(it->second);
      Reader rr(reply.data(), reply.size());
      std::int32_t hr;
      return rr.Get(hr) ? hr : RPC_E_DISCONNECTED;
    }
    std::vector<std::uint8_t> frame;
    if (alive() && TakeFrame(frame)) {
      Dispatch(frame);
      deadline = NowMs() + static_cast<std::uint64_t>(limit);
      continue;
    }
    if (!alive()) return RPC_E_DISCONNECTED;
    if (m_ended) {
      Close();
      return RPC_E_DISCONNECTED;
    }
    const std::uint64_t now = NowMs();
    if (now >= deadline) {
      Drop("a call had no answer in time");
      return RPC_E_TIMEOUT;
    }
    pollfd p{m_fd, static_cast<short>(POLLIN | (m_out.empty() ? 0 : POLLOUT)), 0};
    const int rc = ::poll(&p, 1, static_cast<int>(std::min<std::uint64_t>(deadline - now, 1000)));
    if (rc < 0 && errno != EINTR) {
      Close();
      return RPC_E_DISCONNECTED;
    }
    if (rc <= 0) continue;
    if ((p.revents & POLLOUT) && !Flush()) {
      Close();
      return RPC_E_DISCONNECTED;
    }
    if (p.revents & (POLLIN | POLLHUP | POLLERR)) Receive();
  }
}

void ComConnection::SendRelease(std::uint32_t id) {
  Writer body;
  body.Put(id);
  SendFrame(kRelease, 0, body);
}

void ComConnection::OnReady() {
  auto self = shared_from_this();
  if (!Flush()) Close();
  if (alive()) Receive();
  std::vector<std::uint8_t> frame;
  while (alive() && TakeFrame(frame)) Dispatch(frame);
  if (alive() && m_ended) Close();
  DropIfStalled();
  if (!alive()) ComLocalServer::Instance().Forget(this);
}

void ComConnection::Reply(std::uint32_t callId, HRESULT hr, std::uint32_t value, const VARIANT* result) {
  if (!alive()) return;
  Writer body;
  body.Put<std::int32_t>(hr);
  body.Put(value);
  if (result && result->vt != VT_EMPTY) PutVariant(body, *result);
  SendFrame(kReply, callId, body);
}

void ComConnection::Serve(Kind kind, std::uint32_t callId, Reader& r) {
  auto replyObject = [&](HRESULT hr, std::uint32_t id, ObjKind k) {
    Writer body;
    body.Put<std::int32_t>(hr);
    body.Put(id);
    body.Put<std::uint8_t>(static_cast<std::uint8_t>(k));
    SendFrame(kReply, callId, body);
  };
  if (kind == kCreate) {
    CLSID clsid;
    IID iid;
    if (!r.GetGuid(clsid) || !r.GetGuid(iid)) return Reply(callId, E_INVALIDARG, 0);
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return replyObject(hr, 0, ObjKind::Unknown);
    IUnknown* object = nullptr;
    hr = factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object));
    factory->Release();
    if (FAILED(hr)) return replyObject(hr, 0, ObjKind::Unknown);
    std::uint32_t id = 0;
    ObjKind k = ObjKind::Unknown;
    hr = ExportAs(object, iid, id, k);
    object->Release();
    return replyObject(hr, id, k);
  }
  std::uint32_t objId;
  if (!r.Get(objId)) return Reply(callId, E_INVALIDARG, 0);
  if (kind == kRelease) {
    auto it = m_exports.find(objId);
    if (it == m_exports.end()) return;
    IUnknown* itf = it->second.itf;
    m_exports.erase(it);
    itf->Release();
    return;
  }
  auto it = m_exports.find(objId);
  if (it == m_exports.end()) return Reply(callId, RPC_E_DISCONNECTED, 0);
  IUnknown* itf = it->second.itf;
  const ObjKind objKind = it->second.kind;
  itf->AddRef();  // the call may release the export
  struct Holder {
    IUnknown* p;
    ~Holder() { p->Release(); }
  } hold{itf};

  switch (kind) {
    case kQueryInterface: {
      IID iid;
      if (!r.GetGuid(iid)) return Reply(callId, E_INVALIDARG, 0);
      std::uint32_t id = 0;
      ObjKind k = ObjKind::Unknown;
      const HRESULT hr = ExportAs(itf, iid, id, k);
      return replyObject(hr, id, k);
    }
    case kInvoke: {
      if (objKind != ObjKind::Dispatch) return Reply(callId, E_NOTIMPL, 0);
      std::int32_t dispid;
      std::uint16_t flags;
      std::uint32_t lcid, n;
      if (!r.Get(dispid) || !r.Get(flags) || !r.Get(lcid) || !r.Get(n) || n > kMaxArgs)
        return Reply(callId, E_INVALIDARG, 0);
      std::vector<std::vector<std::uint8_t>> store;
      std::vector<VARIANT> args(n);
      for (std::uint32_t i = 0; i < n; ++i) {
        if (!GetVariant(r, args[i], store)) {
          for (auto& a : args) VariantClear(&a);
          return Reply(callId, DISP_E_TYPEMISMATCH, 0);
        }
      }
      DISPPARAMS params;
      params.rgvarg = args.data();
      params.cArgs = n;
      VARIANT result;
      const HRESULT hr = static_cast<IDispatch*>(itf)->Invoke(dispid, GUID_NULL, lcid, flags, &params,
                                                              &result, nullptr, nullptr);
      for (auto& a : args)
        if (!(a.vt & VT_BYREF)) VariantClear(&a);
      Reply(callId, hr, 0, &result);
      VariantClear(&result);
      return;
    }
    case kFindConnectionPoint: {
      IID iid;
      if (!r.GetGuid(iid) || objKind != ObjKind::Container)
        return replyObject(E_INVALIDARG, 0, ObjKind::Unknown);
      IConnectionPoint* point = nullptr;
      const HRESULT hr = static_cast<IConnectionPointContainer*>(itf)->FindConnectionPoint(iid, &point);
      if (FAILED(hr)) return replyObject(hr, 0, ObjKind::Unknown);
      const std::uint32_t id = Export(point, ObjKind::Point);
      return replyObject(id ? S_OK : E_OUTOFMEMORY, id, ObjKind::Point);
    }
    case kAdvise: {
      std::uint32_t sinkId;
      if (!r.Get(sinkId) || objKind != ObjKind::Point) return Reply(callId, E_INVALIDARG, 0);
      IDispatch* sink = nullptr;
      Import(sinkId, ObjKind::Dispatch, IID_IDispatch, reinterpret_cast<void**>(&sink));
      DWORD cookie = 0;
      const HRESULT hr = static_cast<IConnectionPoint*>(itf)->Advise(sink, &cookie);
      sink->Release();
      return Reply(callId, hr, cookie);
    }
    case kUnadvise: {
      std::uint32_t cookie;
      if (!r.Get(cookie) || objKind != ObjKind::Point) return Reply(callId, E_INVALIDARG, 0);
      return Reply(callId, static_cast<IConnectionPoint*>(itf)->Unadvise(cookie), 0);
    }
    case kSupportsErrorInfo: {
      IID iid;
      if (!r.GetGuid(iid) || objKind != ObjKind::ErrorInfo) return Reply(callId, E_INVALIDARG, 0);
      return Reply(callId, static_cast<ISupportErrorInfo*>(itf)->InterfaceSupportsErrorInfo(iid), 0);
    }
    default:
      return Reply(callId, E_NOTIMPL, 0);
  }
}

// ---- ComLocalServer ----

ComLocalServer& ComLocalServer::Instance() {
  static ComLocalServer* server = new ComLocalServer();  // lives to the end; Shutdown closes it
  return *server;
}

ComLocalServer::~ComLocalServer() { Shutdown(); }

std::string ComLocalServer::SocketPath(REFCLSID clsid) {
  const std::string folder = RuntimeFolder();
  return folder.empty() ? std::string() : folder + "/" + GuidToString(clsid) + ".sock";
}

DispatchProxyFactory ComLocalServer::FindDispatchProxy(REFIID iid) const {
  auto it = m_proxyFactories.find(iid);
  return it == m_proxyFactories.end() ? nullptr : it->second;
}

namespace {
bool FillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof(addr));
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size());
  return true;
}

int ConnectSocket(const std::string& path) {
  sockaddr_un addr;
  if (!FillAddress(path, addr)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool PeerIsSameUser(int fd) {
  ucred cred;
  socklen_t len = sizeof(cred);
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

// A client that starts its server hands it a connection on this descriptor and names it here.
constexpr const char* kStartingClientVariable = "TAVELO_COM_CLIENT";
constexpr int kStartingClientFd = 3;

// The descriptor named by the variable when it is a connected Unix stream socket whose other end
// is this process's parent, of this user; otherwise -1 (the variable may have been inherited from
// further up, or name anything).
int StartingClientConnection() {
  const char* named = std::getenv(kStartingClientVariable);
  if (!named || std::strcmp(named, std::to_string(kStartingClientFd).c_str()) != 0) return -1;
  const int fd = kStartingClientFd;
  int type = 0, domain = 0;
  socklen_t len = sizeof(type);
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_STREAM) return -1;
  len = sizeof(domain);
  if (::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &len) != 0 || domain != AF_UNIX) return -1;
  ucred cred;
  len = sizeof(cred);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid() ||
      cred.pid != ::getppid())
    return -1;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}
}  // namespace

void ComLocalServer::AdoptStartingClient() {
  static bool taken = false;
  if (taken) return;
  taken = true;
  if (const int fd = StartingClientConnection(); fd >= 0) Adopt(fd);
}

HRESULT ComLocalServer::Listen(REFCLSID clsid) {
  if (m_listeners.count(clsid)) return S_OK;
  const std::string path = SocketPath(clsid);
  sockaddr_un addr;
  if (!FillAddress(path, addr)) return E_FAIL;
  // A socket left by a server that has ended is taken over; a live one is left alone.
  if (const int probe = ConnectSocket(path); probe >= 0) {
    ::close(probe);
    return S_OK;
  }
  ::unlink(path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return E_FAIL;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return E_FAIL;
  }
  ::chmod(path.c_str(), 0600);
  m_listeners[clsid] = Listener{fd, path};
  Watch(fd, [this, fd] { Accept(fd); });
  // The client that started this program is served like one that connected.
  AdoptStartingClient();
  return S_OK;
}

void ComLocalServer::StopListening(REFCLSID clsid) {
  auto it = m_listeners.find(clsid);
  if (it == m_listeners.end()) return;
  Unwatch(it->second.fd);
  ::close(it->second.fd);
  ::unlink(it->second.path.c_str());
  m_listeners.erase(it);
}

void ComLocalServer::Accept(int listenFd) {
  const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  if (!PeerIsSameUser(fd)) {
    ::close(fd);
    return;
  }
  DropStalled();
  if (m_connections.size() >= kMaxConnections) {
    DebugPrintf("COM: %zu connections are open; another is refused\n", m_connections.size());
    ::close(fd);
    return;
  }
  Adopt(fd);
}

void ComLocalServer::DropStalled() {
  std::vector<std::shared_ptr<ComConnection>> connections = m_connections;
  for (auto& c : connections)
    if (c->DropIfStalled()) Forget(c.get());
}

std::shared_ptr<ComConnection> ComLocalServer::Adopt(int fd) {
  auto conn = std::make_shared<ComConnection>(fd);
  m_connections.push_back(conn);
  std::weak_ptr<ComConnection> weak = conn;
  Watch(fd, [weak] {
    if (auto c = weak.lock()) c->OnReady();
  });
  return conn;
}

std::shared_ptr<ComConnection> ComLocalServer::ConnectTo(REFCLSID clsid, bool start, bool* started) {
  if (auto it = m_clients.find(clsid); it != m_clients.end())
    if (auto c = it->second.lock(); c && c->alive()) return c;
  const std::string path = SocketPath(clsid);
  int fd = ConnectSocket(path);
  if (fd < 0 && start) {
    CString server;
    if (!RegGetString(HKEY_CLASSES_ROOT, ("CLSID\\" + GuidToString(clsid) + "\\LocalServer32").c_str(),
                      nullptr, &server))
      return nullptr;
    // The value is the program's path, quoted or not; it is never split at blanks.
    std::string program = server.str();
    if (program.size() >= 2 && program.front() == '"') {
      const size_t end = program.find('"', 1);
      program = program.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
    program = ToHostPath(program);
    std::string embedding = "-Embedding";
    char* argv[] = {program.data(), embedding.data(), nullptr};
    // The server is handed one end of a connected pair, and told its descriptor: the calls go to
    // it at once and wait there until the server's loop reads them, so nobody waits for the
    // server's socket to appear (see AdoptStartingClient). Otherwise it gets the standard
    // descriptors only, none of our sockets.
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return nullptr;
    const std::string named = std::string(kStartingClientVariable) + "=";
    std::string handed = named + std::to_string(kStartingClientFd);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, named.c_str(), named.size()) != 0) env.push_back(*e);
    env.push_back(handed.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], kStartingClientFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, kStartingClientFd + 1);
    const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (failed != 0) {
      ::close(pair[0]);
      return nullptr;
    }
    m_spawned.push_back(pid);
    fd = pair[0];
    if (started) *started = true;
  }
  if (fd < 0) return nullptr;
  if (!PeerIsSameUser(fd)) {
    ::close(fd);
    return nullptr;
  }
  auto conn = Adopt(fd);
  m_clients[clsid] = conn;
  return conn;
}

namespace {
HRESULT CreateThrough(const std::shared_ptr<ComConnection>& conn, REFCLSID clsid, REFIID iid, void** object,
                      int limitMs = -1) {
  Writer w;
  w.PutGuid(clsid);
  w.PutGuid(iid);
  std::vector<std::uint8_t> reply;
  const HRESULT hr = conn->Call(kCreate, w, reply, limitMs);
  if (FAILED(hr) && reply.empty()) return hr;
  return RemoteObject::ImportReply(conn, reply, iid, object);
}
}  // namespace

void ComLocalServer::ServeConnected(int fd) { Adopt(fd); }

HRESULT ComLocalServer::CreateRemoteOn(int fd, REFCLSID clsid, REFIID iid, void** object) {
  return CreateThrough(Adopt(fd), clsid, iid, object);
}

HRESULT ComLocalServer::CreateRemote(REFCLSID clsid, REFIID iid, void** object) {
  bool started = false;
  std::shared_ptr<ComConnection> conn = ConnectTo(clsid, true, &started);
  if (!conn) return m_spawned.empty() ? REGDB_E_CLASSNOTREG : CO_E_SERVER_EXEC_FAILURE;
  if (!started) return CreateThrough(conn, clsid, iid, object);
  // A server just started answers once it has started: it is given the start's time. One that ends
  // or never answers did not start.
  const HRESULT hr = CreateThrough(conn, clsid, iid, object, std::max(m_startTimeoutMs, m_peerTimeoutMs));
  return hr == RPC_E_DISCONNECTED || hr == RPC_E_TIMEOUT ? CO_E_SERVER_EXEC_FAILURE : hr;
}

void ComLocalServer::SetFdWatcher(ComFdWatcher watcher) {
  m_watcher = std::move(watcher);
  if (m_watcher.add)
    for (auto& [fd, cb] : m_watched) m_watcher.add(fd, cb);
  if (m_watcher.writes)
    for (int fd : m_writing) m_watcher.writes(fd, true);
}

void ComLocalServer::Watch(int fd, std::function<void()> onReady) {
  m_watched[fd] = onReady;
  if (m_watcher.add) m_watcher.add(fd, std::move(onReady));
}

void ComLocalServer::WatchWrites(int fd, bool writes) {
  if (!m_watched.count(fd) || (m_writing.count(fd) != 0) == writes) return;
  if (writes)
    m_writing.insert(fd);
  else
    m_writing.erase(fd);
  if (m_watcher.writes) m_watcher.writes(fd, writes);
}

void ComLocalServer::Unwatch(int fd) {
  if (!m_watched.erase(fd)) return;
  m_writing.erase(fd);
  if (m_watcher.remove) m_watcher.remove(fd);
}

void ComLocalServer::Forget(ComConnection* connection) {
  for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
    if (it->get() == connection) {
      // Keep it alive until this call returns: the caller is one of its members.
      std::shared_ptr<ComConnection> keep = *it;
      m_connections.erase(it);
      return;
    }
  }
}

int ComLocalServer::Pump(int timeoutMs) {
  std::vector<pollfd> fds;
  for (auto& [fd, cb] : m_watched)
    fds.push_back(pollfd{fd, static_cast<short>(POLLIN | (m_writing.count(fd) ? POLLOUT : 0)), 0});
  if (fds.empty()) return 0;
  // Wake in time to disconnect a peer that stalls.
  if (!m_connections.empty() && (timeoutMs < 0 || timeoutMs > m_peerTimeoutMs)) timeoutMs = m_peerTimeoutMs;
  int rc;
  do {
    rc = ::poll(fds.data(), fds.size(), timeoutMs);
  } while (rc < 0 && errno == EINTR);
  DropStalled();
  if (rc <= 0) return 0;
  int handled = 0;
  for (const pollfd& p : fds) {
    if (!p.revents) continue;
    auto it = m_watched.find(p.fd);
    if (it == m_watched.end()) continue;
    std::function<void()> cb = it->second;
    cb();
    ++handled;
  }
  return handled;
}

void ComLocalServer::Shutdown() {
  std::vector<std::shared_ptr<ComConnection>> connections;
  connections.swap(m_connections);
  for (auto& c : connections) c->Close();
  m_clients.clear();
  while (!m_listeners.empty()) StopListening(m_listeners.begin()->first);
}
