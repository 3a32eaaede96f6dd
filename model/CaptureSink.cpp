/*
 * Keeps capture counts per colour and the installable source of the live ones.
 */
#include "model/CaptureSink.h"

namespace {
CaptureSinkSource g_pfnLiveCaptureSinkSource = nullptr;
}

void CCaptureCounter::AddPrisoners(int colour, SHORT n) {
  SHORT& counter = m_nPrisoners[colour == 0 ? 0 : 1];
  counter = static_cast<SHORT>(counter + n);
  // A count of 2 with n = -3 gives -1, raised here to 0.
  for (SHORT& c : m_nPrisoners) {
    if (c < 0) c = 0;
  }
}

void SetLiveCaptureSinkSource(CaptureSinkSource source) { g_pfnLiveCaptureSinkSource = source; }

ICaptureSink* LookUpLiveCaptureSink() {
  return g_pfnLiveCaptureSinkSource ? g_pfnLiveCaptureSinkSource() : nullptr;
}
