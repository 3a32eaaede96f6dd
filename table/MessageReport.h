// A message for the user from code that has no window of its own (a message box, no owner).
#pragma once

void ReportMessage(const char* text);
