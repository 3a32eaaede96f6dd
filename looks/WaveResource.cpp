/*
 * Looks up a WAVE resource and plays it straight from memory.
 */
#include "looks/WaveResource.h"

#include "platform/sys/Resources.h"
#include "platform/ui/Sound.h"

void PlayWaveResource(UINT id) {
  HRSRC res = FindResource(nullptr, id, "WAVE");
  if (!res) return;
  const void* data = LockResource(LoadResource(nullptr, res));
  // The data must outlive this call, since playing continues after it returns.
  if (data) PlaySound(static_cast<LPCSTR>(data), nullptr, SND_MEMORY | SND_ASYNC);
}
