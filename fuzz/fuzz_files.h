// Shared parts of the targets whose input is a file: one scratch folder per fuzzing process, and
// writing the input into it under the name the reader looks for.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

inline const std::string& FuzzScratchFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/tavelo-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  return folder;
}

inline void WriteFuzzFile(const std::string& path, const std::uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
