#include "window/BoardRegistry.h"

#include "model/CaptureSink.h"
#include "model/GameBoard.h"
#include "model/GlobalState.h"
#include "table/PlayerManager.h"
#include "window/GoBoard.h"

BoardRegistry* g_pBoardRegistry = nullptr;

namespace {
// The position model asks the live board whether a point is on the board; it must not make one.
IGameBoard* LiveBoard() { return g_pBoardRegistry ? g_pBoardRegistry->Find() : nullptr; }

// The live position counts its captures into the player table, whose counters the panels show.
class PlayerTableCaptures : public ICaptureSink {
 public:
  SHORT GetPrisoners(int colour) const override { return GetPlayerManager()->GetPrisoners(colour); }
  void AddPrisoners(int colour, SHORT n) override { GetPlayerManager()->AddPrisoners(colour, n); }
};

ICaptureSink* LiveCaptures() {
  static PlayerTableCaptures captures;
  return &captures;
}
}  // namespace

CBaseBoard* BoardRegistry::GetOrCreate() {
  if (CBaseBoard* board = Find()) return board;
  if (g_nGameType != GAMETYPE_GO) return nullptr;
  CBaseBoard* board = new CGoBoard;
  m_Boards[GAMETYPE_GO] = board;
  return board;
}

CBaseBoard* BoardRegistry::Find() const {
  auto it = m_Boards.find(g_nGameType);
  return it == m_Boards.end() ? nullptr : it->second;
}

void BoardRegistry::DeleteAll() {
  for (auto& [type, board] : m_Boards) delete board;
  m_Boards.clear();
}

CBaseBoard* GetBoard() {
  if (!g_pBoardRegistry) {
    g_pBoardRegistry = new BoardRegistry;
    SetGameBoardLookup(&LiveBoard);
    SetLiveCaptureSinkSource(&LiveCaptures);
  }
  return g_pBoardRegistry->GetOrCreate();
}

void DestroyBoardRegistry() {
  delete g_pBoardRegistry;
  g_pBoardRegistry = nullptr;
}
