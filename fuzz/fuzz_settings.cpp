// The settings file Tavelo.ini on arbitrary bytes: the settings and its protocol section.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_files.h"
#include "table/IniFile.h"
#include "table/ProtocolSettings.h"
#include "table/Settings.h"
#include "wire/ProtocolValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string folder = FuzzScratchFolder() + "/";
  WriteFuzzFile(folder + "Tavelo.ini", data, size);
  LoadSettingsFrom(folder.c_str());
  CIniFile ini;
  ini.SetDirectory(folder.c_str());
  ini.SetName("Tavelo");
  if (ini.OpenRead()) {
    LoadProtocolValues(ini);
    ini.Close();
  }
  SetProtocolValues(DefaultProtocolValues());
  return 0;
}
