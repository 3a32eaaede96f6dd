/*
 * Hosts a COM control in a plain child window and routes its events to the window's parent.
 * CreateControl makes the site window first, then a COleControlSite that creates the control, has
 * it build its own window inside the site and subscribes to its events. An event comes back
 * through Invoke, which looks up the parent's sink map by control id and event number and runs the
 * handler with a CEventArgs view of the arguments. The site object must end its subscription
 * before it dies, because reference counts do not keep it alive.
 */
#include "platform/mfc/OleControlSite.h"

#include "platform/com/ComApi.h"
#include "platform/com/ComPtr.h"
#include "platform/com/OleControl.h"
#include "platform/mfc/Wnd.h"

const char* const AfxOleSiteClassName = "AfxOleControlSite";

// COM passes arguments last first, so the index is mirrored: with three arguments, index 0 reads
// rgvarg[2] and index 2 reads rgvarg[0]. The range check comes first because the unsigned
// subtraction would wrap for an index past the end.
const VARIANT* CEventArgs::Arg(UINT index) const {
  if (!m_params || !m_params->rgvarg || index >= m_params->cArgs) return nullptr;
  return &m_params->rgvarg[m_params->cArgs - 1 - index];
}

INT_PTR CEventArgs::Number(UINT index) const {
  const VARIANT* v = Arg(index);
  return v ? VariantIntPtr(*v) : 0;
}

// Only a BSTR counts as text. A number is not converted and gives an empty string, just as a
// missing argument does.
CString CEventArgs::Text(UINT index) const {
  const VARIANT* v = Arg(index);
  return v && v->vt == VT_BSTR ? Cp936FromBstr(v->bstrVal) : CString();
}

// An entry holding an empty function counts as no handler, since calling an empty std::function
// throws.
bool CEventSinkMap::Fire(UINT ctrlId, DISPID event, const CEventArgs& args) const {
  auto it = m_handlers.find({ctrlId, event});
  if (it == m_handlers.end() || !it->second) return false;
  // The handler may register or drop handlers: run a copy.
  Handler handler = it->second;
  handler(args);
  return true;
}

// The site of one hosted control: holds the control and is the sink of its events. Owned by the
// CWnd of the site window; the connection point's references do not own it.
class COleControlSite final : public IDispatch {
 public:
  explicit COleControlSite(HWND site) : m_hSite(site) {}
  // The connection point keeps a plain pointer to this object, so the subscription has to end
  // here.
  ~COleControlSite() { Disconnect(); }
  COleControlSite(const COleControlSite&) = delete;
  COleControlSite& operator=(const COleControlSite&) = delete;

  // Creates the control, then its window, then the event link. Failure in the first two steps is
  // returned, and the destructor releases whatever was already obtained. A control without events,
  // or one that refuses the sink, is still hosted and gives S_OK.
  HRESULT Connect(REFCLSID clsid) {
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  reinterpret_cast<void**>(&m_pControl));
    if (FAILED(hr)) return hr;
    CComPtr<IOleControlWindow> window;
    hr = m_pControl->QueryInterface(IID_IOleControlWindow, reinterpret_cast<void**>(&window));
    if (FAILED(hr)) return hr;
    HWND controlWnd = nullptr;
    hr = window->CreateControlWindow(m_hSite, &controlWnd);
    if (FAILED(hr)) return hr;
    IID events{};
    CComPtr<IConnectionPointContainer> container;
    if (SUCCEEDED(window->GetEventsIID(&events)) &&
        SUCCEEDED(m_pControl->QueryInterface(IID_IConnectionPointContainer,
                                             reinterpret_cast<void**>(&container))) &&
        SUCCEEDED(container->FindConnectionPoint(events, &m_pPoint))) {
      // Dropping the point after a failed Advise keeps Disconnect from calling Unadvise with a
      // cookie that was never issued.
      if (FAILED(m_pPoint->Advise(static_cast<IDispatch*>(this), &m_nCookie))) m_pPoint.Release();
    }
    return S_OK;
  }
  // Unsubscribes while the control is still held, then lets go of both. A second call does
  // nothing, because the pointers are null by then.
  void Disconnect() {
    if (m_pPoint) m_pPoint->Unadvise(m_nCookie);
    m_pPoint.Release();
    m_pControl.Release();
  }
  IUnknown* Control() const { return m_pControl; }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
      return S_OK;
    }
    // The events interface itself is answered by IDispatch, which every events interface is.
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The count is constant because a shared_ptr in the CWnd owns the site. That is also why
  // QueryInterface hands out the pointer without an AddRef.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Runs the handler synchronously, inside the control's own call. An event that arrives after the
  // site window is gone, or that has no handler, is dropped and still answered with S_OK.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    if (!::IsWindow(m_hSite)) return S_OK;
    CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hSite));
    CEventSinkMap* sinks = parent ? parent->GetEventSinkMap() : nullptr;
    if (sinks) sinks->Fire(static_cast<UINT>(::GetDlgCtrlID(m_hSite)), id, CEventArgs(params));
    return S_OK;
  }

 private:
  HWND m_hSite;
  CComPtr<IUnknown> m_pControl;
  CComPtr<IConnectionPoint> m_pPoint;
  DWORD m_nCookie = 0;
};

namespace {
LRESULT CALLBACK SiteWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    // The low and high words of lParam are the new client width and height; the first child is
    // taken to be the control's window.
    if (HWND child = ::GetWindow(hwnd, GW_CHILD))
      ::MoveWindow(child, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;  // the control covers the site
  return ::DefWindowProc(hwnd, message, wParam, lParam);
}

// Can be called before each creation: it returns early once the class is known.
void RegisterSiteClass() {
  WNDCLASS wc{};
  if (::GetClassInfo(nullptr, AfxOleSiteClassName, &wc)) return;
  wc.lpfnWndProc = &SiteWndProc;
  wc.lpszClassName = AfxOleSiteClassName;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  ::RegisterClass(&wc);
}
}  // namespace

// The site window has to exist before Connect, which passes its handle to the control as the
// parent. WS_CLIPCHILDREN keeps the site from painting over the control.
BOOL CWnd::CreateControl(const GUID& clsid, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                         UINT id) {
  RegisterSiteClass();
  if (!CreateEx(0, AfxOleSiteClassName, windowName, style | WS_CLIPCHILDREN, rect, parent, id)) return FALSE;
  auto site = std::make_shared<COleControlSite>(m_hWnd);
  if (FAILED(site->Connect(clsid))) {
    // The control is released while its window still exists; only then is the site window
    // destroyed.
    site.reset();
    DestroyWindow();
    return FALSE;
  }
  // Stored only after success, so GetControlUnknown stays null for a failed creation.
  m_pCtrlSite = std::move(site);
  // The control's window takes the site's size now; later sizes follow through WM_SIZE.
  CRect client;
  GetClientRect(&client);
  if (HWND child = ::GetWindow(m_hWnd, GW_CHILD))
    ::MoveWindow(child, 0, 0, client.Width(), client.Height(), TRUE);
  return TRUE;
}

BOOL CWnd::CreateControl(LPCTSTR progId, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                         UINT id) {
  if (!progId) return FALSE;
  BSTR wide = SysAllocStringFromCp936(progId);
  CLSID clsid;
  const HRESULT hr = CLSIDFromProgID(wide, &clsid);
  // Freed before the result is tested, so a failed lookup does not leak the string. The clsid is
  // read only when the lookup succeeded.
  SysFreeString(wide);
  return SUCCEEDED(hr) && CreateControl(clsid, windowName, style, rect, parent, id);
}

// The pointer is borrowed: no reference is added, so a caller that keeps it must take its own.
IUnknown* CWnd::GetControlUnknown() const { return m_pCtrlSite ? m_pCtrlSite->Control() : nullptr; }
