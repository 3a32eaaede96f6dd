/*
 * Picks the folder's path from the environment or the user id, creates it, then checks what really
 * stands there before returning it.
 */
#include "platform/sys/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

std::string RuntimeFolder() {
  std::string folder;
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg)
    folder = std::string(xdg) + "/tavelo";
  else
    folder = "/tmp/tavelo-" + std::to_string(::getuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  struct stat st;
  // lstat does not follow a symbolic link, so a link at this path fails the directory test.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
    return std::string();
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return std::string();
  return folder;
}
