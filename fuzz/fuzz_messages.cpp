// The game messages as the game window's listeners read them (the main view, the board, the player
// table and the panes), in process and headless: the input is a stream of envelopes, each a type
// and a length (two bytes each, little-endian) and that many body bytes, handed to the main frame's
// distribution as the link hands what it received. Every modal window is cancelled as it opens.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "net/MainFrame.h"
#include "platform/backend/Backends.h"
#include "platform/base/Clock.h"
#include "platform/base/FixedString.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/ShellExecute.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "table/PlayerManager.h"
#include "window/MainView.h"
#include "window/PlayerTimeControl.h"
#include "wire/MessageHeader.h"

namespace {

VirtualClock g_clock;

void PumpUntilIdle() {
  MSG msg;
  for (int n = 0; n < 100000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  SetClock(&g_clock);
  static std::unique_ptr<ui::Backend> backend = backend::CreateHeadlessBackend(SIZE{1024, 768});
  ui::SetBackend(backend.get());
  AfxRegisterFrameworkClasses();
  // A modal window answers at once; time moves on when the loop would wait.
  ui::SetIdleHook([](int timeoutMs) {
    const auto modals = ui::GetModalWindows();
    if (!modals.empty()) {
      ui::EndModalLoop(modals.back(), IDCANCEL);
      return;
    }
    g_clock.Advance(static_cast<std::uint64_t>(timeoutMs > 0 ? timeoutMs : 1));
  });
  static CWinApp app("tavelo");
  SetWebLauncherForTesting([](const std::string&) { return true; });
  CMainView::RegisterWithMainFrame();
}

void AddPerson(std::uint32_t id, SHORT seat, const char* nickname) {
  auto* p = new PersonRecord;
  p->id = id;
  CopyToFixed(p->username, nickname);
  CopyToFixed(p->nickname, nickname);
  p->status = 4;
  p->seatno = seat;
  p->deskno = 1;
  p->watchno = -1;
  GetPlayerManager()->AddLobbyPerson(p, true);
}

}  // namespace

// The font library keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libfreetype\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  SetUpOnce();
  ResetGlobalValues();
  g_nGameType = GAMETYPE_GO;
  g_nGameSubType = 1;
  g_nSeatCount = 2;
  g_nLocalMode = 1;
  g_bSound = 0;
  delete g_pSkinManager;
  g_pSkinManager = new CSkinManager;  // no skin folder: every value at its start
  AddPerson(501, 0, "black");
  AddPerson(502, 1, "white");
  GetPlayerManager()->SetMyId(501);

  auto* frame = new CMainFrame();  // deletes itself with its window
  AfxGetApp()->m_pMainWnd = frame;
  if (frame->Create(nullptr, "tavelo", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600))) {
    const HWND frameWnd = frame->m_hWnd;
    PumpUntilIdle();
    size_t at = 0;
    while (size - at >= 4 && ::IsWindow(frameWnd)) {
      const WORD type = static_cast<WORD>(data[at] | data[at + 1] << 8);
      const DWORD length = static_cast<DWORD>(data[at + 2] | data[at + 3] << 8);
      at += 4;
      const DWORD n = length < size - at ? length : static_cast<DWORD>(size - at);
      MessageHeader header(type, n);
      frame->PostToListeners(header, n ? data + at : nullptr);
      at += n;
      PumpUntilIdle();
    }
    if (::IsWindow(frameWnd)) ::DestroyWindow(frameWnd);
    PumpUntilIdle();
  }
  AfxGetApp()->m_pMainWnd = nullptr;
  DestroyCommunicationLayer();
  DestroyPlayerManager();
  DestroyPlayerTimeControl();
  return 0;
}
