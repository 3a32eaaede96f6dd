// The game window's command line: the input split at NUL bytes into arguments.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::vector<CString> args;
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != 0) continue;
    args.emplace_back(std::string(reinterpret_cast<const char*>(data) + start, i - start).c_str());
    start = i + 1;
  }
  ParseMirevoCommandLine(args);
  return 0;
}
