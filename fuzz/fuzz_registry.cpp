// The registry store's hive file on arbitrary bytes: read, queried, changed and written back.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_files.h"
#include "platform/sys/Registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  // The variable must be set before RegistryFolder is called. Once is enough, as the scratch
  // folder stays the same for the whole process.
  static const bool once = [] { return ::setenv("TAVELO_REGISTRY", (FuzzScratchFolder() + "/reg").c_str(), 1) == 0; }();
  (void)once;
  const std::string folder = RegistryFolder();
  if (folder.empty()) return 0;
  // Each input replaces the whole file, so the value set by the previous run is not left in it.
  WriteFuzzFile(folder + "/HKCR.reg", data, size);
  CString value;
  RegGetString(HKEY_CLASSES_ROOT, "CLSID\\{3C276379-852A-406D-98F4-060ED003C5CF}\\LocalServer32", nullptr, &value);
  DWORD number = 0;
  RegGetDword(HKEY_CLASSES_ROOT, "a", "b", &number);
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, "", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    char buffer[64];
    // n goes in as the room in buffer, 64 bytes, which bounds what the query may write.
    DWORD type = 0, n = sizeof buffer;
    RegQueryValueEx(key, "", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &n);
    RegCloseKey(key);
  }
  RegSetValue(HKEY_CLASSES_ROOT, ".gor", REG_SZ, "x", 0);  // read, changed, written back
  return 0;
}
