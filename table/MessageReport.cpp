/*
 * Shows the text in a warning box with an OK button.
 */
#include "table/MessageReport.h"

#include "platform/mfc/WinApp.h"

void ReportMessage(const char* text) { AfxMessageBox(text, MB_OK | MB_ICONWARNING); }
