#include "platform/sys/ShellExecute.h"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <thread>

extern char** environ;

namespace {

WebLauncher& Launcher() {
  static WebLauncher launcher;
  return launcher;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  const size_t n = std::char_traits<char>::length(prefix);
  return s.size() >= n && strncasecmp(s.c_str(), prefix, n) == 0;
}

// xdg-open with the address as its only argument. It fails at once when it finds no browser, so its
// first moments are waited for; past them it counts as started (some desktops keep it running with
// the browser) and a small thread reaps it.
bool SpawnXdgOpen(const std::string& address) {
  pid_t pid = 0;
  std::string program = "xdg-open";
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  // The browser gets the standard descriptors only, none of ours.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  const int failed = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  for (int i = 0; i < 30; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ::usleep(10000);
  }
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace

bool IsWebAddress(const std::string& address) {
  size_t hostStart = 0;
  if (StartsWithNoCase(address, "http://")) {
    hostStart = 7;
  } else if (StartsWithNoCase(address, "https://")) {
    hostStart = 8;
  } else {
    return false;
  }
  if (address.size() <= hostStart || address[hostStart] == '/') return false;
  for (unsigned char c : address) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool OpenWebAddress(const std::string& address) {
  if (!IsWebAddress(address)) return false;
  if (Launcher()) return Launcher()(address);
  return SpawnXdgOpen(address);
}

HINSTANCE ShellExecute(HWND, LPCSTR, LPCSTR file, LPCSTR parameters, LPCSTR, int) {
  auto result = [](int code) { return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code)); };
  std::string address;
  const std::string program = file ? file : "";
  if (strcasecmp(program.c_str(), "IExplore.exe") == 0 || strcasecmp(program.c_str(), "iexplore") == 0) {
    address = parameters ? parameters : "";
  } else {
    address = program;
  }
  if (!IsWebAddress(address)) return result(SE_ERR_NOASSOC);
  return OpenWebAddress(address) ? result(33) : result(SE_ERR_FNF);
}

WebLauncher SetWebLauncherForTesting(WebLauncher launcher) {
  WebLauncher old = std::move(Launcher());
  Launcher() = std::move(launcher);
  return old;
}
