// One heap byte block in which a frame or a body is assembled. It keeps no length: its user knows
// how many bytes it asked for. Filled once; one owner, never copied.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/base/WinTypes.h"

class MessageBuffer {
 public:
  MessageBuffer() = default;
  MessageBuffer(const MessageBuffer&) = delete;
  MessageBuffer& operator=(const MessageBuffer&) = delete;

  // A copy of n bytes.
  void Copy(const void* data, size_t n);
  // The first n bytes of a, then m bytes of b, in one new block.
  void Join(const void* a, size_t n, const void* b, size_t m);
  // Three ranges in one new block that is zero-filled first (a null range adds zeros).
  void Join3(const void* a, size_t n, const void* b, size_t m, const void* c, size_t k);

  BYTE* GetData() const { return m_pData.get(); }

 private:
  std::unique_ptr<BYTE[]> m_pData;
};

// Copies count bytes.
void CopyBytes(void* destination, const void* source, size_t count);
