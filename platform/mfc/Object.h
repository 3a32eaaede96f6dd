// The roots of the framework's class tree and the run-time class records that document templates
// use to make frames, views and documents.
#pragma once

#include <typeinfo>

#include "platform/base/WinTypes.h"

class CObject {
 public:
  virtual ~CObject() = default;
};

class CCmdTarget : public CObject {};

// Makes objects of one class; RuntimeClass<T>() gives the record of T.
struct CRuntimeClass {
  const char* m_lpszClassName = nullptr;
  CObject* (*m_pfnCreateObject)() = nullptr;
  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

template <class T>
CRuntimeClass* RuntimeClass() {
  static CRuntimeClass rc{typeid(T).name(), []() -> CObject* { return new T; }};
  return &rc;
}
