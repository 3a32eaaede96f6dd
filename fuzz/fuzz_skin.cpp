// A skin's config.ini on arbitrary bytes, read as the skin manager reads it (with the rectangles
// it builds from points and sizes).
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_files.h"
#include "looks/SkinManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string program = FuzzScratchFolder() + "/";
  static const bool made = [&] {
    std::error_code ec;
    std::filesystem::create_directories(program + "skin/image/1024", ec);
    return !ec;
  }();
  if (!made) return 0;
  WriteFuzzFile(program + "skin/image/1024/config.ini", data, size);
  CSkinManager skin;
  skin.LoadFrom(program.c_str(), 1024);
  return 0;
}
