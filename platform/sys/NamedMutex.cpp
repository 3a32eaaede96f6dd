/*
 * Turns a mutex name into a lock file in the runtime folder and holds it with flock, next to a
 * process-wide set of the paths held here. g_heldLock guards the set, which changes together with
 * the file lock.
 */
#include "platform/sys/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <mutex>
#include <set>

#include "platform/sys/RuntimeFolder.h"

namespace {
std::string LockPath(const char* name) {
  const std::string folder = RuntimeFolder();
  if (folder.empty() || !name || !*name) return std::string();
  std::string safe;
  // Separators become underscores so that the name stays one file in the folder; "a/b" and "a_b"
  // are thus the same mutex.
  for (const char* p = name; *p; ++p) safe += (*p == '/' || *p == '\\') ? '_' : *p;
  return folder + "/" + safe + ".mutex";
}

// flock is per open file, so a second CNamedMutex of this process must be refused here.
std::mutex g_heldLock;
std::set<std::string> g_held;
}  // namespace

bool CNamedMutex::Exists(const char* name) {
  const std::string path = LockPath(name);
  if (path.empty()) return false;
  {
    std::lock_guard<std::mutex> guard(g_heldLock);
    if (g_held.count(path)) return true;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Shared locks do not exclude each other, so two probes at once both succeed, while an exclusive
  // holder makes this fail.
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

bool CNamedMutex::Create(const char* name) {
  // Has to come before the guard below, since Release locks g_heldLock itself and std::mutex is
  // not recursive.
  Release();
  const std::string path = LockPath(name);
  if (path.empty()) return false;
  std::lock_guard<std::mutex> guard(g_heldLock);
  if (g_held.count(path)) return false;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  m_path = path;
  g_held.insert(path);
  return true;
}

void CNamedMutex::Release() {
  if (m_fd < 0) return;
  std::lock_guard<std::mutex> guard(g_heldLock);
  g_held.erase(m_path);
  ::close(m_fd);
  m_fd = -1;
}
