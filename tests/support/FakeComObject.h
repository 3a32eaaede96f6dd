// A dispatch object with one event interface, and its class factory, for tests and fuzz targets
// of the COM layer: a subclass answers Invoke and may fire events at m_point's sinks.
#pragma once

#include "platform/com/ConnectionPoint.h"
#include "platform/com/Unknown.h"

namespace testsupport {

class FakeDispatchObject : public IDispatch, public IConnectionPointContainer {
 public:
  // `also` is one more interface answered as IDispatch (a dual interface).
  explicit FakeDispatchObject(REFIID events, REFIID also = IID_IDispatch) : m_also(also), m_point(this, events) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == m_also)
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
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    IID events;
    m_point.GetConnectionInterface(&events);
    if (iid != events) return CONNECT_E_NOCONNECTION;
    *point = &m_point;
    m_point.AddRef();
    return S_OK;
  }

 protected:
  virtual ~FakeDispatchObject() = default;

  IID m_also;
  ULONG m_refs = 0;
  CComConnectionPoint m_point;
};

// Makes a new Object for every CreateInstance; lives as long as the test (its count is fixed).
template <class Object>
class FakeClassFactory : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* o = new Object;
    o->AddRef();
    const HRESULT hr = o->QueryInterface(iid, object);
    o->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace testsupport
