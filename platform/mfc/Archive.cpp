/*
 * Moves typed values between memory and a CFile through one buffer. The stream operators use
 * WriteLe and ReadLe, which sit on Write and Read; using the wrong direction throws. When loading,
 * the bytes from m_nCur to m_nMax are still to be handed out; when storing, the first m_nCur bytes
 * wait for Flush. Call Close on a storing archive while its file is still open: it passes on write
 * errors, which the destructor swallows.
 */
#include "platform/mfc/Archive.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/mfc/File.h"

// The file is borrowed, not owned. The minimum of 128 bytes also covers a zero or negative
// bufSize; with an empty buffer, Write would loop without progress.
CArchive::CArchive(CFile* file, UINT mode, int bufSize)
    : m_pFile(file), m_nMode(mode), m_buffer(static_cast<size_t>(std::max(bufSize, 128))) {}

CArchive::~CArchive() {
  if (m_bClosed || !m_pFile || IsLoading() || (m_nMode & bNoFlushOnDelete)) return;
  try {
    Flush();
  } catch (const CException&) {
    // A destructor cannot report it; the file's own Close will.
  }
}

void CArchive::ThrowArchive(int cause) const {
  throw CArchiveException(cause, m_pFile ? m_pFile->GetFilePath().GetString() : nullptr);
}

UINT CArchive::Read(void* buffer, UINT count) {
  if (!IsLoading()) ThrowArchive(CArchiveException::writeOnly);
  if (!m_pFile) ThrowArchive(CArchiveException::genericException);
  auto* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  while (done < count) {
    // The file is touched only when the buffer is used up, which keeps the bytes in order. With
    // 100 bytes buffered and a 4096-byte buffer, a read of 5000 copies those 100 and takes the
    // other 4900 straight from the file.
    if (m_nCur == m_nMax) {
      // Large reads bypass the buffer.
      if (count - done >= m_buffer.size()) {
        const UINT n = m_pFile->Read(out + done, count - done);
        done += n;
        break;
      }
      m_nMax = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
      m_nCur = 0;
      // Nothing more in the file: the caller gets a short count, which ReadExactly turns into an
      // exception.
      if (m_nMax == 0) break;
    }
    const size_t n = std::min<size_t>(count - done, m_nMax - m_nCur);
    std::memcpy(out + done, m_buffer.data() + m_nCur, n);
    m_nCur += n;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CArchive::ReadExactly(void* buffer, UINT count) {
  if (Read(buffer, count) != count) ThrowArchive(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count) {
  if (IsLoading()) ThrowArchive(CArchiveException::readOnly);
  if (!m_pFile) ThrowArchive(CArchiveException::genericException);
  const auto* in = static_cast<const BYTE*>(buffer);
  while (count > 0) {
    // Flushes only when more bytes need room, so data that exactly fills the buffer stays there
    // until the next Write, Flush or Close.
    if (m_nCur == m_buffer.size()) Flush();
    const size_t n = std::min<size_t>(count, m_buffer.size() - m_nCur);
    std::memcpy(m_buffer.data() + m_nCur, in, n);
    m_nCur += n;
    in += n;
    count -= static_cast<UINT>(n);
  }
}

void CArchive::Flush() {
  if (IsLoading() || m_nCur == 0) return;
  if (!m_pFile) ThrowArchive(CArchiveException::genericException);
  // The count is reset before the file is written. If that write throws, the held bytes are
  // dropped and the destructor does not write them again.
  const size_t n = m_nCur;
  m_nCur = 0;
  m_pFile->Write(m_buffer.data(), static_cast<UINT>(n));
  m_pFile->Flush();
}

void CArchive::Close() {
  if (m_bClosed) return;
  // If this throws, the archive is not yet marked closed and keeps its file.
  Flush();
  m_bClosed = true;
  m_pFile = nullptr;
}

// With the file pointer cleared, a later Read or Write in the archive's own direction throws
// genericException.
void CArchive::Abort() {
  m_bClosed = true;
  m_pFile = nullptr;
}

// Needs a file. Its position is already past the buffered bytes, so they are added: after 10 bytes
// of a 1000-byte file read through a 4096-byte buffer, 990 + 0 remain. The comparison keeps the
// unsigned subtraction from wrapping.
ULONGLONG CArchive::Remaining() const {
  const ULONGLONG length = m_pFile->GetLength();
  const ULONGLONG position = m_pFile->GetPosition();
  return (m_nMax - m_nCur) + (length > position ? length - position : 0);
}

template <class T>
void CArchive::WriteLe(T v) {
  BYTE bytes[sizeof(T)];
  std::memcpy(bytes, &v, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
  Write(bytes, sizeof(T));
}

template <class T>
T CArchive::ReadLe() {
  BYTE bytes[sizeof(T)];
  ReadExactly(bytes, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
  T v;
  std::memcpy(&v, bytes, sizeof(T));
  return v;
}

// Nothing in the stream marks a value's type, so a reader must use the same types in the same
// order as the writer.
CArchive& CArchive::operator<<(BYTE v) { return WriteLe(v), *this; }
CArchive& CArchive::operator<<(WORD v) { return WriteLe(v), *this; }
CArchive& CArchive::operator<<(SHORT v) { return WriteLe(v), *this; }
CArchive& CArchive::operator<<(LONG v) { return WriteLe(v), *this; }
CArchive& CArchive::operator<<(DWORD v) { return WriteLe(v), *this; }
CArchive& CArchive::operator<<(double v) { return WriteLe(v), *this; }
CArchive& CArchive::operator>>(BYTE& v) { return v = ReadLe<BYTE>(), *this; }
CArchive& CArchive::operator>>(WORD& v) { return v = ReadLe<WORD>(), *this; }
CArchive& CArchive::operator>>(SHORT& v) { return v = ReadLe<SHORT>(), *this; }
CArchive& CArchive::operator>>(LONG& v) { return v = ReadLe<LONG>(), *this; }
CArchive& CArchive::operator>>(DWORD& v) { return v = ReadLe<DWORD>(), *this; }
CArchive& CArchive::operator>>(double& v) { return v = ReadLe<double>(), *this; }

// Length 200 is written as C8, 300 as FF 2C 01, and 65534 as FF FF FF FE FF 00 00, because FFFE in
// the 16-bit field has another meaning.
CArchive& CArchive::operator<<(const CString& v) {
  const auto length = static_cast<DWORD>(v.GetLength());
  if (length < 0xFF) {
    *this << static_cast<BYTE>(length);
  } else if (length < 0xFFFE) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
  } else {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << length;
  }
  Write(v.GetString(), length);
  return *this;
}

CArchive& CArchive::operator>>(CString& v) {
  DWORD length = ReadLe<BYTE>();
  if (length == 0xFF) {
    length = ReadLe<WORD>();
    // 0xFFFE marks a UTF-16 string, which this program never writes.
    if (length == 0xFFFE) ThrowArchive(CArchiveException::badSchema);
    if (length == 0xFFFF) length = ReadLe<DWORD>();
  }
  // Both checks come before the allocation, so a false length in a damaged file cannot request
  // gigabytes. The target is assigned last and keeps its old value if anything throws.
  if (length > m_nMaxString) ThrowArchive(CArchiveException::badIndex);
  if (length > Remaining()) ThrowArchive(CArchiveException::endOfFile);
  std::string bytes(length, '\0');
  ReadExactly(bytes.data(), length);
  v = CString(std::move(bytes));
  return *this;
}
