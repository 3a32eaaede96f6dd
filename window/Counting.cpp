/*
 * Adds up a judged position without changing it; the judging must be done beforehand, and the
 * caller takes komi off black before asking for the winner.
 */
#include "window/Counting.h"

#include "model/GoDiagram.h"
#include "model/Registries.h"
#include "table/PlayerManager.h"

CountFigures CountPosition(const CGoDiagram& position, std::map<PointCode, SHORT>* owners) {
  CPlayerManager* players = GetPlayerManager();
  CountFigures figures;
  figures.black = players->GetPrisoners(0);
  figures.white = players->GetPrisoners(1);
  if (owners) owners->clear();
  for (const auto& [code, owner] : position.GetOwnerMap()) {
    SHORT sent = owner;
    if (owner == 0 || owner == 1) {
      const CBasePiece* piece = position.GetPieceAt(CBasePoint::FromCode(code));
      // With 3 captures, 20 empty points and 2 dead white stones, black comes to 25.
      if (!piece || piece->GetColor() != owner) {
        (owner == 0 ? figures.black : figures.white) += 1;
      } else {
        sent = -1;
      }
    }
    if (owners) (*owners)[code] = sent;
  }
  return figures;
}

int CountWinner(float blackAfterKomi, float white) {
  if (blackAfterKomi > white) return 0;
  if (blackAfterKomi < white) return 1;
  return -1;
}

// The cast also yields null when the current diagram is not a Go position.
CGoDiagram* GetGoDiagram() { return dynamic_cast<CGoDiagram*>(GetDiagram()); }
