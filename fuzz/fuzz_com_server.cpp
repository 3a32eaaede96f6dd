// The local server's side of a COM connection on arbitrary frames from a client: creation, calls
// with their arguments, queries, connection points, releases, in any order and shape.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_com.h"
#include "platform/com/ComApi.h"
#include "tests/support/FakeComObject.h"

namespace {

const CLSID kClass = MakeGuid("{0A1B2C3D-0000-4000-8000-00000000F001}");
const IID kEvents = MakeGuid("{0A1B2C3D-0000-4000-8000-00000000F002}");

// Answers every call by reading its arguments, and fires an event at its sinks.
class Object final : public testsupport::FakeDispatchObject {
 public:
  Object() : FakeDispatchObject(kEvents) {}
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
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static testsupport::FakeClassFactory<Object> factory;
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
