/*
 * Plays board sounds, opens notices and sends resignations for the board's handlers. Both notice
 * functions build the dialog and set its prompt, then differ in whether an equal one may already
 * be showing.
 */
#include "window/BoardSupport.h"

#include "dialogs/DialogInformation.h"
#include "looks/WaveResource.h"
#include "table/PlayerManager.h"
#include "wire/GameBodies.h"

namespace board_detail {

void PlaySound(UINT id) {
  if (g_bSound) PlayWaveResource(id);
}

void ShowNotice(const CString& prompt) {
  auto* notice = new CDialogInformation(nullptr);
  notice->SetPrompt(prompt);
  notice->ShowModeless(nullptr);
}

void ShowNoticeOnce(const CString& prompt) {
  auto* notice = new CDialogInformation(nullptr);
  notice->SetPrompt(prompt);
  // The prompt is part of the kind, so a notice with another text still opens.
  ShowModelessOnce(std::string("board notice: ") + prompt.str(), notice);
}

void SendResign(SHORT decided, SHORT seat) {
  ResignBody resign;
  resign.m_nField0 = GetPlayerManager()->GetMySeat();
  resign.m_nDecided = decided;
  resign.m_nSeat = seat;
  Send(TYPE_RESIGN, resign);
}

}  // namespace board_detail
