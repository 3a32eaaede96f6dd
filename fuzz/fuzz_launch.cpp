// The stand-in lobby's launch file on arbitrary text, then the table read from it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/lobby/LobbyLaunch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  LaunchFile file;
  std::string error;
  if (!file.Parse(std::string(reinterpret_cast<const char*>(data), size), &error)) return 0;
  LobbyTable table;
  ReadLobbyTable(file, &table, &error);
  return 0;
}
