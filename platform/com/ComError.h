// _com_error: a failed HRESULT carried as an exception.
#pragma once

#include <string>

#include "platform/base/WinTypes.h"
#include "platform/com/Guid.h"

class _com_error {
 public:
  explicit _com_error(HRESULT hr, const IID& iid = GUID_NULL) : m_hr(hr), m_iid(iid) {}
  HRESULT Error() const { return m_hr; }
  // The interface whose call failed (the null GUID when not known).
  const IID& GUID() const { return m_iid; }
  // A short description of the code, e.g. "0x80040154 class not registered".
  std::string ErrorMessage() const;

 private:
  HRESULT m_hr;
  IID m_iid;
};

[[noreturn]] inline void _com_issue_error(HRESULT hr) { throw _com_error(hr); }
// The error of a call on the interface `iid` (the object is not asked for more error details).
[[noreturn]] inline void _com_issue_errorex(HRESULT hr, const void* /*object*/, const IID& iid) {
  throw _com_error(hr, iid);
}
// Throws _com_error when `hr` failed.
inline void ThrowIfFailed(HRESULT hr) {
  if (FAILED(hr)) _com_issue_error(hr);
}
// The same for a call on the interface `iid`, whose error the exception names.
inline void ThrowIfFailed(HRESULT hr, const IID& iid) {
  if (FAILED(hr)) _com_issue_errorex(hr, nullptr, iid);
}
// A call on an interface pointer that may be missing: a null pointer raises E_POINTER.
template <class Itf>
Itf& InterfaceOrThrow(Itf* itf, const IID& iid) {
  if (!itf) _com_issue_errorex(E_POINTER, nullptr, iid);
  return *itf;
}
