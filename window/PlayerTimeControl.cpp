/*
 * Adds up a side's recorded move seconds, compares them and the running move with the limits, and
 * reports an overrun through the communication layer. CheckTimeout takes the used time from
 * GetUsedTime and the current move from m_nMoveSeconds, which has to be kept up to date from
 * outside. The single object is made on first request and lives until DestroyPlayerTimeControl.
 */
#include "window/PlayerTimeControl.h"

#include "model/GlobalState.h"
#include "model/MoveEntry.h"
#include "model/Registries.h"
#include "net/CommunicationLayer.h"
#include "table/PlayerManager.h"
#include "wire/GameBodies.h"
#include "wire/MessageHeader.h"
#include "wire/MessageTypes.h"

CPlayerTimeControl* g_pPlayerTimeControl = nullptr;

SHORT CPlayerTimeControl::GetUsedTime(SHORT order) const {
  SHORT used = 0;
  CBaseDiagram* diagram = GetDiagram();
  if (!diagram) return 0;
  for (const auto& [key, entry] : diagram->GetMoveMap()) {
    if (entry.colour == order) used = static_cast<SHORT>(used + entry.seconds);
  }
  return used;
}

bool CPlayerTimeControl::CheckTimeout() {
  if (g_nGameState != 2 || g_nMyStatus == 5) return false;
  CPlayerManager* players = GetPlayerManager();
  // Online the local player's own clock; at a local table the clock of whichever side is to move.
  const SHORT seat = g_nLocalMode == 1 ? players->GetTurnSeat() : players->GetMySeat();
  if (seat < 0 || players->GetTurnSeat() != seat) return false;

  const SHORT used = GetUsedTime(players->GetSeatOrder(seat));
  const SHORT cur = m_nMoveSeconds;
  if (used <= m_nBasicTime) {
    // The first period is spent inside the basic-time check.
    if (used + cur < m_nBasicTime) return false;
    // Reaching the limit exactly is still in time: with basic 600, period 30 and used 590, cur 40
    // passes and 41 times out.
    if (used + cur <= m_nBasicTime + m_nPeriodLength) return false;
  } else if (cur <= m_nPeriodLength) {
    return false;
  }

  MessageHeader header(TYPE_TIMEOUT, TimeoutBody::Size());
  TimeoutBody body;
  body.m_nSeat = seat;
  body.m_nField2 = 1;
  GetCommunicationLayer()->SendMsg(&header, &body, 1);
  return true;
}

CPlayerTimeControl* GetPlayerTimeControl() {
  if (!g_pPlayerTimeControl) g_pPlayerTimeControl = new CPlayerTimeControl;
  return g_pPlayerTimeControl;
}

void DestroyPlayerTimeControl() {
  delete g_pPlayerTimeControl;
  // Clearing the pointer lets a later GetPlayerTimeControl build a fresh object.
  g_pPlayerTimeControl = nullptr;
}
