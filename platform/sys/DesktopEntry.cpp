#include "platform/sys/DesktopEntry.h"

#include <cstdlib>
#include <filesystem>

#include "platform/base/HostPath.h"
#include "platform/sys/AtomicFile.h"

namespace {
bool WriteAtomically(const std::string& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  return WriteFileAtomically(path, text.data(), text.size());
}
}  // namespace

std::string DataHome() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share";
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
