#include "dialogs/DialogSupport.h"

#include "model/BaseDiagram.h"
#include "model/Registries.h"
#include "table/PlayerManager.h"

SHORT MySeat() { return GetPlayerManager()->GetMySeat(); }

SHORT CurrentRound() {
  CBaseDiagram* diagram = GetDiagram();
  return diagram ? diagram->GetRound() : 0;
}
