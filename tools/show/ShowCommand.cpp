/*
 * Splits the argument at its "#" signs, converts the numeric fields strictly and fills the
 * caller's struct only once every number has parsed. An empty file name is the one failure found
 * after the struct has been filled.
 */
#include "tools/show/ShowCommand.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

bool ToNumber(const std::string& s, long long* out) {
  if (s.empty()) return false;
  // strtoll sets errno on overflow but does not clear it, so an old error would reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  *out = std::strtoll(s.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

}  // namespace

bool ParseShowCommand(const std::string& argument, ShowCommand* out) {
  if (!out || argument.size() < 2 || argument[0] != '/') return false;
  std::vector<std::string> fields;
  std::size_t start = 1;
  for (int i = 0; i < 6; ++i) {
    const std::size_t hash = argument.find('#', start);
    if (hash == std::string::npos) return false;
    fields.push_back(argument.substr(start, hash - start));
    start = hash + 1;
  }
  const std::size_t last = argument.rfind('#');
  // "/a#1#2#3#4#5#hi##1" gives the text "hi#"; in "/a#1#2#3#4#5#1" the last "#" lies before start.
  if (last == std::string::npos || last < start) return false;  // no flag after the text
  long long v[6] = {};
  for (int i = 1; i < 6; ++i)
    if (!ToNumber(fields[static_cast<std::size_t>(i)], &v[i])) return false;
  long long windowless = 0;
  if (!ToNumber(argument.substr(last + 1), &windowless)) return false;
  out->file = fields[0];
  out->left = static_cast<int>(v[1]);
  out->top = static_cast<int>(v[2]);
  out->right = static_cast<int>(v[3]);
  out->bottom = static_cast<int>(v[4]);
  out->anchor = static_cast<std::intptr_t>(v[5]);
  out->text = argument.substr(start, last - start);
  out->windowless = static_cast<int>(windowless);
  return !out->file.empty();
}
