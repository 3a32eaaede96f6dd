// tavelo-lobby: the stand-in lobby. It reads a launch file, creates StartGame through COM as a
// lobby does (the game window's program is started from the registry when it is not running),
// makes a lobby's calls ending with ShowWindow, prints every AgreeOrNot, and lets go of the object
// when the game window has closed or on Ctrl-C.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>
#include <string>

#include "platform/com/ComApi.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/LocalServer.h"
#include "tools/lobby/LobbyLaunch.h"

namespace {
volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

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
    std::fprintf(stderr, "usage: %s LAUNCH-FILE\n  e.g. %s examples/lobby/local.ini\n", argv[0], argv[0]);
    return 2;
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

  CoInitialize(nullptr);
  RegisterStartGameProxy();
  int status = 0;
  try {
    CComPtr<IStartGame> game;
    const HRESULT hr = CoCreateInstance(CLSID_StartGame, nullptr, CLSCTX_LOCAL_SERVER, IID_IStartGame,
                                        reinterpret_cast<void**>(&game));
    if (hr == REGDB_E_CLASSNOTREG)
      std::fprintf(
          stderr,
          "tavelo-lobby: StartGame is not registered; run the game window once (tavelo -RegServer)\n");
    ThrowIfFailed(hr);

    CAgreeOrNotSink sink([](SHORT roomno, SHORT isagree, LONG joined) {
      std::printf("AgreeOrNot roomno=%d isagree=%d joined_id=%ld\n", roomno, isagree,
                  static_cast<long>(joined));
      std::fflush(stdout);
    });
    const DWORD cookie = AdviseAgreeOrNot(game, &sink);
    ThrowIfFailed(MakeLobbyCalls(game, table));
    std::printf("tavelo-lobby: the game window is open; Ctrl-C lets it go\n");
    std::fflush(stdout);

    // The game window's process ends when its window closes; the connection goes with it.
    while (!g_stop && ComLocalServer::Instance().HasConnections()) ComLocalServer::Instance().Pump(200);
    if (!g_stop) std::printf("tavelo-lobby: the game window has closed\n");
    UnadviseAgreeOrNot(game, cookie);
    game.Release();
  } catch (const _com_error& e) {
    std::fprintf(stderr, "tavelo-lobby: %s\n", e.ErrorMessage().c_str());
    status = 1;
  }
  ComLocalServer::Instance().Shutdown();
  ReapServers();
  CoUninitialize();
  return status;
}
