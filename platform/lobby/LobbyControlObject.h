// What both lobby controls share as COM objects: reference counting, the dual interface's IDispatch
// part (the controls are called by position, so Invoke knows no members), the window inside the
// container's site, and the connection point of the events with a Fire that calls every sink.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/com/ConnectionPoint.h"
#include "platform/com/OleControl.h"
#include "platform/mfc/Wnd.h"

// The function a widget fires its events through: the event's number and its arguments in order.
using FireEvent = std::function<void(DISPID, std::vector<VARIANT>)>;

template <class Itf, class Window>
class CLobbyControlObject : public Itf, public IOleControlWindow, public IConnectionPointContainer {
 public:
  CLobbyControlObject(const IID& iid, const IID& events) : m_iid(iid), m_point(this, events) {}
  virtual ~CLobbyControlObject() {
    m_point.Clear();
    if (m_wnd && m_wnd->GetSafeHwnd()) m_wnd->DestroyWindow();
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == m_iid) {
      *object = static_cast<Itf*>(this);
    } else if (iid == IID_IOleControlWindow) {
      *object = static_cast<IOleControlWindow*>(this);
    } else if (iid == IID_IConnectionPointContainer) {
      *object = static_cast<IConnectionPointContainer*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

  HRESULT CreateControlWindow(HWND site, HWND* control) override {
    if (!control) return E_POINTER;
    *control = nullptr;
    if (m_wnd || !::IsWindow(site)) return E_UNEXPECTED;
    auto wnd =
        std::make_unique<Window>([this](DISPID id, std::vector<VARIANT> args) { Fire(id, std::move(args)); });
    RECT client{};
    ::GetClientRect(site, &client);
    if (!wnd->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client,
                       CWnd::FromHandle(site), 0))
      return E_FAIL;
    m_wnd = std::move(wnd);
    *control = m_wnd->GetSafeHwnd();
    return S_OK;
  }
  HRESULT GetEventsIID(IID* events) override { return m_point.GetConnectionInterface(events); }

  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    if (!point) return E_POINTER;
    IID events{};
    m_point.GetConnectionInterface(&events);
    if (iid != events) {
      *point = nullptr;
      return CONNECT_E_NOCONNECTION;
    }
    *point = &m_point;
    m_point.AddRef();
    return S_OK;
  }

 protected:
  // The widget, or null before the container asked for it or after its window went.
  Window* Wnd() const { return m_wnd && m_wnd->GetSafeHwnd() ? m_wnd.get() : nullptr; }

  // Calls every connected sink; `args` in the order the event declares them, freed afterwards.
  void Fire(DISPID id, std::vector<VARIANT> args) {
    AddRef();  // a sink may let the container release the control
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params;
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    for (CComPtr<IDispatch>& sink : m_point.Sinks())
      sink->Invoke(id, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    for (VARIANT& v : args) VariantClear(&v);
    Release();
  }

 private:
  ULONG m_refs = 0;
  IID m_iid;
  CComConnectionPoint m_point;
  std::unique_ptr<Window> m_wnd;
};
