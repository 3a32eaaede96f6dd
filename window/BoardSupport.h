// Small helpers of the board's input and message handling: checked body reads, sends, sounds and
// notices.
#pragma once

#include <cstring>
#include <string>

#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/ui/OneOfAKind.h"
#include "wire/MessageHeader.h"
#include "wire/MessageTypes.h"

namespace board_detail {

// Copies a received body into the caller's record and converts it to host order. A body shorter
// than the record is refused.
template <class Body>
bool ReadBody(const BYTE* body, DWORD length, Body& out) {
  return out.ReadFrom(body, length);
}

// Sends a body record of the given type through the send path.
template <class Body>
void Send(WORD type, Body& body) {
  SendBody(type, body);
}

// Plays one of the board's sounds while the sound setting is on.
void PlaySound(UINT id);
// A modeless notice with the prompt (one per call: the user's own clicks each get theirs).
void ShowNotice(const CString& prompt);
// The same for a notice that a message from the server brings, unless the same one is showing.
void ShowNoticeOnce(const CString& prompt);
// Shows a modeless dialog of `kind` unless one of that kind is showing already (then it is freed
// unshown): a peer that repeats a request opens one question, not one per request. The kind stays
// taken while the dialog's window lives.
template <class Dialog>
void ShowModelessOnce(const std::string& kind, Dialog* dialog) {
  COneOfAKind once(kind);
  if (!once) {
    delete dialog;
    return;
  }
  if (dialog->ShowModeless(nullptr)) once.KeepWhile(dialog->GetSafeHwnd());
}
// TYPE_RESIGN {my seat, decided, seat}.
void SendResign(SHORT decided, SHORT seat);

}  // namespace board_detail
