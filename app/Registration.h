// What the program writes into the registry: its version and path, the record-file association,
// the StartGame class (registrar script 101) and the type library.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// The keys every start writes (failures are ignored; the association stops at its first failed
// step): HKLM\SoftWare\Brivanto\Tavelo.StartGame with MajorVersion 1, MinorVersion 2 and GamePath;
// HKCR\Tavelo.StartGame.1\DefaultIcon, ...\Shell\Open\Command ("<path>" "%1", the path quoted)
// and .gor; and the desktop's entry and MIME type for *.gor.
void RegisterProgramKeys(const CString& modulePath);
// Registrar script 101: the ProgIDs and the class key of StartGame with its LocalServer32.
HRESULT UpdateStartGameRegistry(bool bRegister, const CString& modulePath);
// The server (script 101) and the type library with its two interfaces.
HRESULT RegisterServer(const CString& modulePath);
HRESULT UnregisterServer();
// The open command for `modulePath`.
CString OpenCommandFor(const CString& modulePath);
