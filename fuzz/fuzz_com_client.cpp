// The client's side of a COM connection on arbitrary answers (and requests) from a server: the
// object's creation, then calls, queries, a connection point with a sink, and releases on it.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_com.h"
#include "platform/com/ComApi.h"
#include "platform/com/ComPtr.h"

namespace {

// Both identifiers are made up for the target: the class to ask for and the event interface that
// the sink answers to.
const CLSID kClass = MakeGuid("{0A1B2C3D-0000-4000-8000-00000000F001}");
const IID kEvents = MakeGuid("{0A1B2C3D-0000-4000-8000-00000000F002}");

// Counts references but never deletes itself, since the target keeps it on the stack; a count of
// zero has no further effect.
class Sink final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    // The output is already null here, so a refusal leaves no stale pointer. The event interface
    // gets the same object, as its calls arrive through IDispatch.
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != kEvents) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    // The volatile sum keeps the compiler from dropping the reads of the strings. A null p counts
    // as no arguments.
    volatile long sum = 0;
    for (UINT i = 0; p && i < p->cArgs; ++i)
      if (p->rgvarg[i].vt == VT_BSTR) sum = sum + static_cast<long>(SysStringLen(p->rgvarg[i].bstrVal));
    return S_OK;
  }
  ULONG refs = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  ComLocalServer& server = ComLocalServer::Instance();
  server.SetPeerTimeoutMs(1);
  // The input is queued before the client sends anything, so the answers do not depend on what it
  // asks.
  const int fd = FuzzSocket(data, size);
  if (fd < 0) return 0;
  Sink sink;  // outlives the connection, which may hold it
  {
    CComPtr<IDispatch> object;
    if (SUCCEEDED(server.CreateRemoteOn(fd, kClass, IID_IDispatch, reinterpret_cast<void**>(&object))) && object) {
      VARIANT args[3] = {MakeVariantBstr("text"), MakeVariantI4(5), MakeVariantI2(2)};
      DISPPARAMS p;
      p.rgvarg = args;
      p.cArgs = 3;
      VARIANT result;
      if (SUCCEEDED(object->Invoke(1, IID_IUnknown, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &p, &result, nullptr,
                                   nullptr)))
        VariantClear(&result);
      // Of the three arguments only the first owns memory, its BSTR; the integers need no
      // clearing.
      VariantClear(&args[0]);
      CComPtr<IConnectionPointContainer> container;
      CComPtr<IConnectionPoint> point;
      DWORD cookie = 0;
      // Each step needs the one before it, and Unadvise runs only with a cookie from a successful
      // Advise.
      if (SUCCEEDED(object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) &&
          container && SUCCEEDED(container->FindConnectionPoint(kEvents, &point)) && point &&
          SUCCEEDED(point->Advise(&sink, &cookie)))
        point->Unadvise(cookie);
    }
  }
  // The smart pointers have released their objects by now, and the server shuts down while sink
  // still exists.
  PumpUntilQuiet(server);
  return 0;
}
