// CArchive: the framework's binary stream over a CFile, in its byte format. Numbers are
// little-endian; a CString is its length in bytes (one byte below 0xFF; else 0xFF and a 16-bit
// length below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length) followed by its bytes.
//
// Reading past the end of the file, or a string longer than what is left of the file, throws
// CArchiveException(endOfFile) before anything is allocated; the file's own errors come as
// CFileException. A reader of outside files can also set a longest string.
#pragma once

#include <vector>

#include "platform/base/CString.h"
#include "platform/mfc/Exception.h"

class CFile;

class CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

  CArchive(CFile* file, UINT mode, int bufSize = 4096);
  // A storing archive that was not closed flushes what it holds, ignoring errors.
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return !IsLoading(); }
  CFile* GetFile() const { return m_pFile; }

  // Reads up to `count` bytes; fewer only at the end of the file.
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  void Flush();
  void Close();
  // Drops the archive without writing what it holds.
  void Abort();
  // Loading: a string longer than this throws CArchiveException(badIndex) before it is read.
  void SetMaxStringLength(DWORD length) { m_nMaxString = length; }

  CArchive& operator<<(BYTE v);
  CArchive& operator<<(WORD v);
  CArchive& operator<<(SHORT v);
  CArchive& operator<<(LONG v);
  CArchive& operator<<(DWORD v);
  CArchive& operator<<(double v);
  CArchive& operator<<(const CString& v);
  CArchive& operator>>(BYTE& v);
  CArchive& operator>>(WORD& v);
  CArchive& operator>>(SHORT& v);
  CArchive& operator>>(LONG& v);
  CArchive& operator>>(DWORD& v);
  CArchive& operator>>(double& v);
  CArchive& operator>>(CString& v);

 private:
  void ReadExactly(void* buffer, UINT count);
  template <class T>
  void WriteLe(T v);
  template <class T>
  T ReadLe();
  // Bytes that can still be read: what is buffered and what is left of the file.
  ULONGLONG Remaining() const;
  [[noreturn]] void ThrowArchive(int cause) const;

  CFile* m_pFile;
  UINT m_nMode;
  std::vector<BYTE> m_buffer;
  size_t m_nCur = 0;  // loading: next byte to hand out; storing: bytes held
  size_t m_nMax = 0;  // loading: bytes in the buffer
  bool m_bClosed = false;
  DWORD m_nMaxString = 0xFFFFFFFF;
};
