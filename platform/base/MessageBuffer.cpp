/*
 * Each fill replaces the block before copying, so pointers from an earlier GetData go stale and
 * the sources must not lie in the old block. At least one byte is allocated, so an empty fill
 * still gives a non-null pointer.
 */
#include "platform/base/MessageBuffer.h"

#include <cstring>

void MessageBuffer::Copy(const void* data, size_t n) {
  m_pData = std::make_unique<BYTE[]>(n ? n : 1);
  if (n) std::memcpy(m_pData.get(), data, n);
}

void MessageBuffer::Join(const void* a, size_t n, const void* b, size_t m) {
  m_pData = std::make_unique<BYTE[]>(n + m ? n + m : 1);
  if (n) std::memcpy(m_pData.get(), a, n);
  if (m) std::memcpy(m_pData.get() + n, b, m);
}

void MessageBuffer::Join3(const void* a, size_t n, const void* b, size_t m, const void* c, size_t k) {
  const size_t total = n + m + k;
  m_pData = std::make_unique<BYTE[]>(total ? total : 1);  // value-initialised: zero-filled
  if (a && n) std::memcpy(m_pData.get(), a, n);
  if (b && m) std::memcpy(m_pData.get() + n, b, m);
  if (c && k) std::memcpy(m_pData.get() + n + m, c, k);
}

void CopyBytes(void* destination, const void* source, size_t count) {
  // The ranges may overlap, and a zero count touches neither pointer.
  if (count) std::memmove(destination, source, count);
}
