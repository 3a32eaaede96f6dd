// The stand-in lobby's session against a game window that refuses the lobby's calls.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/StartGameInterface.h"
#include "platform/com/ComApi.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/LocalServer.h"
#include "tests/platform/sys/SysTestSupport.h"
#include "tools/lobby/LobbySession.h"

namespace {

// A StartGame that takes sinks and fails every call made on it.
class RefusingGame final : public IDispatch, public IConnectionPointContainer {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IStartGame)
      *object = static_cast<IDispatch*>(this);
    else if (iid == IID_IConnectionPointContainer)
      *object = static_cast<IConnectionPointContainer*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG n = --m_refs;
    if (!n) delete this;
    return n;
  }
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_FAIL; }
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    if (iid != DIID__IStartGameEvents) return CONNECT_E_NOCONNECTION;
    *point = &m_point;
    m_point.AddRef();
    return S_OK;
  }

 private:
  ~RefusingGame() = default;
  ULONG m_refs = 0;
  CComConnectionPoint m_point{this, DIID__IStartGameEvents};
};

class RefusingFactory : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = this;
    return iid == IID_IUnknown || iid == IID_IClassFactory ? S_OK : (*object = nullptr, E_NOINTERFACE);
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
    auto* game = new RefusingGame;
    game->AddRef();
    const HRESULT hr = game->QueryInterface(iid, object);
    game->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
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
    static RefusingFactory factory;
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
