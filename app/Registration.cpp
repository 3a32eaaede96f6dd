/*
 * Writes and deletes the registry entries through which the desktop finds the program for record
 * files and COM finds the StartGame server. RegisterProgramKeys handles the version, path and file
 * association, UpdateStartGameRegistry the class and its ProgIDs; RegisterServer runs the latter
 * and adds the type library and interfaces. Writes under HKEY_CLASSES_ROOT are chained with &&, so
 * a failure skips the rest of its chain and leaves what was already written. Results of deletions
 * are not looked at, so unregistering something absent still succeeds.
 */
#include "app/Registration.h"

#include <cstring>
#include <string>

#include "app/StartGameInterface.h"
#include "platform/base/HostPath.h"
#include "platform/com/Guid.h"
#include "platform/sys/DesktopEntry.h"
#include "platform/sys/Registry.h"

namespace {

const char kClassName[] = "StartGame Class";

// REG_SZ data includes its terminating zero, hence the + 1: "0" is stored as 2 bytes. The value
// must not be null; a null name sets the key's default value.
LSTATUS SetString(HKEY key, const char* name, const char* value) {
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(std::strlen(value) + 1));
}

LSTATUS SetDword(HKEY key, const char* name, DWORD value) {
  return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

// Opens a key for writing, or else creates it.
LSTATUS OpenOrCreate(HKEY root, const char* path, HKEY* key) {
  if (RegOpenKeyEx(root, path, 0, KEY_WRITE, key) == ERROR_SUCCESS) return ERROR_SUCCESS;
  return RegCreateKey(root, path, key);
}

// Sets the default value of root\path (made when missing) and, when given, one named value.
bool WriteKey(HKEY root, const std::string& path, const char* value, const char* name = nullptr,
              const char* named = nullptr) {
  // A null value leaves the default value untouched, as for the Programmable key, which is only
  // created. When name is given, named must be given too, since SetString measures it.
  HKEY key = nullptr;
  if (RegCreateKey(root, path.c_str(), &key) != ERROR_SUCCESS) return false;
  bool ok = !value || SetString(key, nullptr, value) == ERROR_SUCCESS;
  if (ok && name) ok = SetString(key, name, named) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

std::string ClassKey() { return "CLSID\\" + GuidToString(CLSID_StartGame); }
std::string TypeLibKey() { return "TypeLib\\" + GuidToString(LIBID_TAVELOLib); }

}  // namespace

// The shell puts the file's path in place of %1. Both parts are quoted so that blanks do not split
// them: /opt/my games/tavelo stays one word.
CString OpenCommandFor(const CString& modulePath) { return "\"" + modulePath + "\" \"%1\""; }

void RegisterProgramKeys(const CString& modulePath) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto\\Tavelo.StartGame", 0, nullptr,
                     REG_OPTION_NON_VOLATILE, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &key,
                     nullptr) == ERROR_SUCCESS) {
    SetDword(key, "MajorVersion", 1);
    SetDword(key, "MinorVersion", 2);
    SetString(key, "GamePath", modulePath);
    RegCloseKey(key);
  }

  // The handles start as null so that the closing loop can tell which keys were opened when the
  // chain stops early.
  HKEY icon = nullptr, command = nullptr, gor = nullptr;
  bool ok = OpenOrCreate(HKEY_CLASSES_ROOT, "Tavelo.StartGame.1\\DefaultIcon", &icon) == ERROR_SUCCESS &&
            SetString(icon, nullptr, modulePath + ",1") == ERROR_SUCCESS;
  ok = ok &&
       OpenOrCreate(HKEY_CLASSES_ROOT, "Tavelo.StartGame.1\\Shell\\Open\\Command", &command) ==
           ERROR_SUCCESS &&
       SetString(command, nullptr, OpenCommandFor(modulePath)) == ERROR_SUCCESS;
  ok = ok && OpenOrCreate(HKEY_CLASSES_ROOT, ".gor", &gor) == ERROR_SUCCESS &&
       SetString(gor, nullptr, kProgIdStartGame) == ERROR_SUCCESS;
  for (HKEY k : {icon, command, gor})
    if (k) RegCloseKey(k);
  if (ok) WriteRecordAssociation(modulePath);
}

HRESULT UpdateStartGameRegistry(bool bRegister, const CString& modulePath) {
  const std::string clsid = GuidToString(CLSID_StartGame);
  if (!bRegister) {
    // The CLSID key itself stays (NoRemove); everything the script made under it goes.
    RegDeleteTree(HKEY_CLASSES_ROOT, kProgIdStartGame);
    RegDeleteTree(HKEY_CLASSES_ROOT, kVersionIndependentProgIdStartGame);
    RegDeleteTree(HKEY_CLASSES_ROOT, ClassKey().c_str());
    return S_OK;
  }
  const std::string progId = kProgIdStartGame;
  const std::string indep = kVersionIndependentProgIdStartGame;
  const std::string cls = ClassKey();
  // The class key is cleared before it is written, so no value of an earlier registration stays
  // under it; the ProgID keys are overwritten in place.
  RegDeleteTree(HKEY_CLASSES_ROOT, cls.c_str());  // ForceRemove
  bool ok = WriteKey(HKEY_CLASSES_ROOT, progId, kClassName) &&
            WriteKey(HKEY_CLASSES_ROOT, progId + "\\CLSID", clsid.c_str()) &&
            WriteKey(HKEY_CLASSES_ROOT, indep, kClassName) &&
            WriteKey(HKEY_CLASSES_ROOT, indep + "\\CLSID", clsid.c_str()) &&
            WriteKey(HKEY_CLASSES_ROOT, indep + "\\CurVer", progId.c_str()) &&
            WriteKey(HKEY_CLASSES_ROOT, cls, kClassName, "AppID", GuidToString(APPID_Tavelo).c_str()) &&
            WriteKey(HKEY_CLASSES_ROOT, cls + "\\ProgID", progId.c_str()) &&
            WriteKey(HKEY_CLASSES_ROOT, cls + "\\VersionIndependentProgID", indep.c_str()) &&
            WriteKey(HKEY_CLASSES_ROOT, cls + "\\Programmable", nullptr) &&
            WriteKey(HKEY_CLASSES_ROOT, cls + "\\LocalServer32", modulePath) &&
            WriteKey(HKEY_CLASSES_ROOT, cls + "\\TypeLib", GuidToString(LIBID_TAVELOLib).c_str());
  return ok ? S_OK : E_FAIL;
}

HRESULT RegisterServer(const CString& modulePath) {
  HRESULT hr = UpdateStartGameRegistry(true, modulePath);
  const std::string lib = TypeLibKey() + "\\1.5";
  const std::string libId = GuidToString(LIBID_TAVELOLib);
  // HELPDIR gets the folder with its trailing separator: /opt/tavelo/tavelo has the last one at
  // 11, and Left(12) gives /opt/tavelo/. Without a separator the folder is empty.
  const int sep = ReverseFindPathSeparator(modulePath);
  const CString folder = sep < 0 ? CString() : modulePath.Left(sep + 1);
  bool ok = WriteKey(HKEY_CLASSES_ROOT, lib, "Tavelo 1.5 Type Library") &&
            WriteKey(HKEY_CLASSES_ROOT, lib + "\\0\\linux", modulePath) &&
            WriteKey(HKEY_CLASSES_ROOT, lib + "\\FLAGS", "0") &&
            WriteKey(HKEY_CLASSES_ROOT, lib + "\\HELPDIR", folder);
  const struct {
    const IID* iid;
    const char* name;
  } interfaces[] = {{&IID_IStartGame, "IStartGame"}, {&DIID__IStartGameEvents, "_IStartGameEvents"}};
  // Each interface names the library and version that describe it, so 1.5 here must match the
  // version key made above.
  for (const auto& itf : interfaces) {
    const std::string key = "Interface\\" + GuidToString(*itf.iid);
    ok = ok && WriteKey(HKEY_CLASSES_ROOT, key, itf.name) &&
         WriteKey(HKEY_CLASSES_ROOT, key + "\\TypeLib", libId.c_str(), "Version", "1.5");
  }
  return SUCCEEDED(hr) && ok ? S_OK : E_FAIL;
}

// The path is not read when unregistering, so an empty one will do. Deleting the library's key
// takes the version keys under it along.
HRESULT UnregisterServer() {
  UpdateStartGameRegistry(false, CString());
  RegDeleteTree(HKEY_CLASSES_ROOT, TypeLibKey().c_str());
  RegDeleteTree(HKEY_CLASSES_ROOT, ("Interface\\" + GuidToString(IID_IStartGame)).c_str());
  RegDeleteTree(HKEY_CLASSES_ROOT, ("Interface\\" + GuidToString(DIID__IStartGameEvents)).c_str());
  return S_OK;
}
