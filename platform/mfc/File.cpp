/*
 * Reads and writes files through POSIX descriptors, and byte buffers in memory through the same
 * interface. Open either starts a replacement held by an AtomicFile or opens the path directly;
 * both ways leave the descriptor in m_fd, so reading, writing and seeking need not know which was
 * chosen. Close and Abort do have to tell them apart, because a replacement's descriptor belongs
 * to the AtomicFile. System errors are turned into a CFileException cause, which Open hands back
 * and the other operations throw.
 */
#include "platform/mfc/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/HostPath.h"
#include "platform/sys/AtomicFile.h"

int CFileException::OsErrorToException(int error) {
  switch (error) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return accessDenied;
    case EBADF:
      return invalidFile;
    case ENOSPC:
    case EDQUOT:
      return diskFull;
    case EIO:
      return hardIO;
    case EINVAL:
      return badSeek;
    default:
      return genericException;
  }
}

CFile::CFile() = default;

CFile::CFile(LPCTSTR fileName, UINT openFlags) {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) throw error;
}

CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  // Reopening drops whatever was open before, an uncommitted replacement included, so a caller who
  // wants to keep it must call Close first.
  Abort();
  m_strFileName = fileName;
  const std::string path = ToHostPath(std::string_view(fileName ? fileName : ""));
  const UINT access = openFlags & 0x3;
  const auto fail = [&](int os) {
    if (error) *error = CFileException(CFileException::OsErrorToException(os), os, fileName);
    return FALSE;
  };
  // The two low bits hold the access mode, 0 to 2; the value 3 names no mode.
  if (access == 0x3) return fail(EINVAL);
  if ((openFlags & modeCreate) && !(openFlags & modeNoTruncate)) {
    struct stat st {};
    // A directory is refused here, before a replacement for it is begun.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(EISDIR);
    auto replace = std::make_unique<AtomicFile>();
    if (!replace->Create(path)) return fail(errno);
    // The descriptor is only borrowed: m_pReplace keeps the owner alive for as long as m_fd is
    // used.
    m_fd = replace->Descriptor();
    m_pReplace = std::move(replace);
    return TRUE;
  }
  int flags = O_CLOEXEC | (access == modeRead ? O_RDONLY : access == modeWrite ? O_WRONLY : O_RDWR);
  // This path is reached with modeCreate only when modeNoTruncate is set too, so an existing file
  // keeps its bytes and is changed in place.
  if (openFlags & modeCreate) flags |= O_CREAT;
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return fail(errno);
  // Opening a directory for reading succeeds in POSIX, so the kind of file has to be checked after
  // the open.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail(EISDIR);
  }
  m_fd = fd;
  return TRUE;
}

void CFile::ThrowOsError(int error) const {
  throw CFileException(CFileException::OsErrorToException(error), error, m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_fd < 0) ThrowOsError(EBADF);
  UINT done = 0;
  while (done < count) {
    // One call may deliver less than was asked, so the loop asks for the remainder until the
    // buffer is full or read returns 0. With 60 bytes left, a request for 100 returns 60.
    const ssize_t n = ::read(m_fd, static_cast<char*>(buffer) + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowOsError(errno);
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  if (m_fd < 0) ThrowOsError(EBADF);
  UINT done = 0;
  while (done < count) {
    const ssize_t n = ::write(m_fd, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0) {
      // A signal arrived before anything was written; the same remainder is tried again. On other
      // errors the bytes written by earlier rounds stay in the file.
      if (errno == EINTR) continue;
      ThrowOsError(errno);
    }
    done += static_cast<UINT>(n);
  }
}

void CFile::Flush() {
  // CFile keeps no buffer of its own, since Write passes its bytes straight to the system, so only
  // the open state is checked.
  if (m_fd < 0) ThrowOsError(EBADF);
}

void CFile::Close() {
  if (m_pReplace) {
    // The object is put in the closed state before Commit, so that it is closed even when Commit
    // fails and this throws.
    m_fd = -1;
    std::unique_ptr<AtomicFile> replace = std::move(m_pReplace);
    if (!replace->Commit()) ThrowOsError(errno);
    return;
  }
  if (m_fd < 0) return;
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) ThrowOsError(errno);
}

void CFile::Abort() {
  if (m_pReplace) {
    // The AtomicFile owns the descriptor, so it must not be closed here as well.
    m_pReplace.reset();
  } else if (m_fd >= 0) {
    ::close(m_fd);
  }
  m_fd = -1;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (m_fd < 0) ThrowOsError(EBADF);
  // A value other than begin or current counts as end.
  const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
  const off_t at = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  if (at < 0) ThrowOsError(errno);
  return static_cast<ULONGLONG>(at);
}

ULONGLONG CFile::GetLength() const {
  if (m_fd < 0) ThrowOsError(EBADF);
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) ThrowOsError(errno);
  return static_cast<ULONGLONG>(st.st_size);
}

ULONGLONG CFile::GetPosition() const {
  if (m_fd < 0) ThrowOsError(EBADF);
  const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
  if (at < 0) ThrowOsError(errno);
  return static_cast<ULONGLONG>(at);
}

void CFile::Remove(LPCTSTR fileName) {
  if (::unlink(ToHostPath(std::string_view(fileName ? fileName : "")).c_str()) != 0)
    throw CFileException(CFileException::OsErrorToException(errno), errno, fileName);
}

UINT CMemFile::Read(void* buffer, UINT count) {
  const BYTE* data = m_bReadOnly ? m_pData : m_Own.data();
  const size_t size = static_cast<size_t>(GetLength());
  // The test against size comes first because size - m_nPos would wrap round after a seek past the
  // end. With 10 bytes, position 8 and count 5, n is 2 and the position becomes 10.
  const size_t n = m_nPos >= size ? 0 : std::min<size_t>(count, size - m_nPos);
  if (n > 0) std::memcpy(buffer, data + m_nPos, n);
  m_nPos += n;
  return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
  if (m_bReadOnly) ThrowOsError(EACCES);
  if (count == 0) return;
  // The buffer grows only when the write reaches past its end, and a gap left by a seek is filled
  // with zeros: with 4 bytes held, writing 2 at position 6 makes the size 8, and bytes 4 and 5 are
  // zero.
  if (m_Own.size() < m_nPos + count) m_Own.resize(m_nPos + count);
  std::memcpy(m_Own.data() + m_nPos, buffer, count);
  m_nPos += count;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
  const LONGLONG base = from == begin ? 0 : from == current ? static_cast<LONGLONG>(m_nPos)
                                                             : static_cast<LONGLONG>(GetLength());
  // A position before the start is refused and leaves m_nPos as it was; one past the end is
  // allowed, where Read returns 0 and Write extends the buffer.
  if (base + offset < 0) ThrowOsError(EINVAL);
  m_nPos = static_cast<size_t>(base + offset);
  return m_nPos;
}
