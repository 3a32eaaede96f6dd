// The stand-in lobby's session against a game window that refuses the lobby's calls.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/StartGameInterface.h"
#include "platform/com/ComApi.h"
#include "platform/com/LocalServer.h"
#include "tests/platform/sys/SysTestSupport.h"
#include "tests/support/FakeComObject.h"
#include "tools/lobby/LobbySession.h"

namespace {

// A StartGame that takes sinks and fails every call made on it.
class RefusingGame final : public testsupport::FakeDispatchObject {
 public:
  RefusingGame() : FakeDispatchObject(DIID__IStartGameEvents, IID_IStartGame) {}
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_FAIL; }
};

// The sink the session connects is held by the game window until the session closes the
// connection; a failed call must not end the sink's life before that.
TEST(LobbySession, AFailedCallEndsTheSessionWithTheSinkStillAlive) {
  ScratchFolder dir;
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
  ScopedEnv registry("TAVELO_REGISTRY", dir.path() + "/reg");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    static testsupport::FakeClassFactory<RefusingGame> factory;
    DWORD cookie = 0;
    if (CoRegisterClassObject(CLSID_StartGame, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie) != S_OK)
      ::_exit(100);
    char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) ::_exit(101);
    ComLocalServer& server = ComLocalServer::Instance();
    bool served = false;
    for (int i = 0; i < 100; ++i) {
      server.Pump(1000);
      served = served || server.HasConnections();
      if (served && !server.HasConnections()) break;
    }
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  CoInitialize(nullptr);
  RegisterStartGameProxy();
  LobbyTable table;
  table.user = "me";
  PERSON me{};
  table.people.push_back(me);
  volatile sig_atomic_t stop = 0;
  std::FILE* sink = std::tmpfile();
  EXPECT_EQ(RunLobbySession(table, stop, sink, sink), 1);
  std::fclose(sink);
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  CoUninitialize();
}

}  // namespace
