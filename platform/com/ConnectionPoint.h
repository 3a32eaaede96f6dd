// The connection point of one event interface, as a member of the object that fires the events.
// Its reference count is its owner's. Sinks are kept with one reference each until Unadvise or
// until the owner goes.
#pragma once

#include <map>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/com/Unknown.h"

class CComConnectionPoint : public IConnectionPoint {
 public:
  CComConnectionPoint(IConnectionPointContainer* owner, REFIID events) : m_owner(owner), m_iid(events) {}
  ~CComConnectionPoint() { Clear(); }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
      *object = static_cast<IConnectionPoint*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return m_owner->AddRef(); }
  ULONG Release() override { return m_owner->Release(); }

  HRESULT GetConnectionInterface(IID* iid) override {
    if (!iid) return E_POINTER;
    *iid = m_iid;
    return S_OK;
  }
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override {
    if (!container) return E_POINTER;
    *container = m_owner;
    m_owner->AddRef();
    return S_OK;
  }
  // The sink must answer the event interface or IDispatch.
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
    if (!sink || !cookie) return E_POINTER;
    IDispatch* disp = nullptr;
    if (FAILED(sink->QueryInterface(m_iid, reinterpret_cast<void**>(&disp))) &&
        FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp))))
      return CONNECT_E_CANNOTCONNECT;
    *cookie = m_next++;
    m_sinks[*cookie] = disp;
    return S_OK;
  }
  HRESULT Unadvise(DWORD cookie) override {
    auto it = m_sinks.find(cookie);
    if (it == m_sinks.end()) return CONNECT_E_NOCONNECTION;
    IDispatch* sink = it->second;
    m_sinks.erase(it);
    sink->Release();
    return S_OK;
  }

  // The connected sinks, each with a reference held for the caller.
  std::vector<CComPtr<IDispatch>> Sinks() const {
    std::vector<CComPtr<IDispatch>> out;
    for (const auto& [cookie, sink] : m_sinks) out.emplace_back(sink);
    return out;
  }
  void Clear() {
    std::map<DWORD, IDispatch*> sinks;
    sinks.swap(m_sinks);
    for (auto& [cookie, sink] : sinks) sink->Release();
  }

 private:
  IConnectionPointContainer* m_owner;
  IID m_iid;
  std::map<DWORD, IDispatch*> m_sinks;
  DWORD m_next = 1;
};
