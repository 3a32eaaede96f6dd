// The record-file association of the desktop: a desktop entry that opens *.gor files with the
// program and the MIME type that names them, under $XDG_DATA_HOME (else ~/.local/share).
#pragma once

#include <string>

#include "platform/base/CString.h"

// The Exec value of a desktop entry for `program` (CP936) opening one file: the path quoted by the
// desktop-entry rules, then %f.
std::string DesktopExecLine(const CString& program);
// Writes applications/tavelo.desktop and mime/packages/tavelo.xml; false when either failed.
bool WriteRecordAssociation(const CString& program);
// The user's home folder: $HOME, else the password database's; empty when neither is known.
std::string HomeFolder();
// The data folder used ($XDG_DATA_HOME or ~/.local/share); empty without a home folder.
std::string DataHome();
