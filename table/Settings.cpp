/*
 * Loads the user settings from Tavelo.ini into the global variables and saves them back. Loading
 * overwrites a global only when its key is found, then fills in the two paths that are still
 * empty. Saving first reads the old file into sections, then writes a new one: the lines before
 * any header, the program's own section, the protocol section, and the remaining sections as they
 * stood.
 */
#include "table/Settings.h"

#include <fstream>
#include <string>
#include <vector>

#include "model/GlobalState.h"
#include "platform/base/HostPath.h"
#include "platform/sys/ModulePath.h"
#include "table/IniFile.h"
#include "table/MessageReport.h"
#include "table/ProtocolSettings.h"
#include "wire/ProtocolValues.h"

namespace {
constexpr const char* kSection = "tavelo";
constexpr const char* kFileName = "Tavelo";
bool g_bSettingsLoaded = false;

// The program's path up to its last separator (exclusive), or the whole path without one.
CString CutAtLastSeparator(const CString& path) {
  const int sep = ReverseFindPathSeparator(path);
  return sep < 0 ? path : path.Left(sep);
}

// One section of an ini file as its lines stand: the header line ("[name]"; empty for the lines
// before the first section) and the lines after it, without CR and LF.
struct IniSection {
  CString header;
  std::vector<CString> lines;
  bool Is(const char* name) const {
    // Spaces around the header and its letter case do not matter, so " [Tavelo]" matches "tavelo".
    // The headerless first section matches no name.
    CString h = header;
    h.Trim();
    return h.CompareNoCase(CString("[") + name + "]") == 0;
  }
};

std::vector<IniSection> ReadIniSections(const std::string& hostPath) {
  // The list starts with one headerless section, so sections.back() is valid from the first line
  // on. A file that cannot be opened gives just this empty section.
  std::vector<IniSection> sections(1);
  std::ifstream in(hostPath, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    CString text(line);
    CString trimmed = text;
    trimmed.Trim();
    // The length test keeps blank lines away from the indexing. The header is stored untrimmed, so
    // it can be written back unchanged.
    if (trimmed.GetLength() >= 2 && trimmed[0] == '[' && trimmed[trimmed.GetLength() - 1] == ']')
      sections.push_back(IniSection{text, {}});
    else
      sections.back().lines.push_back(text);
  }
  return sections;
}

void WriteLines(CIniFile& ini, const std::vector<CString>& lines) {
  // Puts back the CR LF that ReadIniSections removed.
  for (const CString& line : lines) ini.WriteLine(line + "\r\n");
}

// A line of the [tavelo] section that this run writes itself.
bool IsOwnKey(const CString& line) {
  const int eq = line.Find('=');
  // Lines without '=', such as blank lines, are not keys and are therefore kept.
  if (eq < 0) return false;
  CString key = line.Left(eq);
  key.Trim();
  // This list must match the keys SaveSettings writes. A key missing here would be written anew
  // and its old line copied after it, adding one more line at each save.
  for (const char* own : {"sound", "showontop", "savetype", "manualpath", "dllfilename", "tableback"})
    if (key.CompareNoCase(own) == 0) return true;
  return false;
}

CString WithTrailingSeparator(const CString& path) {
  if (!path.IsEmpty() && IsPathSeparator(path[path.GetLength() - 1])) return path;
  return path + "/";
}
}  // namespace

CString SettingsFolder() {
  const CString path = GetModulePath();
  const int sep = ReverseFindPathSeparator(path);
  // The separator is kept because CIniFile joins folder and file name directly.
  return sep < 0 ? CString() : path.Left(sep + 1);
}

bool LoadSettings() { return LoadSettingsFrom(SettingsFolder()); }

bool LoadSettingsFrom(const CString& folder) {
  // Set before the file is opened, so a missing file counts as loaded too.
  g_bSettingsLoaded = true;
  CIniFile ini;
  ini.SetDirectory(folder);
  ini.SetName(kFileName);
  if (ini.OpenRead()) {
    // Left unset because it is read only after ReadBool returns true, which means it was written.
    bool flag;
    if (ini.ReadBool(kSection, "sound", &flag)) g_bSound = flag ? 1 : 0;
    if (ini.ReadBool(kSection, "showontop", &flag)) g_bShowOnTop = flag ? 1 : 0;
    int n;
    if (ini.ReadInt(kSection, "savetype", &n)) g_nSaveType = static_cast<SHORT>(n);
    ini.ReadString(kSection, "manualpath", &g_strManualPath);
    ini.ReadString(kSection, "dllfilename", &g_strDllFileName);
    if (ini.ReadInt(kSection, "tableback", &n)) g_nTableBack = static_cast<SHORT>(n);
    ini.Close();
  }
  // The defaults apply with or without a file, so that records never land in the working folder.
  if (g_strManualPath.IsEmpty()) g_strManualPath = WithTrailingSeparator(folder);
  if (g_strDllFileName.IsEmpty()) {
    // Two cuts remove the program's name and its folder: "/games/tavelo/prog" becomes "/games",
    // giving "/games/room/facepool.dll".
    const CString above = CutAtLastSeparator(CutAtLastSeparator(GetModulePath()));
    g_strDllFileName = WithTrailingSeparator(above) + "room/facepool.dll";
  }
  return true;
}

bool SaveSettings() {
  const CString folder = SettingsFolder();
  CIniFile ini;
  ini.SetDirectory(folder);
  ini.SetName(kFileName);
  // What the file holds beyond what this run writes is written back as it was.
  const std::vector<IniSection> old = ReadIniSections(ToHostPath(ini.GetPath().str()));
  const auto report = [&] {
    CString text;
    text.Format(" 文件(%s)无法保存 ！", folder.GetString());
    ReportMessage(text);
  };
  if (!ini.OpenWrite()) {
    report();
    // The user learns of a failure from the message; the return value is true here as well.
    return true;
  }
  // These lines have to come first, because after a header they would belong to that section.
  for (const IniSection& section : old)
    if (section.header.IsEmpty()) WriteLines(ini, section.lines);
  ini.WriteSection(kSection);
  ini.WriteBool("sound", g_bSound != 0);
  ini.WriteBool("showontop", g_bShowOnTop != 0);
  ini.WriteInt("savetype", g_nSaveType);
  ini.WriteString("manualpath", g_strManualPath);
  ini.WriteString("dllfilename", g_strDllFileName);
  ini.WriteInt("tableback", g_nTableBack);
  // Unknown lines of every [tavelo] section are gathered under the one header written above.
  for (const IniSection& section : old)
    if (section.Is(kSection))
      for (const CString& line : section.lines)
        if (!IsOwnKey(line)) ini.WriteLine(line + "\r\n");
  // When this returns false, the loop below copies the old protocol section unchanged, so even one
  // that was rejected on loading survives a save.
  const bool protocolWritten = SaveProtocolSection(ini);
  for (const IniSection& section : old) {
    if (section.header.IsEmpty() || section.Is(kSection) || (protocolWritten && section.Is(PROTOCOL_SECTION)))
      continue;
    ini.WriteLine(section.header + "\r\n");
    WriteLines(ini, section.lines);
  }
  ini.Close();
  // Asked only after Close, because that is the step that puts the new file in place of the old
  // one.
  if (ini.WriteFailed()) report();
  return true;
}

bool SettingsWereLoaded() { return g_bSettingsLoaded; }

void ForgetSettingsLoaded() { g_bSettingsLoaded = false; }
