// The dialogs that the command button board and its message handling open, each behind one call,
// so that the board's logic reads as its rules and the dialogs can be driven on their own.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct TimeRequestBody;
struct CountResultBody;

namespace button_dialogs {

// Requests, modeless; each dialog sends its message when a button is pressed.
void OpenTimeRequest();
void OpenExchangeRequest();
void OpenUndoRequest();
void OpenDrawRequest();
void OpenSealRequest();
void OpenResume();
// The other player's time proposal, in answer mode (host-order body).
void OpenTimeAnswer(const TimeRequestBody& proposal);
// The other player's seal request, in answer mode.
void OpenSealAnswer(const CString& prompt);
// A modal question; true when it ends with OK. A countdown of 0 keeps the dialog's own.
bool AskVerify(const CString& prompt, int countdownSeconds);
// A modeless notice.
void ShowInformation(const CString& prompt);
// The one-line timed notice.
void ShowTimedNotice(const CString& prompt);
// The local-mode load button: choose a record file, read it and resume it.
void LoadRecordForResume();
// The automatic count, shown to the player who asked for the count.
void OpenAutoCount(int blackTotal, int whiteTotal);
// The other player's manual count, in answer mode.
void OpenCountAnswer(const CountResultBody& received);

}  // namespace button_dialogs
