// Where a position counts the stones each colour has captured. The live position (the one GetDiagram
// returns) counts into the player table's capture counters; every other position (the study window's)
// counts into counters of its own, so it never touches the live game's panels or score.
#pragma once

#include "platform/base/WinTypes.h"

class ICaptureSink {
 public:
  virtual ~ICaptureSink() = default;
  // Stones captured by colour (0 black, any other value white).
  virtual SHORT GetPrisoners(int colour) const = 0;
  // Adds n (may be negative) to colour's counter; no counter goes below 0.
  virtual void AddPrisoners(int colour, SHORT n) = 0;
};

// A position's own pair of counters.
class CCaptureCounter : public ICaptureSink {
 public:
  SHORT GetPrisoners(int colour) const override { return m_nPrisoners[colour == 0 ? 0 : 1]; }
  void AddPrisoners(int colour, SHORT n) override;

 private:
  SHORT m_nPrisoners[2] = {0, 0};
};

// The player table installs a source of its counters (it can simply derive from ICaptureSink and
// install a source that returns GetPlayerManager()); the live position asks it on every count, so a
// player table made again after DestroyPlayerManager is used at once. Without a source (or while it
// yields null) the live position counts privately as well.
using CaptureSinkSource = ICaptureSink* (*)();
void SetLiveCaptureSinkSource(CaptureSinkSource source);
ICaptureSink* LookUpLiveCaptureSink();
