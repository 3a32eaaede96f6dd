// The board's and the buttons' sounds: WAVE resources played from memory, asynchronously.
#pragma once

#include "platform/base/WinTypes.h"

// Plays the WAVE resource `id` (IDR_WAVE_MOVE ... IDR_WAVE_REFUSE); nothing when there is none.
void PlayWaveResource(UINT id);
