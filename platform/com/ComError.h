// _com_error: a failed HRESULT carried as an exception.
#pragma once

#include <string>

#include "platform/base/WinTypes.h"

class _com_error {
 public:
  explicit _com_error(HRESULT hr) : m_hr(hr) {}
  HRESULT Error() const { return m_hr; }
  // A short description of the code, e.g. "0x80040154 class not registered".
  std::string ErrorMessage() const;

 private:
  HRESULT m_hr;
};

[[noreturn]] inline void _com_issue_error(HRESULT hr) { throw _com_error(hr); }
// Throws _com_error when `hr` failed.
inline void ThrowIfFailed(HRESULT hr) {
  if (FAILED(hr)) _com_issue_error(hr);
}
