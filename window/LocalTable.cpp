/*
 * Overwrites the global undo limits, then the shared player table and clock. The first seat is
 * never negative, and both seats are set before the orders are assigned.
 */
#include "window/LocalTable.h"

#include "model/GlobalState.h"
#include "table/PlayerManager.h"
#include "window/PlayerTimeControl.h"

void SetUpLocalTable() {
  g_nMaxUndoSteps = 10;
  g_nMaxUndoTimes = 10;
  CPlayerManager* players = GetPlayerManager();
  const SHORT first = players->GetMySeat() >= 0 ? players->GetMySeat() : 0;
  players->SetFirstSeat(first);
  players->SetTurnSeat(first);
  players->AssignOrders(g_nStartOrder);
  CPlayerTimeControl* clock = GetPlayerTimeControl();
  clock->m_nBasicTime = 30;
  clock->m_nSpareSetting = 0;
  clock->m_nPeriodLength = 30;
  clock->m_nPeriodCount = 1;
}
