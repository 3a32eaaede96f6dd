// What the dialogs read of the table and the position when they answer.
#pragma once

#include "platform/base/WinTypes.h"

// The local user's seat (CPlayerManager::GetMySeat).
SHORT MySeat();
// The round of the live position, 0 without one.
SHORT CurrentRound();
