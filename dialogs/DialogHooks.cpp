/*
 * Fills the link's table of callbacks with lambdas that open dialogs, so the link can ask
 * questions without knowing the dialog classes. The modal ones live on the stack and block until
 * closed; the modeless ones are allocated on the heap.
 */
#include "dialogs/DialogHooks.h"

#include "dialogs/DialogInformation.h"
#include "dialogs/DialogVerify.h"
#include "dialogs/GameCloseDialog.h"
#include "net/LinkDialogs.h"

void InstallLinkDialogs() {
  LinkDialogs& hooks = GetLinkDialogs();
  hooks.notice = [](const char* text) {
    CDialogInformation notice;
    notice.SetPrompt(text);
    notice.DoModal();
  };
  hooks.verify = [](const char* text, const char* yes, const char* no) {
    CDialogVerify question;
    question.SetPrompt(text);
    if (yes) question.m_strOkCaption = yes;
    if (no) question.m_strCancelCaption = no;
    question.DoModal();
    return question.m_nResult == 1;
  };
  hooks.quitAnswer = [](SHORT requesterSeat, const char* prompt) {
    // No pointer is kept after ShowModeless, so the dialog's lifetime is its own affair from there
    // on.
    auto* dialog = new CGameCloseDialog;
    dialog->SetRequestMode(0);
    dialog->SetRequesterSeat(requesterSeat);
    dialog->SetPrompt(prompt);
    dialog->ShowModeless();
  };
  hooks.quitRequest = [](bool modal) {
    if (modal) {
      CGameCloseDialog dialog;
      dialog.SetRequestMode(1);
      dialog.DoModal();
      return;
    }
    auto* dialog = new CGameCloseDialog;
    dialog->SetRequestMode(1);
    dialog->ShowModeless();
  };
}
