// The process-wide looks of the game: one board look and one piece look.
#pragma once

#include "looks/PieceStyle.h"
#include "platform/gdi/Gdi.h"

class CBaseBoardShowElements {
 public:
  virtual ~CBaseBoardShowElements() = default;
  // Loads bitmap resource 146 into both handles; no drawing reads them.
  void LoadBitmaps(void* instance);
  HBITMAP m_hbmFirst = nullptr;
  HBITMAP m_hbmSecond = nullptr;
};

class CChnChessBoardShowElements : public CBaseBoardShowElements {};

class CGameStyle {
 public:
  // Creates the looks, and makes the piece look the source of the pieces' names.
  CGameStyle();
  virtual ~CGameStyle();
  CGameStyle(const CGameStyle&) = delete;
  CGameStyle& operator=(const CGameStyle&) = delete;

  CChnChessBoardShowElements* GetBoardElements() const { return m_pBoardElements; }
  CGoPieceStyle* GetPieceStyle() const { return m_pPieceStyle; }

 private:
  void CreateElements();
  CChnChessBoardShowElements* m_pBoardElements = nullptr;  // owned
  CGoPieceStyle* m_pPieceStyle = nullptr;                  // owned
};

// The process-wide game style, made on the first call.
extern CGameStyle* g_pGameStyle;  // NULL until GetGameStyle makes it
CGameStyle* GetGameStyle();
// Deletes it and clears the pointer.
void DestroyGameStyle();
