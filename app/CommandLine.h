// The program's command line: the switches of a COM start and of self-registration, and the rest.
#pragma once

#include <vector>

#include "platform/base/CString.h"

enum class ServerSwitch { None, RegServer, UnregServer };

struct CMirevoCommandLine {
  std::vector<CString> args;  // the arguments after the program name (CP936)
  bool bEmbedding = false;    // started by COM as a local server
  bool bAutomation = false;
  ServerSwitch serverSwitch = ServerSwitch::None;
  CString strFileName;       // the first argument that is not a switch
  CString strCmdLine;        // the arguments joined by blanks, as the command line reads
  bool bHelp = false;        // --help, -h, -? or /?
  CString strUnknownSwitch;  // the first '-' argument that is none of the above

  bool StartedByCom() const { return bEmbedding || bAutomation; }
};

// A switch is a whole argument: '-' or '/' and its name in any letter case ("-RegServer",
// "/regserver"). A path such as /tmp/RegServer is a path. The registration switches count only as
// the last argument: anything after them makes the start a normal one.
CMirevoCommandLine ParseMirevoCommandLine(const std::vector<CString>& args);
// How the program is started, in one line (without the program's name and the line end).
extern const char* const kUsage;
// A command line that gives the program nothing to do (empty, --help, an unknown switch) is answered
// here: the usage (on standard output for --help, else after the error on standard error); returns
// the exit code (0 for --help, 2 for the errors), or -1 when the program is to start.
int AnswerUsage(const CMirevoCommandLine& cl, const char* programName);
// The argument is '-' or '/' followed by exactly `name` (letters in any case).
bool IsSwitch(const CString& arg, const char* name);
