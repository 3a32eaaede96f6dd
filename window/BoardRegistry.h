// The live board object of each game type. Only Go (GAMETYPE_GO) ever gets a board, a CGoBoard.
#pragma once

#include <map>

#include "platform/base/WinTypes.h"

class CBaseBoard;

class BoardRegistry {
 public:
  BoardRegistry() = default;
  BoardRegistry(const BoardRegistry&) = delete;
  BoardRegistry& operator=(const BoardRegistry&) = delete;
  ~BoardRegistry() { DeleteAll(); }

  // The board of g_nGameType: the stored one, or a new CGoBoard object (no window) for Go; null and
  // nothing stored for any other type.
  CBaseBoard* GetOrCreate();
  // The stored board of g_nGameType, or null; makes nothing.
  CBaseBoard* Find() const;
  // Deletes every board and empties the map.
  void DeleteAll();

 private:
  std::map<SHORT, CBaseBoard*> m_Boards;  // owned
};

// The board of the current game type; makes the registry on first use.
extern BoardRegistry* g_pBoardRegistry;  // NULL until GetBoard makes it
CBaseBoard* GetBoard();
// Deletes the registry and its boards; the pointer is cleared in every case.
void DestroyBoardRegistry();
