// The [protocol] section of the settings file: the four values that make a frame genuine.
#pragma once

#include "platform/base/CString.h"

class CIniFile;

// Reads the [protocol] section of Tavelo.ini (beside the program) into the values in force. A missing
// file or section keeps the current values. A malformed value is an error: none of the section is
// used (a frame made of some values from the file and some built in is genuine to nobody), and
// ProtocolSettingsError names the key. Returns whether the file held the section.
bool LoadProtocolValues();
// Reads the section from an open ini file.
bool LoadProtocolValues(CIniFile& ini);
// What the last read found wrong with the section, for the user (names the key, never a value), or "".
const CString& ProtocolSettingsError();
// Writes the section back into a settings file being written, when it was read from one, so that
// saving the user settings keeps it. Returns whether it wrote.
bool SaveProtocolSection(CIniFile& ini);
// Back to the state at start: the built-in values, not read from a file, no error (tests).
void ResetProtocolSettingsForTesting();
