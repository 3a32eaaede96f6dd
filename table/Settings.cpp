#include "table/Settings.h"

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

CString WithTrailingSeparator(const CString& path) {
  if (!path.IsEmpty() && IsPathSeparator(path[path.GetLength() - 1])) return path;
  return path + "/";
}
}  // namespace

CString SettingsFolder() {
  const CString path = GetModulePath();
  const int sep = ReverseFindPathSeparator(path);
  return sep < 0 ? CString() : path.Left(sep + 1);
}

bool LoadSettings() {
  g_bSettingsLoaded = true;
  const CString folder = SettingsFolder();
  CIniFile ini;
  ini.SetDirectory(folder);
  ini.SetName(kFileName);
  if (ini.OpenRead()) {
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
  if (!ini.OpenWrite()) {
    CString text;
    text.Format(" 文件(%s)无法保存 ！", folder.GetString());
    ReportMessage(text);
    return true;
  }
  ini.WriteSection(kSection);
  ini.WriteBool("sound", g_bSound != 0);
  ini.WriteBool("showontop", g_bShowOnTop != 0);
  ini.WriteInt("savetype", g_nSaveType);
  ini.WriteString("manualpath", g_strManualPath);
  ini.WriteString("dllfilename", g_strDllFileName);
  ini.WriteInt("tableback", g_nTableBack);
  SaveProtocolSection(ini);
  ini.Close();
  return true;
}

bool SettingsWereLoaded() { return g_bSettingsLoaded; }

void ForgetSettingsLoaded() { g_bSettingsLoaded = false; }
