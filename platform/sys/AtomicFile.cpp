/*
 * Fills a temporary file beside the target and renames it into place. The order of calls is
 * Create, any number of Write calls, then Commit or Discard. Two members carry the state: m_fd is
 * valid while the file can still be written, and a non-empty m_temp means a temporary file still
 * has to be unlinked.
 */
#include "platform/sys/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {
std::function<void(const std::string&)>& BeforeReplaceHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// Gives "a" for "a/b", "/" for "/b" and "." for a bare "b".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable; a folder that cannot be opened or synced is not an error.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; EINTR
    // means nothing was written yet, and the same bytes are tried again.
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

void AtomicFile::SetBeforeReplaceHook(std::function<void(const std::string&)> hook) {
  BeforeReplaceHook() = std::move(hook);
}

bool AtomicFile::Create(const std::string& target) {
  Discard();
  const size_t slash = target.rfind('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  // For "data/a.txt" this is "data/.a.txt.XXXXXX", whose last six characters mkostemp replaces in
  // place. It has to be in the target's folder, because rename cannot cross file systems.
  std::string temp = folder + "." + name + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // A new file gets the usual permissions; a replaced one keeps its own.
  struct stat st {};
  const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  ::fchmod(fd, mode);
  m_fd = fd;
  m_target = target;
  m_temp = std::move(temp);
  return true;
}

bool AtomicFile::Commit() {
  if (m_fd < 0) {
    errno = EBADF;
    return false;
  }
  bool ok = ::fsync(m_fd) == 0;
  // Kept because the close and the clean-up in Discard can change errno. A failing close counts
  // only when fsync succeeded, so the first error is the one reported.
  int error = errno;
  if (::close(m_fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  m_fd = -1;
  if (ok) {
    try {
      if (BeforeReplaceHook()) BeforeReplaceHook()(m_target);
    } catch (...) {
      // The descriptor is closed by now, so this only unlinks the temporary file before the
      // exception goes on.
      Discard();
      throw;
    }
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
      ok = false;
      error = errno;
    } else {
      // After the rename the temporary name is gone; clearing it keeps the Discard below from
      // unlinking anything.
      m_temp.clear();
      SyncFolder(FolderOf(m_target));
    }
  }
  Discard();
  errno = error;
  return ok;
}

void AtomicFile::Discard() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_temp.empty()) ::unlink(m_temp.c_str());
  m_temp.clear();
}

bool AtomicFile::Write(const void* data, size_t size) {
  if (m_fd < 0) {
    errno = EBADF;
    return false;
  }
  return WriteAll(m_fd, static_cast<const char*>(data), size);
}

bool WriteFileAtomically(const std::string& target, const void* data, size_t size) {
  AtomicFile file;
  if (!file.Create(target)) return false;
  if (!file.Write(data, size)) {
    const int error = errno;
    file.Discard();
    errno = error;
    return false;
  }
  return file.Commit();
}
