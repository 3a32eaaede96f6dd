// The time limits of the running game and the seconds spent on the current move, and the decision
// when the local player has run out of time (basic time, then a period that every further move must
// fit into). One process-wide object, made by GetPlayerTimeControl.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CPlayerTimeControl {
 public:
  CPlayerTimeControl() = default;
  virtual ~CPlayerTimeControl() = default;

  int GetBasicTime() const { return m_nBasicTime; }
  int GetPeriodLength() const { return m_nPeriodLength; }
  SHORT GetPeriodCount() const { return m_nPeriodCount; }
  SHORT GetSpareSetting() const { return m_nSpareSetting; }

  // Seconds the colour has used: the sum of the seconds of its half-moves in the position's move
  // map, accumulated in 16 bits (so it wraps beyond 32767).
  SHORT GetUsedTime(SHORT order) const;

  SHORT GetMoveSeconds() const { return m_nMoveSeconds; }
  void SetMoveSeconds(SHORT seconds) { m_nMoveSeconds = seconds; }
  void Reset() { m_nMoveSeconds = 0; }

  // Sends TYPE_TIMEOUT for the local player when the current move has run past the limits; true
  // when it sent. Runs only while a game is being played, for a seated local player on turn.
  bool CheckTimeout();

  void SetTotalTimeLabel(const CString& text) { m_strTotalTimeLabel = text; }
  void SetPeriodLabel(const CString& text) { m_strPeriodLabel = text; }

  // The settings are written directly by the game messages, the time dialog and the start.
  int m_nBasicTime = 0;       // basic time per player, seconds
  SHORT m_nSpareSetting = 0;  // fourth time setting, carried along only
  int m_nPeriodLength = 0;    // period length, seconds
  SHORT m_nPeriodCount = 0;   // number of periods, shown and saved only
  CString m_strTotalTimeLabel;
  CString m_strPeriodLabel;
  SHORT m_nMoveSeconds = 0;  // seconds elapsed on the current move
};

extern CPlayerTimeControl* g_pPlayerTimeControl;  // NULL until GetPlayerTimeControl makes it
CPlayerTimeControl* GetPlayerTimeControl();
void DestroyPlayerTimeControl();
