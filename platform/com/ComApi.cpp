/*
 * Keeps a process-wide table of class objects and creates COM instances from it. Registering
 * stores a factory under a new cookie and, for a local server, also starts listening; revoking
 * takes the cookie. Creation tries the table first and turns to ComLocalServer only when that
 * lookup fails and the context allows it. One mutex guards the entries and the cookie counter.
 */
#include "platform/com/ComApi.h"

#include <map>
#include <mutex>

#include "platform/com/LocalServer.h"

const IID IID_IUnknown = MakeGuid("{00000000-0000-0000-C000-000000000046}");
const IID IID_IDispatch = MakeGuid("{00020400-0000-0000-C000-000000000046}");
const IID IID_IClassFactory = MakeGuid("{00000001-0000-0000-C000-000000000046}");
const IID IID_IConnectionPointContainer = MakeGuid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
const IID IID_IConnectionPoint = MakeGuid("{B196B286-BAB4-101A-B69C-00AA00341D07}");
const IID IID_ISupportErrorInfo = MakeGuid("{DF0B3D60-548F-101B-8E65-08002B2BD119}");

namespace {
struct Registration {
  CLSID clsid;
  IUnknown* factory;
  DWORD context;
};
struct ClassTable {
  std::mutex lock;
  std::map<DWORD, Registration> entries;
  DWORD next = 1;
};
ClassTable& Classes() {
  static ClassTable t;
  return t;
}
int g_initCount = 0;
}  // namespace

HRESULT CoInitialize(void*) { return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
// The first call returns S_OK and nested ones S_FALSE, which is also a success code.
HRESULT CoInitializeEx(void*, DWORD) { return g_initCount++ == 0 ? S_OK : S_FALSE; }
void CoUninitialize() {
  if (g_initCount > 0) --g_initCount;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD, DWORD* cookie) {
  if (!factory || !cookie) return E_INVALIDARG;
  ClassTable& t = Classes();
  {
    std::lock_guard<std::mutex> guard(t.lock);
    *cookie = t.next++;
    factory->AddRef();
    t.entries[*cookie] = Registration{clsid, factory, context};
  }
  // The lock is released by now: a failed Listen leads to CoRevokeClassObject, which takes the
  // same non-recursive mutex.
  if (context & CLSCTX_LOCAL_SERVER) {
    const HRESULT hr = ComLocalServer::Instance().Listen(clsid);
    if (FAILED(hr)) {
      CoRevokeClassObject(*cookie);
      *cookie = 0;
      return hr;
    }
  }
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  ClassTable& t = Classes();
  Registration reg;
  {
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.entries.find(cookie);
    if (it == t.entries.end()) return E_INVALIDARG;
    reg = it->second;
    t.entries.erase(it);
  }
  if (reg.context & CLSCTX_LOCAL_SERVER) ComLocalServer::Instance().StopListening(reg.clsid);
  // Drops the table's reference outside the lock, since a last Release may run the factory's own
  // code.
  reg.factory->Release();
  return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IUnknown* factory = nullptr;
  {
    ClassTable& t = Classes();
    std::lock_guard<std::mutex> guard(t.lock);
    // The newest registration of a class answers.
    for (auto it = t.entries.rbegin(); it != t.entries.rend(); ++it) {
      const Registration& reg = it->second;
      // One shared context bit is enough: CLSCTX_ALL (0x17) matches a factory registered with
      // CLSCTX_LOCAL_SERVER (0x4).
      if (reg.clsid == clsid && (reg.context & context)) {
        factory = reg.factory;
        // Taken under the lock, so the factory outlives a revocation on another thread.
        factory->AddRef();
        break;
      }
    }
  }
  if (!factory) return REGDB_E_CLASSNOTREG;
  const HRESULT hr = factory->QueryInterface(iid, object);
  factory->Release();
  return hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr =
      CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (SUCCEEDED(hr)) {
    hr = factory->CreateInstance(outer, iid, object);
    factory->Release();
    // A factory found here has the last word: if its CreateInstance fails, no server is tried.
    return hr;
  }
  if (!(context & CLSCTX_LOCAL_SERVER)) return hr;
  if (outer) return CLASS_E_NOAGGREGATION;
  return ComLocalServer::Instance().CreateRemote(clsid, iid, object);
}
