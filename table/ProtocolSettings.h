// The [protocol] section of the settings file: the four values that make a frame genuine.
#pragma once

class CIniFile;

// Reads the [protocol] section of Tavelo.ini (beside the program) into the values in force. A missing
// file or section keeps the current values. Returns whether the file held the section.
bool LoadProtocolValues();
// Reads the section from an open ini file.
bool LoadProtocolValues(CIniFile& ini);
// Writes the section back into a settings file being written, when it was read from one, so that
// saving the user settings keeps it. Returns whether it wrote.
bool SaveProtocolSection(CIniFile& ini);
