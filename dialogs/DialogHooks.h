// Puts the dialogs behind the link's questions and notices (net/LinkDialogs.h): the notice as a
// modal CDialogInformation, the question as CDialogVerify, the quit request and the opponent's quit
// request as CGameCloseDialog. The game window installs them once, when it makes its view.
#pragma once

void InstallLinkDialogs();
