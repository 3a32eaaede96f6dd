// CFile over a file on disk, and CMemFile over bytes in memory. Names are CP936 program paths
// (a backslash is a folder separator). Open reports failure; the other operations throw
// CFileException.
//
// A file opened with modeCreate and without modeNoTruncate replaces its target only when Close
// succeeds: until then the bytes go to a temporary file beside it, and a file that is aborted or
// destroyed without Close leaves the target as it was.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/mfc/Exception.h"

class AtomicFile;

class CFile : public CObject {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile();
  // Opens at once and throws CFileException when that fails.
  CFile(LPCTSTR fileName, UINT openFlags);
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // The share flags are accepted and have no effect.
  virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
  // Reads up to `count` bytes; fewer only at the end of the file.
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual void Flush();
  // Closes the file; a replacing file is put in place of its target here.
  virtual void Close();
  // Closes without throwing; a replacing file is thrown away.
  virtual void Abort();
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  virtual ULONGLONG GetLength() const;
  virtual ULONGLONG GetPosition() const;
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  BOOL IsOpen() const { return m_fd >= 0; }
  const CString& GetFilePath() const { return m_strFileName; }

  static void Remove(LPCTSTR fileName);

 protected:
  [[noreturn]] void ThrowOsError(int error) const;

 private:
  int m_fd = -1;
  CString m_strFileName;
  std::unique_ptr<AtomicFile> m_pReplace;
};

// A file in memory: over bytes it does not own (read only), or over a buffer of its own that
// grows as it is written.
class CMemFile : public CFile {
 public:
  CMemFile() = default;
  CMemFile(const BYTE* data, UINT size) : m_pData(data), m_nSize(size), m_bReadOnly(true) {}

  BOOL Open(LPCTSTR, UINT, CFileException* = nullptr) override { return FALSE; }
  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  void Flush() override {}
  void Close() override {}
  void Abort() override {}
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetLength() const override { return m_bReadOnly ? m_nSize : m_Own.size(); }
  ULONGLONG GetPosition() const override { return m_nPos; }
  // The bytes written so far.
  const std::vector<BYTE>& GetWritten() const { return m_Own; }

 private:
  const BYTE* m_pData = nullptr;
  size_t m_nSize = 0;
  bool m_bReadOnly = false;
  std::vector<BYTE> m_Own;
  size_t m_nPos = 0;
};
