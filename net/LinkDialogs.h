// The questions and notices that the link opens while it handles the server's messages. Their
// dialogs live elsewhere; until those are installed, message boxes stand in (and the quit answer
// dialog and the record saving are left out).
#pragma once

#include <functional>

#include "platform/base/WinTypes.h"

struct LinkDialogs {
  // A modal notice with one button (CDialogInformation).
  std::function<void(const char* text)> notice;
  // A modal question with two buttons (CDialogVerify); true for the first. Null button texts ask for
  // the dialog's own buttons.
  std::function<bool(const char* text, const char* yes, const char* no)> verify;
  // Opens the modeless quit dialog in answer mode for the requester's seat, with the prompt.
  std::function<void(SHORT requesterSeat, const char* prompt)> quitAnswer;
  // Runs the quit dialog in request mode: modal (the window's close) or modeless (the exit button).
  std::function<void(bool modal)> quitRequest;
  // CResumeManager::SaveGame with mode 1 (game end) or 2 (save as); the game window installs it.
  std::function<void(int mode)> saveGame;
};

// The hooks in force. Members left empty fall back to the link window's message box (notice,
// verify: a question with yes/no), or do nothing (quitAnswer, quitRequest, saveGame).
LinkDialogs& GetLinkDialogs();
