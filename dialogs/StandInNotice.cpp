/*
 * Logs the caption and prompt, then blocks in a message box until the user dismisses it.
 */
#include "dialogs/StandInNotice.h"

#include "platform/base/Debug.h"
#include "platform/ui/MessageBox.h"

void ShowStandInNotice(const char* caption, const CString& prompt) {
  DebugPrintf("dialog %s: %s\n", caption, static_cast<const char*>(prompt));
  ::MessageBox(nullptr, prompt, caption, MB_OK);
}
