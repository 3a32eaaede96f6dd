/*
 * Implements a few Windows file calls with their POSIX counterparts. Path arguments arrive in
 * CP936 and pass through Host, which takes null as an empty path; the current folder comes back
 * the other way through FromHostPath.
 */
#include "platform/sys/FileApi.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/base/HostPath.h"

namespace {
std::string Host(LPCSTR path) { return ToHostPath(std::string_view(path ? path : "")); }
}  // namespace

CString GetCurrentDirectoryString() {
  std::string buffer(256, '\0');
  // ERANGE means the buffer is too small, so it doubles from 256 until the path fits. Other errors
  // give an empty string, which GetCurrentDirectory reports as 0.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return CString();
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::strlen(buffer.c_str()));
  return FromHostPath(buffer);
}

DWORD GetCurrentDirectory(DWORD bufferLength, LPSTR buffer) {
  const CString folder = GetCurrentDirectoryString();
  if (folder.IsEmpty()) return 0;
  const auto length = static_cast<DWORD>(folder.GetLength());
  // For a folder of 10 bytes, a buffer of 10 is too small and the result is 11; a buffer of 11 is
  // filled and the result is 10.
  if (!buffer || bufferLength < length + 1) return length + 1;
  std::memcpy(buffer, folder.GetString(), length + 1);
  return length;
}

BOOL SetCurrentDirectory(LPCSTR path) { return ::chdir(Host(path).c_str()) == 0; }

BOOL CreateDirectory(LPCSTR path, void*) { return ::mkdir(Host(path).c_str(), 0755) == 0; }

DWORD GetFileAttributes(LPCSTR path) {
  std::string host = Host(path);
  struct stat st {};
  if (host.empty() || ::stat(host.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
  DWORD attributes = 0;
  if (S_ISDIR(st.st_mode)) {
    attributes = FILE_ATTRIBUTE_DIRECTORY;
  } else {
    attributes = ::access(host.c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
  }
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  // Trailing slashes are gone here, so "a/.git/" is judged by ".git".
  const size_t slash = host.rfind('/');
  const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes;
}

BOOL DeleteFile(LPCSTR path) {
  const std::string host = Host(path);
  // lstat looks at a link itself, so a link to a folder can be deleted and the folder stays.
  struct stat st {};
  // DeleteFile removes files only, never folders.
  if (::lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
  return ::unlink(host.c_str()) == 0;
}
