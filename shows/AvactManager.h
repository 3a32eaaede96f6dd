// The avatar manager: one avatar record per person from the server's avatar data, and the avatar
// windows beside the players' panels. Until the avatar windows are built it keeps the records
// only: LoadConfig and PlaceWnd have no windows to make or place.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "shows/AvatarInfo.h"

class CWnd;
class CActionListion;
class CBaseTool;

struct AvatarRecord {
  std::uint32_t m_nUserId = 0;
  CString m_strPath;
  std::int16_t m_nKind = 0;
  AvatarInfo m_Info;
};

class CAvactManager {
 public:
  CAvactManager(CWnd* view, CActionListion* listener, CBaseTool* tool)
      : m_pView(view), m_pListener(listener), m_pTool(tool) {}
  virtual ~CAvactManager() = default;

  void LoadConfig() {}
  // Messages 3110 and 3111: n = length / 176 records (at most 64), each converted in place to host
  // order and kept for a person of the show tool's map.
  void OnAvatarData(BYTE* body, DWORD length);
  void PlaceWnd() {}
  AvatarRecord* FindRecord(std::int32_t userId);
  // The natural size of an avatar picture ("AvactOrigionSize").
  SIZE GetOriginSize() const { return m_szOrigin; }

  std::vector<AvatarRecord> m_Records;
  SIZE m_szOrigin{0, 0};

 private:
  [[maybe_unused]] CWnd* m_pView;
  [[maybe_unused]] CActionListion* m_pListener;
  CBaseTool* m_pTool;
};
