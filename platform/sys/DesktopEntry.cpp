#include "platform/sys/DesktopEntry.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/HostPath.h"
#include "platform/sys/AtomicFile.h"

namespace {
// Writes `text` to `path` unless the file holds it already (the entries are written at every start).
bool WriteAtomically(const std::string& path, const std::string& text) {
  if (std::ifstream in{path, std::ios::binary}) {
    const std::string old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (old == text) return true;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  return WriteFileAtomically(path, text.data(), text.size());
}
}  // namespace

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // Without HOME, the password database's entry of the user; never a shared folder.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return std::string();
}

std::string DataHome() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return xdg;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.local/share";
}

std::string DesktopExecLine(const CString& program) {
  // Inside double quotes, '"', '`', '$' and '\' are escaped with a backslash; the value as a
  // whole is a desktop-entry string, whose own escape doubles every backslash again. '%' is
  // doubled as a field code.
  std::string quoted = "\"";
  for (char c : ToHostPath(program.str())) {
    if (c == '\\') {
      quoted += "\\\\\\\\";
      continue;
    }
    if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
    if (c == '%') quoted += '%';
    if (c == '\n' || c == '\r') continue;  // a line break would end the entry
    quoted += c;
  }
  quoted += "\"";
  return quoted + " %f";
}

bool WriteRecordAssociation(const CString& program) {
  const std::string base = DataHome();
  if (base.empty()) return false;
  const std::string desktop =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Tavelo\n"
      "Exec=" +
      DesktopExecLine(program) +
      "\n"
      "MimeType=application/x-tavelo-record;\n"
      "NoDisplay=true\n";
  const std::string mime =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"application/x-tavelo-record\">\n"
      "    <comment>Tavelo game record</comment>\n"
      "    <glob pattern=\"*.gor\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n";
  const bool a = WriteAtomically(base + "/applications/tavelo.desktop", desktop);
  const bool b = a && WriteAtomically(base + "/mime/packages/tavelo.xml", mime);
  return a && b;
}
