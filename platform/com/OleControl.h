// ActiveX containment, the control's side: what a container asks of a control it hosts. The
// container (CWnd::CreateControl) makes the control with CoCreateInstance, asks it for its window
// inside the container's site window, and connects an IDispatch sink to the control's connection
// point for the events interface the control names. Events arrive as IDispatch::Invoke calls with
// the event's number as the dispatch id.
#pragma once

#include "platform/com/Unknown.h"

struct HWND__;
using HWND = HWND__*;

extern const IID IID_IOleControlWindow;

class IOleControlWindow : public IUnknown {
 public:
  // Makes the control's window as a child of `site` filling its client area (the site keeps it
  // filling when it is resized). Asked once.
  virtual HRESULT CreateControlWindow(HWND site, HWND* control) = 0;
  // The interface of the events the control fires through IConnectionPointContainer.
  virtual HRESULT GetEventsIID(IID* events) = 0;

 protected:
  ~IOleControlWindow() = default;
};

// The class of a program id ("Chatteo.KChat"): the default value of HKEY_CLASSES_ROOT\<progId>\CLSID
// in the registry store; CO_E_CLASSSTRING when it is missing or is not a braced GUID.
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
