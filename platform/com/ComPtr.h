// A smart pointer that holds one reference to an interface.
#pragma once

#include <utility>

#include "platform/com/Unknown.h"

// Owns one reference to an interface: copying adds a reference, moving and Detach hand it over,
// and destruction releases it.
template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  CComPtr(T* p) : m_p(p) {
    if (m_p) m_p->AddRef();
  }
  CComPtr(const CComPtr& o) : CComPtr(o.m_p) {}
  CComPtr(CComPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
  ~CComPtr() { Release(); }
  CComPtr& operator=(T* p) {
    // AddRef comes before Release, so assigning the pointer already held cannot destroy the
    // object.
    if (p) p->AddRef();
    Release();
    m_p = p;
    return *this;
  }
  CComPtr& operator=(const CComPtr& o) { return *this = o.m_p; }
  CComPtr& operator=(CComPtr&& o) noexcept {
    if (this != &o) {
      Release();
      m_p = std::exchange(o.m_p, nullptr);
    }
    return *this;
  }
  void Release() {
    // The member is cleared first, so code run by the release finds this pointer empty.
    if (T* p = std::exchange(m_p, nullptr)) p->Release();
  }
  // Takes over a reference the caller already holds.
  void Attach(T* p) {
    Release();
    m_p = p;
  }
  T* Detach() { return std::exchange(m_p, nullptr); }
  T** operator&() {
    // Taking the address empties the pointer, so an out-parameter overwrites no held reference.
    Release();
    return &m_p;
  }
  T* operator->() const { return m_p; }
  operator T*() const { return m_p; }
  T* p() const { return m_p; }

 private:
  T* m_p = nullptr;
};
