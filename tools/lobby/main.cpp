// tavelo-lobby: the stand-in lobby. It reads a launch file, creates StartGame through COM as a
// lobby does (the game window's program is started from the registry when it is not running),
// makes a lobby's calls ending with ShowWindow, prints every AgreeOrNot, and lets go of the object
// when the game window has closed or on Ctrl-C.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/com/ComApi.h"
#include "platform/com/LocalServer.h"
#include "platform/sys/Registry.h"
#include "tools/lobby/LobbyLaunch.h"
#include "tools/lobby/LobbySession.h"

namespace {
volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// The lobby's installation: HKLM\SoftWare\Brivanto "AppPath" names its folder (the head pictures
// of the person list and the shows live there), here the lobby folder the build made, or the one
// named by TAVELO_LOBBY_FOLDER (a test gives each player a folder of its own).
void InstallLobbyFolder() {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                     nullptr) != ERROR_SUCCESS)
    return;
  const char* chosen = std::getenv("TAVELO_LOBBY_FOLDER");
  const char* folder = chosen && *chosen ? chosen : TAVELO_LOBBY_FOLDER;
  RegSetValueEx(key, "AppPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder),
                static_cast<DWORD>(std::strlen(folder) + 1));
  RegCloseKey(key);
}

// Reaps the game window's process, waiting up to a few seconds for it to end.
void ReapServers() {
  for (pid_t pid : ComLocalServer::Instance().SpawnedServers()) {
    for (int i = 0; i < 250; ++i) {
      if (::waitpid(pid, nullptr, WNOHANG) != 0) break;
      timespec pause{0, 20 * 1000 * 1000};
      ::nanosleep(&pause, nullptr);
    }
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LAUNCH-FILE | --install\n  e.g. %s examples/lobby/local.ini\n", argv[0], argv[0]);
    return 2;
  }
  // Only the installation, for a game window that opens a record on its own.
  if (std::strcmp(argv[1], "--install") == 0) {
    InstallLobbyFolder();
    return 0;
  }
  LaunchFile file;
  LobbyTable table;
  std::string error;
  if (!file.Load(argv[1], &error) || !ReadLobbyTable(file, &table, &error)) {
    std::fprintf(stderr, "tavelo-lobby: %s: %s\n", argv[1], error.c_str());
    return 2;
  }

  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);

  InstallLobbyFolder();
  CoInitialize(nullptr);
  RegisterStartGameProxy();
  const int status = RunLobbySession(table, g_stop, stdout, stderr);
  ReapServers();
  CoUninitialize();
  return status;
}
