// Stand-in for the game-record manager: the board and the main frame call SaveGame at the end of a
// game, on a quit and on an agreed seal. Until the record files are built it writes nothing and
// leaves one debug line "SaveGame mode=<mode>".
#pragma once

#include "platform/base/WinTypes.h"

class CResumeManager {
 public:
  CResumeManager() = default;
  virtual ~CResumeManager() = default;

  // Mode 0 adjourn, 1 game over, 2 save as.
  void SaveGame(SHORT mode);
};
