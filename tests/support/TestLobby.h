// The lobby installed for one test: the registry store in a folder of the test's own, holding
// HKLM\SoftWare\Brivanto "AppPath" = the lobby folder the build made (examples/lobby with the
// generated head pictures). Without a lobby the person list shows its "no lobby" message box.
#pragma once

#include <stdlib.h>

#include <string>

#include "platform/sys/Registry.h"
#include "tests/support/TempDir.h"

class TestLobby {
 public:
  // With `installed` false the store is empty: no lobby.
  explicit TestLobby(bool installed = true) {
    const char* before = ::getenv("TAVELO_REGISTRY");
    m_hadBefore = before != nullptr;
    if (before) m_before = before;
    ::setenv("TAVELO_REGISTRY", (m_dir / "registry").c_str(), 1);
    if (installed) Install(Folder());
  }
  ~TestLobby() {
    if (m_hadBefore) {
      ::setenv("TAVELO_REGISTRY", m_before.c_str(), 1);
    } else {
      ::unsetenv("TAVELO_REGISTRY");
    }
  }
  TestLobby(const TestLobby&) = delete;
  TestLobby& operator=(const TestLobby&) = delete;

  // The lobby folder of the build.
  static std::string Folder() { return TAVELO_TEST_LOBBY_DIR; }
  static void Install(const std::string& folder) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                       nullptr) == ERROR_SUCCESS) {
      RegSetValueEx(key, "AppPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                    static_cast<DWORD>(folder.size() + 1));
      RegCloseKey(key);
    }
  }
  const TempDir& Dir() const { return m_dir; }

 private:
  TempDir m_dir;
  bool m_hadBefore = false;
  std::string m_before;
};
