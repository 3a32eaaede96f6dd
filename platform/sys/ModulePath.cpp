/*
 * Gives the running program's path, and the folder cut from it, unless a test has set another
 * path, which then serves for both.
 */
#include "platform/sys/ModulePath.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/base/HostPath.h"

namespace {
CString& TestPath() {
  static CString path;
  return path;
}

std::string ReadSelfExe() {
  // readlink does not say how long the target is, so grow until it fits.
  std::vector<char> buf(256);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return std::string();
    // readlink cuts a long path silently, so a result that fills the buffer may be incomplete and
    // only a shorter one is taken.
    if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
    buf.resize(buf.size() * 2);
  }
}
}  // namespace

CString GetModulePath() {
  if (!TestPath().IsEmpty()) return TestPath();
  return FromHostPath(ReadSelfExe());
}

CString GetModuleFolder() {
  const CString path = GetModulePath();
  const int sep = ReverseFindPathSeparator(path);
  // "/opt/x/app" gives "/opt/x/"; an unreadable link leaves no separator and gives an empty
  // folder.
  return sep < 0 ? CString() : path.Left(sep + 1);
}

void SetModulePathForTesting(const char* path) { TestPath() = path ? path : ""; }
