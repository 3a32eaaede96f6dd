// Bounded access to the fixed, NUL-terminated character arrays of wire and file records.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/base/CString.h"

// The text of a fixed array: up to its first NUL, never past its end.
template <size_t N>
CString FixedToString(const char (&field)[N]) {
  const void* nul = std::memchr(field, '\0', N);
  const size_t len = nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : N;
  return CString(field, static_cast<int>(len));
}

// Copies `src` into a fixed array, cut to fit and always NUL-terminated; the rest is zeroed.
template <size_t N>
void CopyToFixed(char (&field)[N], const char* src) {
  static_assert(N > 0);
  std::memset(field, 0, N);
  if (!src) return;
  std::memcpy(field, src, strnlen(src, N - 1));
}
