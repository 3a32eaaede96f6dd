// The shows' shared object: the platform folder from the registry, the ini readers of the show
// files, folder creation, and the map from user id to the person records of the two seated players
// and of the local user. The records belong to the player table and outlive the map.
#pragma once

#include <cstdint>
#include <map>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "table/PersonRecord.h"

class CBaseTool {
 public:
  using PersonMap = std::map<std::int32_t, PersonRecord*>;

  CBaseTool() = default;
  virtual ~CBaseTool() = default;

  // The value "AppPath" of HKEY_LOCAL_MACHINE\SoftWare\Brivanto (the key is made when missing) into
  // the zero-filled buffer; false, with an empty text there, when it cannot be read.
  bool ReadAppPath(char* buffer, int size);

  // Ignored when null; otherwise the map entry of the record's user id (an earlier one is replaced).
  void AddPerson(PersonRecord* person) {
    if (person) m_PersonMap[static_cast<std::int32_t>(person->id)] = person;
  }
  // Ignored when null; otherwise AddPerson, and the record becomes the local user.
  void setMySelf(PersonRecord* person) {
    if (!person) return;
    AddPerson(person);
    m_nMyId = static_cast<std::int32_t>(person->id);
  }
  PersonRecord* GetPerson(std::int32_t id) const {
    auto it = m_PersonMap.find(id);
    return it == m_PersonMap.end() ? nullptr : it->second;
  }
  PersonRecord* GetMySelf() const { return GetPerson(m_nMyId); }
  bool HasPerson(std::int32_t id) const { return m_PersonMap.count(id) != 0; }
  void RemovePerson(std::int32_t id) { m_PersonMap.erase(id); }
  const PersonMap& GetPersonMap() const { return m_PersonMap; }
  std::int32_t GetMyId() const { return m_nMyId; }
  // The local user's id; when none was set, says so in a message box first and returns 0.
  std::int32_t CheckMySelf();

  // Makes every missing folder of the path; true when the path is a folder afterwards, false when it
  // was one already.
  bool MakeDirPath(const CString& path);

  // Readers of one key of an ini file (missing keys give zeros). A list "a,b" is parsed from the
  // left: each comma ends a number, and what remains is the last one, so "7" as a pair is (0, 7).
  // The texts are cut to their buffers first: 9 characters for a number, 11 for a pair, 24 for a
  // rectangle.
  void ReadIniInt(const char* section, const char* key, std::int32_t* value, const char* iniPath);
  void ReadIniPair(const char* section, const char* key, std::int32_t value[2], const char* iniPath);
  void ReadIniPoint(const char* section, const char* key, std::int32_t value[2], const char* iniPath) {
    ReadIniPair(section, key, value, iniPath);
  }
  void ReadIniRect(const char* section, const char* key, RECT* rect, const char* iniPath);

 private:
  PersonMap m_PersonMap;  // not owned
  std::int32_t m_nMyId = 0;
};

// The shows' shared object; the main view makes it and clears this when it goes.
extern CBaseTool* g_pBaseTool;
