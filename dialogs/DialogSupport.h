// What the dialogs read of the table and the position when they answer, and the drag of a dialog
// by its background.
#pragma once

#include "platform/base/WinTypes.h"

class CWnd;

// The local user's seat (CPlayerManager::GetMySeat).
SHORT MySeat();
// The round of the live position, 0 without one.
SHORT CurrentRound();
// Moves the window by how far the cursor went since `anchor`, which then becomes the cursor's place.
void DragWindowWithCursor(CWnd& window, POINT& anchor);
