// The live board: one full repaint with 300 stones and their move numbers (beside one copy of the
// board's pixels, the floor of any repaint), and a 300-move replay applied through envelopes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/GlobalState.h"
#include "model/Registries.h"
#include "net/LinkHost.h"
#include "net/ServerLink.h"
#include "platform/mfc/Dc.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/sys/ModulePath.h"
#include "res/ProgramResources.h"
#include "table/PlayerManager.h"
#include "tests/support/UiDriver.h"
#include "window/BoardImp.h"
#include "window/GoBoard.h"
#include "wire/GameBodies.h"
#include "wire/MessageTypes.h"
#include "wire/TableBodies.h"

namespace {

// Measures the live board by building a complete small game around it in each benchmark. A Table
// opens the windows, seats two players and installs its link as the global link host; the diagram
// and the player manager it works with are global too. What the link sends goes through
// PostingWindow as posted window messages, so a move reaches the board only when the message queue
// is pumped. The repaint benchmarks draw at once instead, and need no pump inside their loops.
class PostingWindow : public ILinkWindow {
 public:
  void SetLinkTimer(UINT, UINT) override {}
  void KillLinkTimer(UINT) override {}
  bool PostGameMessage(HWND listener, CMessageRev* envelope) override {
    return ::PostMessage(listener, WM_GAMEMESSAGE, reinterpret_cast<WPARAM>(envelope), 0) != FALSE;
  }
  void ShowMessageBox(const char*, const char*) override {}
  bool AskYesNo(const char*) override { return false; }
  void CloseGame() override {}
};

// A local two-seat table with the board under a top-level window.
struct Table {
  // Declared first, so it is built before the windows and destroyed after them.
  UiDriver ui;
  CWnd top;
  std::unique_ptr<CGoBoardImp> imp;
  PostingWindow window;
  std::unique_ptr<CServerLink> link;

  Table() {
    SetModulePathForTesting(GetModuleFolder() + "..\\..\\tavelo");
    RegisterProgramResources();
    g_nGameType = GAMETYPE_GO;
    g_nSeatCount = 2;
    g_nLocalMode = 1;
    g_bSound = 0;
    top.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 560, 560), nullptr, 0);
    imp = std::make_unique<CGoBoardImp>();
    // The qualified name picks the window class's own Create, not the two-argument one called
    // next. The host starts empty and gets its size from MoveTo.
    imp->CWnd::Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), &top, IDC_BOARDHOST);
    imp->Create(&top, &top);
    imp->MoveTo(0, 0, 542, 542);
    link = std::make_unique<CServerLink>(window, nullptr);
    SetLinkHost(link.get());
    // Needs the board's window handle, so the link is set up after the window exists.
    link->AddListener(imp->GetWindowHandle());
    for (auto [id, seat] : {std::pair{1u, SHORT(0)}, std::pair{2u, SHORT(1)}}) {
      UserInfoBody u;
      u.id = id;
      u.status = 4;
      u.seatno = seat;
      GetPlayerManager()->AddPerson(&u);
    }
    GetPlayerManager()->SetMyId(1);
    GetPlayerManager()->SetFirstSeat(0);
    GetPlayerManager()->AssignOrders(0);
    // Handles whatever the setup posted, so that none of it falls into a timed loop.
    ui.PumpUntilIdle();
  }
  ~Table() {
    // The global host is cleared before the link goes, so it never points at a destroyed link; the
    // board's window then goes before its parent.
    SetLinkHost(nullptr);
    link.reset();
    imp.reset();
    top.DestroyWindow();
  }
  // The cast is unchecked: it relies on the hosted board being a CGoBoard, for which g_nGameType
  // is set before imp is made.
  CGoBoard* Board() { return static_cast<CGoBoard*>(imp->GetHostedBoard()); }
};

void BM_RepaintWith300NumberedStones(benchmark::State& state) {
  Table table;
  // Fills rows 0 to 14 and 15 points of the next: the last stone, i = 299, lies at (14, 15) and
  // carries number 300.
  for (int i = 0; i < 300; ++i) {
    const CBasePoint p(SHORT(i % 19), SHORT(i / 19));
    GetDiagram()->CreatePieceAt(p, 1, SHORT(i % 2), 1);
    GetDiagram()->GetPieceAt(p)->SetSequence(SHORT(i + 1));
  }
  g_bShowMoveNumbers = 1;
  const HWND board = table.imp->GetWindowHandle();
  // UpdateWindow paints before it returns, but only if something is invalid, so each pass
  // invalidates the whole board first.
  for (auto _ : state) {
    ::InvalidateRect(board, nullptr, FALSE);
    ::UpdateWindow(board);
  }
}
BENCHMARK(BM_RepaintWith300NumberedStones)->Unit(benchmark::kMicrosecond);

void BM_CopyTheBoardOnce(benchmark::State& state) {
  Table table;
  CClientDC screen(table.Board());
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, 542, 542);
  CBitmap* old = memory.SelectObject(&bitmap);
  for (auto _ : state) screen.BitBlt(0, 0, 542, 542, &memory, 0, 0, SRCCOPY);
  // The bitmap is destroyed before the DC, being declared after it, so it must be deselected
  // first.
  memory.SelectObject(old);
}
BENCHMARK(BM_CopyTheBoardOnce)->Unit(benchmark::kMicrosecond);

void BM_Replay300MovesThroughEnvelopes(benchmark::State& state) {
  Table table;
  std::vector<BYTE> list;
  for (int i = 0; i < 300; ++i) {
    MoveRecord m;
    m.m_nKind = 2;
    m.m_nColor = SHORT(i % 2);
    m.m_nPieceKind = 1;
    m.m_nFrom = m.m_nTo = CBasePoint(SHORT(i % 19), SHORT(i / 19)).GetCode();
    // Two moves share a round: i = 0 and 1 give round 1, i = 299 gives round 150.
    m.m_nRound = SHORT(i / 2 + 1);
    m.Read();
    // The list takes each record's bytes as Read leaves them, so Read has to run first.
    const BYTE* p = reinterpret_cast<const BYTE*>(&m);
    list.insert(list.end(), p, p + MoveRecord::Size());
  }
  for (auto _ : state) {
    // Clearing the position and announcing the 300 moves stay untimed, and the queue is emptied
    // before the clock resumes.
    state.PauseTiming();
    GetDiagram()->Reset();
    RecoverPlayBody play;
    play.m_nMoveCount = 300;
    play.Read();
    table.link->PostToListeners(MessageHeader(TYPE_RECOVERPLAY, 34), reinterpret_cast<const BYTE*>(&play));
    table.ui.PumpUntilIdle();
    state.ResumeTiming();
    table.link->PostToListeners(MessageHeader(TYPE_RECOVERMOVES, DWORD(list.size())), list.data());
    // Posting only queues the envelope; the moves are applied while pumping, so the pump is timed
    // as well.
    table.ui.PumpUntilIdle();
  }
}
BENCHMARK(BM_Replay300MovesThroughEnvelopes)->Unit(benchmark::kMillisecond);

}  // namespace
