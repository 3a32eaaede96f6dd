// The user settings in Tavelo.ini beside the program: sound, showontop, savetype, manualpath,
// dllfilename and tableback, kept in the process-wide settings variables.
#pragma once

#include "platform/base/CString.h"

// Reads Tavelo.ini into the settings; a missing file leaves the values as they are. Empty paths
// get their defaults (the program's folder; the head-picture library beside the program's folder).
bool LoadSettings();
// The same from the Tavelo.ini of another folder (with its trailing separator).
bool LoadSettingsFrom(const CString& folder);
// Writes all six settings. An unwritable file is reported in a message box; returns true.
bool SaveSettings();
// True once LoadSettings ran in this process. Shutdown saves only then, so that a run that never
// read the file (a second copy, a registration run, a lobby start let go before its window opened)
// cannot overwrite it with defaults.
bool SettingsWereLoaded();
// Shutdown has written what was read: a later shutdown in this process saves only after a new read.
void ForgetSettingsLoaded();
// The folder of Tavelo.ini: the program's folder with its trailing separator.
CString SettingsFolder();
