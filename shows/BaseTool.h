// The shows' shared object: the map from user id to the person records of the two seated players
// and of the local user. The records belong to the player table. (The show folders and the ini
// readers of the show files join it with the shows.)
#pragma once

#include <cstdint>
#include <map>

#include "table/PersonRecord.h"

class CBaseTool {
 public:
  CBaseTool() = default;
  virtual ~CBaseTool() = default;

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
  const std::map<std::int32_t, PersonRecord*>& PersonMap() const { return m_PersonMap; }
  std::int32_t GetMyId() const { return m_nMyId; }

 private:
  std::map<std::int32_t, PersonRecord*> m_PersonMap;  // not owned
  std::int32_t m_nMyId = 0;
};

// The shows' shared object; the main view makes it and clears this when it goes.
extern CBaseTool* g_pBaseTool;
