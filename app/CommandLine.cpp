/*
 * Sorts the program's arguments into flags, a registration switch and a file name, then decides
 * whether the program starts at all. ParseMirevoCommandLine fills the structure and reports
 * nothing itself; AnswerUsage reads it and prints what is needed. The caller goes on only when it
 * gets -1 and otherwise ends with the returned exit code.
 */
#include "app/CommandLine.h"

#include <cstdio>

bool IsSwitch(const CString& arg, const char* name) {
  if (arg.GetLength() < 2 || (arg[0] != '-' && arg[0] != '/')) return false;
  return arg.Mid(1).CompareNoCase(name) == 0;
}

CMirevoCommandLine ParseMirevoCommandLine(const std::vector<CString>& args) {
  CMirevoCommandLine cl;
  cl.args = args;
  for (size_t i = 0; i < args.size(); ++i) {
    const CString& a = args[i];
    // A record start takes its path from strCmdLine, so a path split at a blank is whole again: my
    // and game.gor give "my game.gor".
    if (i) cl.strCmdLine += ' ';
    cl.strCmdLine += a;
    const bool last = i + 1 == args.size();
    if (IsSwitch(a, "Embedding")) {
      cl.bEmbedding = true;
    } else if (IsSwitch(a, "Automation")) {
      cl.bAutomation = true;
    } else if (IsSwitch(a, "UnregServer")) {
      // Ahead of other arguments the switch is swallowed: it is neither obeyed nor kept as unknown
      // or as the file name.
      if (last) cl.serverSwitch = ServerSwitch::UnregServer;
    } else if (IsSwitch(a, "RegServer")) {
      if (last) cl.serverSwitch = ServerSwitch::RegServer;
    } else if (IsSwitch(a, "-help") || IsSwitch(a, "help") || IsSwitch(a, "h") || IsSwitch(a, "?")) {
      cl.bHelp = true;
    } else if (a.GetLength() > 1 && a[0] == '-') {
      // another switch: passed over by the start, but named in the usage error
      if (cl.strUnknownSwitch.IsEmpty()) cl.strUnknownSwitch = a;
    } else if (cl.strFileName.IsEmpty()) {
      cl.strFileName = a;  // '/' also begins every absolute path, so other '/' words are paths
    }
  }
  return cl;
}

const char* const kUsage =
    "[RECORD.gor | -RegServer | -UnregServer]  (the game window: a lobby starts it itself, with "
    "-Embedding; a record file opens a local table that replays it)";

int AnswerUsage(const CMirevoCommandLine& cl, const char* programName) {
  if (cl.bHelp) {
    std::printf("usage: %s %s\n", programName, kUsage);
    return 0;
  }
  // Help was tested first, so -h -x prints the usage and gives 0, while -x alone gives 2.
  if (!cl.strUnknownSwitch.IsEmpty()) {
    std::fprintf(stderr, "%s: unknown option %s\nusage: %s %s\n", programName,
                 cl.strUnknownSwitch.GetString(), programName, kUsage);
    return 2;
  }
  if (cl.args.empty()) {
    std::fprintf(stderr, "%s: nothing to open: no record file, and not started by a lobby\nusage: %s %s\n",
                 programName, programName, kUsage);
    return 2;
  }
  return -1;
}
