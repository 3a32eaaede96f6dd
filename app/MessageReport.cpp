/*
 * Writes one message to the debug output, with its line end in a second call.
 */
#include "app/MessageReport.h"

#include "platform/base/Debug.h"

void ReportMessage(const char* text) {
  OutputDebugString(text);
  OutputDebugString("\n");
}
