// MD5 message digest as RFC 1321 defines it. The frame digests use the one-shot Md5OfBuffer.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/WinTypes.h"

class CMD5Checksum {
 public:
  CMD5Checksum();
  virtual ~CMD5Checksum() = default;

  void Update(const BYTE* data, size_t n);
  // Completes the input (padding and bit count) and writes the 16 digest bytes. The object is
  // spent afterwards; make a new one for the next digest.
  void Final(BYTE out[16]);
  // The same digest as 32 lower-case hexadecimal digits.
  std::string FinalHex();

  // One-shot digests as hexadecimal text, of a byte block and of a file read in pieces of 1024 bytes
  // (empty text when the file does not open).
  static std::string GetMD5(const BYTE* data, size_t n);
  static std::string GetMD5OfFile(const char* path);

 private:
  void Transform(const BYTE block[64]);

  BYTE m_lpszBuffer[64];
  DWORD m_nCount[2];  // bit count of the input, low word first
  DWORD m_lMD5[4];    // chaining values
};

// One-shot digest of n bytes into 16 raw bytes; returns 1.
int Md5OfBuffer(const BYTE* data, size_t n, BYTE out[16]);
