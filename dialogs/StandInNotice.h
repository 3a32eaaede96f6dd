// Until the result table and the study window are built, their openers reach them through small
// classes with the dialogs' own names and operations. Each shows its prompt in a plain message box
// and writes one debug line "dialog <caption>: <prompt>" so that a run can be followed.
#pragma once

#include "platform/base/CString.h"

void ShowStandInNotice(const char* caption, const CString& prompt);
