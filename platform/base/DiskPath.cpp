#include "platform/base/DiskPath.h"

#include <algorithm>

#include "platform/base/Cp936.h"
#include "platform/base/WideChar.h"

std::string DiskPathFromCp936(std::string_view cp936Path) {
  // Converting first keeps a trail byte 0x5C of a double-byte character out of the replacement.
  std::string utf8 = Cp936ToUtf8(cp936Path);
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  return utf8;
}

std::string DiskPathFromUtf16(std::u16string_view utf16Path) {
  std::string utf8 = Utf16ToUtf8(utf16Path);
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  return utf8;
}
