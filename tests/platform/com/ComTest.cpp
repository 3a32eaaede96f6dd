#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/com/ComApi.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/LocalServer.h"
#include "platform/sys/Registry.h"
#include "tests/platform/sys/SysTestSupport.h"
#include "tests/support/FakeComObject.h"

namespace {

const CLSID CLSID_Test = MakeGuid("{0A1B2C3D-0000-4000-8000-000000000001}");
const IID DIID_TestEvents = MakeGuid("{0A1B2C3D-0000-4000-8000-000000000002}");
int g_alive = 0;
constexpr std::uint8_t kReplyKind = 9;

// A dispatch object with one event interface:
//   1 (I2 a, I4 b) -> I4 a + b          2 (record) -> I4 its first byte + its size
//   3 (I2* p) -> I4 *p * 2 (0 for null) 4 (BSTR) -> I4 its length; then fires event 7 (I4 42, BSTR)
//   5 (I4 digit) keeps the digit        6 -> I4 the digits kept, in the order they came
class TestObject final : public testsupport::FakeDispatchObject {
 public:
  TestObject() : FakeDispatchObject(DIID_TestEvents) { ++g_alive; }
  ~TestObject() override { --g_alive; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT* result, EXCEPINFO*, UINT*) override {
    VARIANT r = MakeVariantI4(0);
    switch (id) {
      case 1:
        if (p->cArgs != 2) return DISP_E_BADPARAMCOUNT;
        r.lVal = p->rgvarg[1].iVal + p->rgvarg[0].lVal;  // reverse order
        break;
      case 2: {
        const VARIANT& a = p->rgvarg[0];
        r.lVal = a.pvRecord ? static_cast<unsigned char*>(a.pvRecord)[0] + static_cast<LONG>(a.cbRecord) : -1;
        break;
      }
      case 3:
        r.lVal = p->rgvarg[0].piVal ? *p->rgvarg[0].piVal * 2 : 0;
        break;
      case 4: {
        r.lVal = static_cast<LONG>(SysStringLen(p->rgvarg[0].bstrVal));
        for (CComPtr<IDispatch>& sink : m_point.Sinks()) {
          VARIANT args[2] = {MakeVariantBstr(Cp936FromBstr(p->rgvarg[0].bstrVal)), MakeVariantI4(42)};
          DISPPARAMS ep;
          ep.rgvarg = args;
          ep.cArgs = 2;
          sink->Invoke(7, IID_IUnknown, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &ep, nullptr, nullptr, nullptr);
          VariantClear(&args[0]);
        }
        break;
      }
      case 5:
        m_digits = m_digits * 10 + p->rgvarg[0].lVal;
        break;
      case 6:
        r.lVal = m_digits;
        break;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
    if (result) *result = r;
    return S_OK;
  }

 private:
  LONG m_digits = 0;
};

using TestFactory = testsupport::FakeClassFactory<TestObject>;

// Records the events it receives.
class Sink : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_TestEvents) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    lastId = id;
    lastLong = p->rgvarg[1].lVal;
    lastText = Cp936FromBstr(p->rgvarg[0].bstrVal);
    return S_OK;
  }
  ULONG refs = 0;
  DISPID lastId = 0;
  LONG lastLong = 0;
  CString lastText;
};

LONG CallLong(IDispatch* d, DISPID id, std::vector<VARIANT> args, HRESULT* hrOut = nullptr) {
  DISPPARAMS p;
  p.rgvarg = args.data();
  p.cArgs = static_cast<UINT>(args.size());
  VARIANT result;
  const HRESULT hr =
      d->Invoke(id, IID_IUnknown, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &p, &result, nullptr, nullptr);
  if (hrOut) *hrOut = hr;
  for (auto& a : args)
    if (!(a.vt & VT_BYREF)) VariantClear(&a);
  return result.vt == VT_I4 ? result.lVal : -999;
}

TEST(Guid, TextRoundTripAndRejects) {
  const char* text = "{3C276379-852A-406D-98F4-060ED003C5CF}";
  GUID g;
  ASSERT_TRUE(GuidFromString(text, &g));
  EXPECT_EQ(g.Data1, 0x3C276379u);
  EXPECT_EQ(g.Data4[7], 0xCF);
  EXPECT_EQ(GuidToString(g), text);
  for (const char* bad :
       {"", "3C276379-852A-406D-98F4-060ED003C5CF", "{3C276379-852A-406D-98F4-060ED003C5CG}",
        "{3C276379+852A-406D-98F4-060ED003C5CF}", "{3C276379-852A-406D-98F4-060ED003C5CF}x"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(GuidFromString(bad, &g));
  }
}

TEST(Variant, BstrCarriesCp936TextAndCopiesOwn) {
  BSTR s = SysAllocStringFromCp936("黑方 abc");
  EXPECT_EQ(SysStringLen(s), 6u);
  EXPECT_EQ(Cp936FromBstr(s), "黑方 abc");
  SysFreeString(s);
  EXPECT_EQ(Cp936FromBstr(nullptr), "");

  VARIANT a = MakeVariantBstr("x"), b;
  ASSERT_EQ(VariantCopy(&b, &a), S_OK);
  EXPECT_NE(a.bstrVal, b.bstrVal);
  VariantClear(&a);
  EXPECT_EQ(Cp936FromBstr(b.bstrVal), "x");
  VariantClear(&b);
  EXPECT_EQ(b.vt, VT_EMPTY);
}

TEST(ComError, CarriesTheCode) {
  try {
    ThrowIfFailed(REGDB_E_CLASSNOTREG);
    FAIL();
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), REGDB_E_CLASSNOTREG);
    EXPECT_NE(e.ErrorMessage().find("not registered"), std::string::npos);
  }
  EXPECT_NO_THROW(ThrowIfFailed(S_FALSE));
}

TEST(ClassObjects, InProcessCreationFollowsRegistration) {
  TestFactory factory;
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(CLSID_Test, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  CComPtr<IDispatch> d;
  ASSERT_EQ(CoCreateInstance(CLSID_Test, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&d)),
            S_OK);
  EXPECT_EQ(CallLong(d, 1, {MakeVariantI4(5), MakeVariantI2(2)}), 7);
  IUnknown* unk = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_Test, &factory, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&unk)),
            CLASS_E_NOAGGREGATION);
  d.Release();
  EXPECT_EQ(g_alive, 0);
  ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
  EXPECT_EQ(CoCreateInstance(CLSID_Test, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&d)),
            REGDB_E_CLASSNOTREG);
}

// The server runs in a forked child; its exit code is the number of its objects still alive when
// the client's connection closed (0: everything the client held was released).
class OutOfProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ComLocalServer::Instance().SetPeerTimeoutMs(2000);  // the server child's too
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    m_child = ::fork();
    ASSERT_GE(m_child, 0);
    if (m_child == 0) {
      ::close(ready[0]);
      static TestFactory factory;
      DWORD cookie = 0;
      if (CoRegisterClassObject(CLSID_Test, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie) !=
          S_OK)
        ::_exit(100);
      char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) ::_exit(101);
      ComLocalServer& server = ComLocalServer::Instance();
      bool served = false;
      for (int i = 0; i < 1000; ++i) {
        server.Pump(10000);
        served = served || server.HasConnections();
        if (served && !server.HasConnections()) break;
      }
      ::_exit(g_alive);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
  }
  int WaitChild() {
    int status = 0;
    ::waitpid(m_child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ScratchFolder m_dir;
  ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_dir.path()};
  ScopedEnv m_registry{"TAVELO_REGISTRY", m_dir.path() + "/reg"};
  pid_t m_child = -1;
};

TEST_F(OutOfProcess, CallsEventsAndRelease) {
  CComPtr<IDispatch> d;
  ASSERT_EQ(
      CoCreateInstance(CLSID_Test, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)),
      S_OK);
  EXPECT_EQ(CallLong(d, 1, {MakeVariantI4(40), MakeVariantI2(-3)}), 37);
  unsigned char record[100] = {9};
  EXPECT_EQ(CallLong(d, 2, {MakeVariantRecord(record, sizeof(record))}), 109);  // the bytes travel
  EXPECT_EQ(CallLong(d, 2, {MakeVariantRecord(nullptr, 100)}), -1);             // a null record stays null
  SHORT value = 21;
  EXPECT_EQ(CallLong(d, 3, {MakeVariantI2Ref(&value)}), 42);
  EXPECT_EQ(CallLong(d, 3, {MakeVariantI2Ref(nullptr)}), 0);
  HRESULT hr = S_OK;
  CallLong(d, 99, {}, &hr);
  EXPECT_EQ(hr, DISP_E_MEMBERNOTFOUND);

  // Events come back to a sink in this process while the firing call is still running.
  CComPtr<IConnectionPointContainer> cpc;
  ASSERT_EQ(d->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)), S_OK);
  CComPtr<IConnectionPoint> cp;
  EXPECT_EQ(cpc->FindConnectionPoint(IID_IDispatch, &cp), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(cpc->FindConnectionPoint(DIID_TestEvents, &cp), S_OK);
  Sink sink;
  DWORD cookie = 0;
  ASSERT_EQ(cp->Advise(&sink, &cookie), S_OK);
  EXPECT_EQ(CallLong(d, 4, {MakeVariantBstr("白方")}), 2);
  EXPECT_EQ(sink.lastId, 7);
  EXPECT_EQ(sink.lastLong, 42);
  EXPECT_EQ(sink.lastText, "白方");
  EXPECT_EQ(cp->Unadvise(cookie), S_OK);
  EXPECT_EQ(cp->Unadvise(cookie), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(sink.refs, 0u);  // the server let go of the sink

  cp.Release();
  cpc.Release();
  d.Release();
  ComLocalServer::Instance().Shutdown();
  EXPECT_EQ(WaitChild(), 0);
}

TEST_F(OutOfProcess, BatchedCallsAreServedInOrderAndTheFirstFailureIsReported) {
  CComPtr<IDispatch> d;
  ASSERT_EQ(
      CoCreateInstance(CLSID_Test, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)),
      S_OK);
  CComPtr<IConnectionPointContainer> cpc;
  ASSERT_EQ(d->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)), S_OK);
  CComPtr<IConnectionPoint> cp;
  ASSERT_EQ(cpc->FindConnectionPoint(DIID_TestEvents, &cp), S_OK);
  Sink sink;
  DWORD cookie = 0;
  ASSERT_EQ(cp->Advise(&sink, &cookie), S_OK);
  {
    ComCallBatch batch;
    HRESULT hr = E_FAIL;
    // Each call returns at once, without its result.
    EXPECT_EQ(CallLong(d, 5, {MakeVariantI4(1)}, &hr), -999);
    EXPECT_EQ(hr, S_OK);
    CallLong(d, 5, {MakeVariantI4(2)}, &hr);
    CallLong(d, 99, {}, &hr);  // fails in the server
    EXPECT_EQ(hr, S_OK);
    CallLong(d, 4, {MakeVariantBstr("黑")}, &hr);  // fires an event while the batch is answered
    CallLong(d, 5, {MakeVariantI4(3)}, &hr);
    EXPECT_EQ(batch.Finish(), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(sink.lastId, 7);
    EXPECT_EQ(sink.lastText, "黑");
    // Finished: calls wait for their results again.
    EXPECT_EQ(CallLong(d, 6, {}), 123);
  }
  {
    ComCallBatch batch;
    CallLong(d, 5, {MakeVariantI4(4)});
  }  // a batch that ends unfinished waits for its answers too
  EXPECT_EQ(CallLong(d, 6, {}), 1234);
  {
    ComCallBatch batch;
    EXPECT_EQ(batch.Finish(), S_OK);  // nothing sent, nothing failed
  }
  EXPECT_EQ(cp->Unadvise(cookie), S_OK);
  cp.Release();
  cpc.Release();
  d.Release();
  ComLocalServer::Instance().Shutdown();
  EXPECT_EQ(WaitChild(), 0);
}

TEST_F(OutOfProcess, ClosedConnectionReleasesWhatTheClientHeld) {
  IDispatch* d = nullptr;
  ASSERT_EQ(
      CoCreateInstance(CLSID_Test, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)),
      S_OK);
  // The client goes without releasing: the server must not keep the object.
  ComLocalServer::Instance().Shutdown();
  EXPECT_EQ(WaitChild(), 0);
  EXPECT_EQ(CallLong(d, 1, {MakeVariantI4(1), MakeVariantI2(1)}), -999);
  d->Release();
}

// A peer that sends what it likes: the frames are built by hand here.
class RawPeer {
 public:
  explicit RawPeer(const std::string& path) {
    m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    timeval limit{10, 0};  // a server that never answers fails the test instead of hanging it
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
      ::close(m_fd);
      m_fd = -1;
    }
  }
  ~RawPeer() {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool ok() const { return m_fd >= 0; }
  int fd() const { return m_fd; }
  template <class T>
  static void Put(std::vector<std::uint8_t>& b, T v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    b.insert(b.end(), p, p + sizeof(T));
  }
  // Kind, call id and body with their length in front (or `len` when given).
  std::vector<std::uint8_t> Frame(std::uint8_t kind, const std::vector<std::uint8_t>& body, std::uint32_t len = 0) {
    std::vector<std::uint8_t> f;
    Put<std::uint32_t>(f, len ? len : static_cast<std::uint32_t>(5 + body.size()));
    Put<std::uint8_t>(f, kind);
    Put<std::uint32_t>(f, ++m_call);
    f.insert(f.end(), body.begin(), body.end());
    return f;
  }
  void SendBytes(const std::vector<std::uint8_t>& bytes) {
    ASSERT_EQ(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  void Send(std::uint8_t kind, const std::vector<std::uint8_t>& body, std::uint32_t len = 0) {
    SendBytes(Frame(kind, body, len));
  }
  static std::vector<std::uint8_t> InvokeBody(std::uint32_t obj, std::int32_t dispid, std::uint32_t nargs,
                                              const std::vector<std::uint8_t>& args) {
    std::vector<std::uint8_t> b;
    Put<std::uint32_t>(b, obj);
    Put<std::int32_t>(b, dispid);
    Put<std::uint16_t>(b, DISPATCH_METHOD);
    Put<std::uint32_t>(b, LOCALE_USER_DEFAULT);
    Put<std::uint32_t>(b, nargs);
    b.insert(b.end(), args.begin(), args.end());
    return b;
  }
  static std::vector<std::uint8_t> GuidBody(std::uint32_t obj, REFGUID g) {
    std::vector<std::uint8_t> b;
    if (obj) Put<std::uint32_t>(b, obj);
    const auto* p = reinterpret_cast<const std::uint8_t*>(&g);
    b.insert(b.end(), p, p + sizeof(g));
    return b;
  }
  // Creates the test object as IDispatch; its id, or 0.
  std::uint32_t Create() {
    std::vector<std::uint8_t> b = GuidBody(0, CLSID_Test);
    const std::vector<std::uint8_t> iid = GuidBody(0, IID_IDispatch);
    b.insert(b.end(), iid.begin(), iid.end());
    Send(1, b);
    std::int32_t hr = -1;
    std::uint32_t id = 0;
    return Reply(hr, id) && hr == S_OK ? id : 0;
  }
  HRESULT Invoke(std::uint32_t obj, std::int32_t dispid, std::uint32_t nargs, const std::vector<std::uint8_t>& args) {
    Send(4, InvokeBody(obj, dispid, nargs, args));
    std::int32_t hr = -1;
    std::uint32_t v;
    return Reply(hr, v) ? hr : RPC_E_DISCONNECTED;
  }
  // The answer's HRESULT and value, or false when the server closed the connection.
  bool Reply(std::int32_t& hr, std::uint32_t& value) {
    std::uint8_t head[17];
    size_t got = 0;
    while (got < sizeof(head)) {
      const ssize_t n = ::recv(m_fd, head + got, sizeof(head) - got, 0);
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    std::uint32_t len;
    std::memcpy(&len, head, 4);
    std::memcpy(&hr, head + 9, 4);
    std::memcpy(&value, head + 13, 4);
    std::vector<std::uint8_t> rest(len - 13);
    for (size_t off = 0; off < rest.size();) {
      const ssize_t n = ::recv(m_fd, rest.data() + off, rest.size() - off, 0);
      if (n <= 0) return false;
      off += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int m_fd = -1;
  std::uint32_t m_call = 0;
};

TEST_F(OutOfProcess, MalformedFramesAreRefusedAndTheServerLivesOn) {
  const std::string path = ComLocalServer::SocketPath(CLSID_Test);
  RawPeer peer(path);
  ASSERT_TRUE(peer.ok());
  const std::uint32_t id = peer.Create();
  ASSERT_NE(id, 0u);
  std::int32_t hr = -1;
  auto invoke = [&](std::uint32_t obj, std::uint32_t nargs, const std::vector<std::uint8_t>& args) {
    return peer.Invoke(obj, 1, nargs, args);
  };
  EXPECT_EQ(invoke(id, 1, {0x55, 0x00}), DISP_E_TYPEMISMATCH);                          // an unknown type
  EXPECT_EQ(invoke(id, 1, {VT_BSTR, 0, 0xFF, 0xFF, 0xFF, 0x7F}), DISP_E_TYPEMISMATCH);  // text past the frame
  EXPECT_EQ(invoke(id, 1, {VT_RECORD, 0x40, 100, 0, 0, 0, 1, 2}),
            DISP_E_TYPEMISMATCH);                        // record past the frame
  EXPECT_EQ(invoke(id, 1000, {}), E_INVALIDARG);         // too many arguments
  EXPECT_EQ(invoke(id + 7, 0, {}), RPC_E_DISCONNECTED);  // no such object
  // The object still answers a sound call.
  std::vector<std::uint8_t> args;
  RawPeer::Put<std::uint16_t>(args, VT_I4);
  RawPeer::Put<std::int32_t>(args, 5);
  RawPeer::Put<std::uint16_t>(args, VT_I2);
  RawPeer::Put<std::int16_t>(args, 2);
  EXPECT_EQ(invoke(id, 2, args), S_OK);
  peer.Send(77, {1, 2, 3, 4});  // an unknown kind is answered, not followed
  std::uint32_t v;
  ASSERT_TRUE(peer.Reply(hr, v));
  EXPECT_TRUE(FAILED(hr));
  // A length past the limit: the connection is closed unread, and what the peer held is released.
  peer.Send(1, {}, 0xFFFFFFFFu);
  EXPECT_FALSE(peer.Reply(hr, v));
  EXPECT_EQ(WaitChild(), 0);
}

// The smallest frames that once broke the server, each answered soundly now.
TEST_F(OutOfProcess, AnEmptyTextAndALengthInTwoPartsAreFrames) {
  const std::string path = ComLocalServer::SocketPath(CLSID_Test);
  RawPeer peer(path), other(path);
  ASSERT_TRUE(peer.ok() && other.ok());
  const std::uint32_t id = peer.Create();
  ASSERT_NE(id, 0u);
  // An empty text: a length of 0 and no characters (method 4 answers the length).
  EXPECT_EQ(peer.Invoke(id, 4, 1, {VT_BSTR, 0, 0, 0, 0, 0}), S_OK);
  // The length of a frame in two parts: the first two bytes are taken before the rest is sent, as
  // the other connection's answer shows (the server handles its sockets in the order they came).
  const std::vector<std::uint8_t> frame = peer.Frame(4, RawPeer::InvokeBody(id, 4, 1, {VT_BSTR, 0, 0, 0, 0, 0}));
  peer.SendBytes({frame.begin(), frame.begin() + 2});
  EXPECT_NE(other.Create(), 0u);
  peer.SendBytes({frame.begin() + 2, frame.end()});
  std::int32_t hr = -1;
  std::uint32_t v;
  ASSERT_TRUE(peer.Reply(hr, v));
  EXPECT_EQ(hr, S_OK);
}

// A peer that sends requests and reads none of the answers holds nobody else up; once the peer
// time-out has passed without it reading, it is disconnected and what it held is released.
TEST_F(OutOfProcess, APeerThatReadsNothingIsDisconnectedAndHoldsNobodyUp) {
  const std::string path = ComLocalServer::SocketPath(CLSID_Test);
  RawPeer deaf(path), other(path);
  ASSERT_TRUE(deaf.ok() && other.ok());
  const std::uint32_t id = deaf.Create();
  ASSERT_NE(id, 0u);
  const std::vector<std::uint8_t> call = deaf.Frame(4, RawPeer::InvokeBody(id, 1, 2, {VT_I4, 0, 1, 0, 0, 0, VT_I2, 0, 2, 0}));
  // Far more answers than the socket buffers hold. A server that blocks on its answers stops
  // reading too, and these sends then end at their time limit.
  timeval limit{5, 0};
  ::setsockopt(deaf.fd(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
  for (int i = 0; i < 40000; ++i)
    if (::send(deaf.fd(), call.data(), call.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(call.size())) break;
  const std::uint32_t otherId = other.Create();
  ASSERT_NE(otherId, 0u);
  EXPECT_EQ(other.Invoke(otherId, 1, 2, {VT_I4, 0, 1, 0, 0, 0, VT_I2, 0, 2, 0}), S_OK);
  pollfd p{deaf.fd(), POLLRDHUP, 0};
  ASSERT_EQ(::poll(&p, 1, 10000), 1);
  EXPECT_TRUE(p.revents & (POLLHUP | POLLRDHUP));
  ::shutdown(other.fd(), SHUT_RDWR);
  EXPECT_EQ(WaitChild(), 0);
}

// A peer holds a bounded number of objects, and a bounded number of connections is served at once.
TEST_F(OutOfProcess, ObjectsPerPeerAndConnectionsAreBounded) {
  const std::string path = ComLocalServer::SocketPath(CLSID_Test);
  RawPeer peer(path);
  const std::uint32_t id = peer.Create();
  ASSERT_NE(id, 0u);
  int served = 0;
  HRESULT last = S_OK;
  for (int i = 0; i < 400 && SUCCEEDED(last); ++i) {
    peer.Send(2, RawPeer::GuidBody(id, IID_IDispatch));
    std::uint32_t v;
    ASSERT_TRUE(peer.Reply(last, v));
    if (SUCCEEDED(last)) ++served;
  }
  EXPECT_EQ(last, E_OUTOFMEMORY);
  EXPECT_LT(served, 400);
  EXPECT_EQ(peer.Invoke(id, 1, 2, {VT_I4, 0, 1, 0, 0, 0, VT_I2, 0, 2, 0}), S_OK);  // what it holds still works

  std::vector<std::unique_ptr<RawPeer>> more;
  for (size_t i = 1; i < ComLocalServer::kMaxConnections; ++i) {
    more.push_back(std::make_unique<RawPeer>(path));
    ASSERT_NE(more.back()->Create(), 0u);  // served, and so counted
  }
  RawPeer refused(path);
  ASSERT_TRUE(refused.ok());  // the socket takes it; the server closes it at once
  std::uint8_t byte;
  EXPECT_EQ(::recv(refused.fd(), &byte, 1, 0), 0);
  more.clear();
  EXPECT_EQ(peer.Invoke(id, 1, 2, {VT_I4, 0, 1, 0, 0, 0, VT_I2, 0, 2, 0}), S_OK);
}

// A client's call on a server that answers only part of a frame, or nothing, ends at the peer
// time-out and the connection is dropped.
// A Unix stream socket bound to `path`, or -1.
int BoundSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

TEST(OutOfProcessStart, AServerThatAnswersPartOfAFrameEndsTheCallInTime) {
  ScratchFolder dir;
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
  ScopedEnv registry("TAVELO_REGISTRY", dir.path() + "/reg");
  const std::string path = ComLocalServer::SocketPath(CLSID_Test);
  const int listener = BoundSocket(path);
  ASSERT_GE(listener, 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  std::thread server([listener] {
    const int fd = ::accept(listener, nullptr, nullptr);
    std::uint8_t buf[256];
    ::recv(fd, buf, sizeof buf, 0);
    const std::uint8_t part[] = {13, 0, 0, 0, kReplyKind, 1};  // a reply's length and two of its bytes
    ::send(fd, part, sizeof part, MSG_NOSIGNAL);
    while (::recv(fd, buf, sizeof buf, 0) > 0) {
    }
    ::close(fd);
  });
  ComLocalServer::Instance().SetPeerTimeoutMs(300);
  IDispatch* d = nullptr;
  EXPECT_EQ(
      CoCreateInstance(CLSID_Test, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)),
      RPC_E_TIMEOUT);
  EXPECT_EQ(d, nullptr);
  server.join();  // it saw the connection close
  ComLocalServer::Instance().SetPeerTimeoutMs(10000);
  ComLocalServer::Instance().Shutdown();
  ::close(listener);
}

TEST(OutOfProcessStart, TheServerTakesOverALeftSocketAndItsSocketIsTheUsersOnly) {
  ScratchFolder dir;
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
  ScopedEnv registry("TAVELO_REGISTRY", dir.path() + "/reg");
  const std::string path = ComLocalServer::SocketPath(CLSID_Test);
  const int left = BoundSocket(path);  // a socket left behind by a server that has ended
  ASSERT_GE(left, 0);
  ::close(left);
  ASSERT_FALSE(RawPeer(path).ok());
  TestFactory factory;
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(CLSID_Test, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  struct stat st{};
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(RawPeer(path).ok());
  // Nothing else is left in the folder (the name it was made under is gone).
  const std::string folder = path.substr(0, path.rfind('/'));
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(entry.path().string(), path);
  ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_NE(::lstat(path.c_str(), &st), 0);
  ComLocalServer::Instance().Shutdown();
}

// A server that was started but ends, or never answers within the start's time, did not start.
TEST(OutOfProcessStart, AStartedServerThatEndsOrNeverAnswersDidNotStart) {
  ScratchFolder dir;
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
  ScopedEnv registry("TAVELO_REGISTRY", dir.path() + "/reg");
  const std::string silent = dir.path() + "/silent";
  {
    std::ofstream script(silent);
    script << "#!/bin/sh\nexec sleep 5\n";
  }
  ::chmod(silent.c_str(), 0700);
  const std::string key = "CLSID\\" + GuidToString(CLSID_Test) + "\\LocalServer32";
  ComLocalServer::Instance().SetStartTimeoutMs(300);
  ComLocalServer::Instance().SetPeerTimeoutMs(300);
  for (const std::string& program : {std::string("/bin/true"), silent}) {
    SCOPED_TRACE(program);
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, program.c_str(), 0), ERROR_SUCCESS);
    IDispatch* d = nullptr;
    EXPECT_EQ(
        CoCreateInstance(CLSID_Test, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)),
        CO_E_SERVER_EXEC_FAILURE);
    EXPECT_EQ(d, nullptr);
  }
  for (pid_t pid : ComLocalServer::Instance().SpawnedServers()) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  ComLocalServer::Instance().SetStartTimeoutMs(20000);
  ComLocalServer::Instance().SetPeerTimeoutMs(10000);
  ComLocalServer::Instance().Shutdown();
}

// The connection a starting client hands over is served only when it is one: a Unix stream socket
// to this process's parent. The variable alone, inherited or set by anyone, is not enough.
TEST(OutOfProcessStart, OnlyTheParentsConnectionIsTakenAsTheStartingClient) {
  ScratchFolder dir;
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
  ScopedEnv registry("TAVELO_REGISTRY", dir.path() + "/reg");
  enum class Handed { ParentsSocket, OwnSocket, Pipe };
  for (Handed handed : {Handed::ParentsSocket, Handed::OwnSocket, Handed::Pipe}) {
    SCOPED_TRACE(static_cast<int>(handed));
    int parentPair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, parentPair), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int fds[2] = {parentPair[1], -1};
      if (handed == Handed::OwnSocket && ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) ::_exit(100);
      if (handed == Handed::Pipe && ::pipe(fds) != 0) ::_exit(100);
      if (::dup2(fds[0], 3) != 3) ::_exit(101);
      ::setenv("TAVELO_COM_CLIENT", "3", 1);
      static TestFactory factory;
      DWORD cookie = 0;
      if (CoRegisterClassObject(CLSID_Test, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie) != S_OK)
        ::_exit(102);
      ::_exit(ComLocalServer::Instance().HasConnections() ? 1 : 0);
    }
    ::close(parentPair[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), handed == Handed::ParentsSocket ? 1 : 0);
    ::close(parentPair[0]);
  }
}

TEST(OutOfProcessStart, UnregisteredClassIsReported) {
  ScratchFolder dir;
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
  ScopedEnv registry("TAVELO_REGISTRY", dir.path() + "/reg");
  IDispatch* d = nullptr;
  EXPECT_EQ(
      CoCreateInstance(CLSID_Test, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)),
      REGDB_E_CLASSNOTREG);
  EXPECT_EQ(d, nullptr);
}

}  // namespace
