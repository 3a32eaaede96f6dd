// The link's receive state machine on arbitrary server bytes: headers with any digest, type and
// length, bodies of any size. The bytes are handed over exactly as the link asks for them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/GlobalState.h"
#include "net/LinkDialogs.h"
#include "net/MessageRev.h"
#include "net/ServerLink.h"
#include "platform/sock/GameSock.h"
#include "table/PlayerManager.h"
#include "wire/TableBodies.h"

namespace {

class Window : public ILinkWindow {
 public:
  void SetLinkTimer(UINT, UINT) override {}
  void KillLinkTimer(UINT) override {}
  bool PostGameMessage(HWND, CMessageRev* envelope) override {
    // A listener reads what it was given, then releases it.
    const BYTE* body = envelope->GetBody();
    volatile BYTE sum = 0;
    for (DWORD i = 0; body && i < envelope->GetLength(); ++i) sum = static_cast<BYTE>(sum + body[i]);
    envelope->Release();
    return true;
  }
  void ShowMessageBox(const char*, const char*) override {}
  bool AskYesNo(const char*) override { return false; }
  void CloseGame() override {}
};

class Sock : public IGameSock {
 public:
  long wanted = 0;
  void Close() override { wanted = 0; }
  bool Connect(const char*, long) override { return true; }
  short Send(const void*, short count, short) override { return count; }
  void SetProxy(short, const char*, long) override {}
  void SetProxyLogin(short, const char*, long, const char*, const char*) override {}
  bool Receive(long count) override {
    wanted = count;
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  g_nLocalMode = 0;
  g_nSeatCount = 2;
  UserInfoBody me;
  me.id = 1, me.status = 4, me.seatno = 0;
  GetPlayerManager()->AddPerson(&me);
  GetPlayerManager()->SetMyId(1);
  Window window;
  Sock sock;
  {
    CServerLink link(window, &sock);
    link.AddListener(reinterpret_cast<HWND>(std::uintptr_t{16}));
    link.OnSocketConnect(1);
    size_t at = 0;
    while (sock.wanted > 0 && size - at >= static_cast<size_t>(sock.wanted) && !link.IsClosing()) {
      const long n = sock.wanted;
      sock.wanted = 0;
      link.OnSocketReceive(data + at, n);
      at += static_cast<size_t>(n);
    }
  }
  DestroyPlayerManager();
  g_bSequenced = 0;
  return 0;
}
