// ActiveX containment, the container's side. CWnd::CreateControl makes a control by class in a site
// window (the calling CWnd's window), lets the control put its own window inside, and connects a
// sink to the control's events. An event reaches the site's parent window through its event sink
// map, keyed by the site's control id and the event's number:
//
//   CMyPane::CMyPane() {
//     m_Sinks.On(IDC_CHAT, 1, [this](const CEventArgs& a) { OnSend(a.Pointer<ChatInfo>(0), a.Text(2)); });
//   }
//   CEventSinkMap* CMyPane::GetEventSinkMap() override { return &m_Sinks; }
//   ...
//   m_Site.CreateControl(CLSID_Chat, nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, IDC_CHAT);
//   m_Site.GetControlUnknown()->QueryInterface(IID_Chat, ...);
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "platform/base/CString.h"
#include "platform/com/Unknown.h"

// The arguments of one event in the order the event declares them (DISPPARAMS holds them reversed).
class CEventArgs {
 public:
  explicit CEventArgs(const DISPPARAMS* params) : m_params(params) {}
  UINT Count() const { return m_params ? m_params->cArgs : 0; }
  // A numeric argument widened to pointer size (pointers and window handles travel so); 0 when
  // the argument is missing or not a number.
  INT_PTR Number(UINT index) const;
  template <class T>
  T* Pointer(UINT index) const {
    return reinterpret_cast<T*>(Number(index));
  }
  // A text argument in CP936; empty when missing or not a text.
  CString Text(UINT index) const;

 private:
  const VARIANT* Arg(UINT index) const;
  const DISPPARAMS* m_params;
};

// The events a window handles from the controls it holds.
class CEventSinkMap {
 public:
  using Handler = std::function<void(const CEventArgs&)>;
  void On(UINT ctrlId, DISPID event, Handler handler) { m_handlers[{ctrlId, event}] = std::move(handler); }
  // Runs the handler of that control and event; false when there is none.
  bool Fire(UINT ctrlId, DISPID event, const CEventArgs& args) const;

 private:
  std::map<std::pair<UINT, DISPID>, Handler> m_handlers;
};

// The class of the site windows (a plain child that keeps its one child window filling it).
extern const char* const AfxOleSiteClassName;
