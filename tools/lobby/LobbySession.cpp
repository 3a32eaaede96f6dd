#include "tools/lobby/LobbySession.h"

#include "platform/com/ComApi.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/LocalServer.h"

int RunLobbySession(const LobbyTable& table, const volatile sig_atomic_t& stop, std::FILE* out, std::FILE* err) {
  // The game window holds the sink through the connection until the connection is closed below,
  // so it lives as long as the whole session, whatever call fails.
  CAgreeOrNotSink sink([out](SHORT roomno, SHORT isagree, LONG joined) {
    std::fprintf(out, "AgreeOrNot roomno=%d isagree=%d joined_id=%ld\n", roomno, isagree, static_cast<long>(joined));
    std::fflush(out);
  });
  int status = 0;
  try {
    CComPtr<IStartGame> game;
    const HRESULT hr = CoCreateInstance(CLSID_StartGame, nullptr, CLSCTX_LOCAL_SERVER, IID_IStartGame,
                                        reinterpret_cast<void**>(&game));
    if (hr == REGDB_E_CLASSNOTREG)
      std::fprintf(err, "tavelo-lobby: StartGame is not registered; run the game window once (tavelo -RegServer)\n");
    ThrowIfFailed(hr);

    ThrowIfFailed(MakeLobbyCalls(game, table));
    // Connected once the window is on its way: its answers come only to questions the lobby asks
    // later (Join_Team), and the connection's round trips would otherwise come before the window's
    // first frame.
    const DWORD cookie = AdviseAgreeOrNot(game, &sink);
    std::fprintf(out, "tavelo-lobby: the game window is open; Ctrl-C lets it go\n");
    std::fflush(out);

    // The game window's process ends when its window closes; the connection goes with it.
    while (!stop && ComLocalServer::Instance().HasConnections()) ComLocalServer::Instance().Pump(200);
    if (!stop) std::fprintf(out, "tavelo-lobby: the game window has closed\n");
    UnadviseAgreeOrNot(game, cookie);
    game.Release();
  } catch (const _com_error& e) {
    std::fprintf(err, "tavelo-lobby: %s\n", e.ErrorMessage().c_str());
    status = 1;
  }
  ComLocalServer::Instance().Shutdown();
  return status;
}
