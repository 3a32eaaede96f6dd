// Shared parts of the targets whose input is a file: one scratch folder per fuzzing process, removed
// with what is in it when the process ends, and writing the input into it under the name the reader
// looks for.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class FuzzScratch {
 public:
  FuzzScratch() {
    char pattern[] = "/tmp/tavelo-fuzz-XXXXXX";
    if (const char* made = ::mkdtemp(pattern)) m_path = made;
  }
  // libFuzzer ends a finished run with exit(), which runs this; a crash leaves the folder for a look.
  ~FuzzScratch() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  FuzzScratch(const FuzzScratch&) = delete;
  FuzzScratch& operator=(const FuzzScratch&) = delete;
  // The folder, or /tmp when none could be made (which is never removed).
  const std::string& Path() const { return m_path.empty() ? kFallback : m_path; }

 private:
  inline static const std::string kFallback = "/tmp";
  std::string m_path;
};

inline const std::string& FuzzScratchFolder() {
  static const FuzzScratch scratch;
  return scratch.Path();
}

inline void WriteFuzzFile(const std::string& path, const std::uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
