// The local server's side of a COM connection on arbitrary frames from a client: creation, calls
// with their arguments, queries, connection points, releases, in any order and shape.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_com.h"
#include "platform/com/ComApi.h"
#include "platform/com/ConnectionPoint.h"

namespace {

const CLSID kClass = MakeGuid("{0A1B2C3D-0000-4000-8000-00000000F001}");
const IID kEvents = MakeGuid("{0A1B2C3D-0000-4000-8000-00000000F002}");

// Answers every call by reading its arguments, and fires an event at its sinks.
class Object final : public IDispatch, public IConnectionPointContainer {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch)
      *object = static_cast<IDispatch*>(this);
    else if (iid == IID_IConnectionPointContainer)
      *object = static_cast<IConnectionPointContainer*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG n = --m_refs;
    if (!n) delete this;
    return n;
  }
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT* result, EXCEPINFO*, UINT*) override {
    volatile long sum = 0;
    for (UINT i = 0; p && i < p->cArgs; ++i) {
      const VARIANT& a = p->rgvarg[i];
      if (a.vt == VT_BSTR) sum = sum + static_cast<long>(SysStringLen(a.bstrVal));
      if (a.vt == (VT_RECORD | VT_BYREF) && a.pvRecord)
        for (ULONG k = 0; k < a.cbRecord; ++k) sum = sum + static_cast<const unsigned char*>(a.pvRecord)[k];
      if (a.vt == (VT_I2 | VT_BYREF) && a.piVal) sum = sum + *a.piVal;
      if (a.vt == (VT_I4 | VT_BYREF) && a.plVal) sum = sum + *a.plVal;
    }
    if (id == 2) {
      for (CComPtr<IDispatch>& sink : m_point.Sinks()) {
        VARIANT arg = MakeVariantI4(1);
        DISPPARAMS ep;
        ep.rgvarg = &arg;
        ep.cArgs = 1;
        sink->Invoke(7, IID_IUnknown, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &ep, nullptr, nullptr, nullptr);
      }
    }
    if (result) *result = MakeVariantBstr("answer");
    return S_OK;
  }
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    if (iid != kEvents && iid != IID_IDispatch) return CONNECT_E_NOCONNECTION;
    *point = &m_point;
    m_point.AddRef();
    return S_OK;
  }

 private:
  ~Object() = default;
  ULONG m_refs = 0;
  CComConnectionPoint m_point{this, kEvents};
};

class Factory : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = this;
    return iid == IID_IUnknown || iid == IID_IClassFactory ? S_OK : (*object = nullptr, E_NOINTERFACE);
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
    auto* o = new Object;
    o->AddRef();
    const HRESULT hr = o->QueryInterface(iid, object);
    o->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static Factory factory;
  static const bool registered = [] {
    DWORD cookie = 0;
    return CoRegisterClassObject(kClass, &factory, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                 &cookie) == S_OK;
  }();
  (void)registered;
  ComLocalServer& server = ComLocalServer::Instance();
  server.SetPeerTimeoutMs(1);
  const int fd = FuzzSocket(data, size);
  if (fd < 0) return 0;
  server.ServeConnected(fd);
  PumpUntilQuiet(server);
  return 0;
}
