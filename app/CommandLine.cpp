#include "app/CommandLine.h"

bool IsSwitch(const CString& arg, const char* name) {
  if (arg.GetLength() < 2 || (arg[0] != '-' && arg[0] != '/')) return false;
  return arg.Mid(1).CompareNoCase(name) == 0;
}

CMirevoCommandLine ParseMirevoCommandLine(const std::vector<CString>& args) {
  CMirevoCommandLine cl;
  cl.args = args;
  for (size_t i = 0; i < args.size(); ++i) {
    const CString& a = args[i];
    if (i) cl.strCmdLine += ' ';
    cl.strCmdLine += a;
    const bool last = i + 1 == args.size();
    if (IsSwitch(a, "Embedding")) {
      cl.bEmbedding = true;
    } else if (IsSwitch(a, "Automation")) {
      cl.bAutomation = true;
    } else if (IsSwitch(a, "UnregServer")) {
      if (last) cl.serverSwitch = ServerSwitch::UnregServer;
    } else if (IsSwitch(a, "RegServer")) {
      if (last) cl.serverSwitch = ServerSwitch::RegServer;
    } else if (a.GetLength() > 1 && a[0] == '-') {
      // another switch: passed over
    } else if (cl.strFileName.IsEmpty()) {
      cl.strFileName = a;  // '/' also begins every absolute path, so other '/' words are paths
    }
  }
  return cl;
}
