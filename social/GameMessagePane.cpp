/*
 * Takes the envelope out of a game message and releases it only after the handler returns, as the
 * body is read from it.
 */
#include "social/GameMessagePane.h"

#include "net/MessageRev.h"

LRESULT CGameMessagePane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_GAMEMESSAGE) return CWnd::WindowProc(message, wParam, lParam);
  auto* envelope = reinterpret_cast<CMessageRev*>(wParam);
  if (!envelope) return 0;
  OnGameMessage(envelope->GetType(), envelope->GetBody(), envelope->GetLength());
  envelope->Release();
  return 0;
}
