// The avatar manager: one avatar record per person from the server's avatar data (messages 3110
// and 3111), one avatar window beside each seated player's panel, and the advertisement list read
// from the platform folder's "advrss.xml" (kept; nothing rotates it over the avatars).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "shows/AvatarInfo.h"

class CWnd;
class CActionListion;
class CBaseTool;
class CAvactBoard;
class CAvactAdvWnd;
struct PersonRecord;

struct AvatarRecord {
  std::uint32_t m_nUserId = 0;
  CString m_strPath;  // the full path of the avatar file
  std::vector<std::int32_t> m_Numbers;
  std::int16_t m_nKind = 0;  // 1 a Flash movie, otherwise a picture; 0 when the file is missing
  AvatarInfo m_Info;
};

// One advertisement of "advrss.xml".
struct AdItem {
  std::int32_t m_nId = 0;  // the element's place among its parent's children, from 1
  CString m_strFile;       // the advertisement folder and the element's text
  CString m_strUrl;
  std::int32_t m_nShowLen = 5;
  std::int32_t m_nInterval = 20;
  std::int32_t m_nType = 1;
};

class CAvactManager {
 public:
  CAvactManager(CWnd* view, CActionListion* listener, CBaseTool* tool);
  virtual ~CAvactManager();
  CAvactManager(const CAvactManager&) = delete;
  CAvactManager& operator=(const CAvactManager&) = delete;

  // Folders, configuration, the advertisement list and one avatar window per seated player.
  void LoadConfig();
  // Messages 3110 and 3111: length / 176 records (at most 64); the body is not changed.
  void OnAvatarData(const BYTE* body, DWORD length);
  // Moves every avatar window to its rectangle (big or small).
  void PlaceWnd();
  AvatarRecord* FindRecord(std::int32_t userId);
  CAvactBoard* FindBoard(std::int32_t userId) const;
  void SetBoardBig(std::int32_t userId, bool big);
  // The default female avatar for a person whose sex is 0, else the default male one.
  CString DefaultAvatarPath(const PersonRecord* person) const;
  void RestartAdFor(std::int32_t userId);
  void AddAdItem(const AdItem& item);
  void LoadAdList(const char* path);

  SIZE GetOriginSize() const { return SIZE{m_nOriginSize[0], m_nOriginSize[1]}; }
  RECT GetCoreRect() const { return m_rcCore; }
  CActionListion* GetListener() const { return m_pListener; }
  CBaseTool* GetTool() const { return m_pTool; }
  const CString& GetAvatarFolder() const { return m_strAvatarFolder; }
  // The web server of the shop and recharge pages ("webserver" of the avatar configuration).
  const CString& GetWebServer() const { return m_strWebServer; }
  const std::vector<AvatarRecord>& Records() const { return m_Records; }
  const std::vector<AdItem>& AdList() const { return m_AdList; }
  const std::map<std::int32_t, CAvactBoard*>& Boards() const { return m_Boards; }

 private:
  // The file of an avatar record: the avatar folder and the name, when the name stays inside it.
  CString AvatarFile(const AvatarInfo& info) const;
  AvatarRecord& RecordFor(std::int32_t userId, const PersonRecord* person);
  void MakeBoard(AvatarRecord& record);

  CString m_strAvatarFolder;
  CString m_strAdFolder;
  std::vector<AvatarRecord> m_Records;
  std::vector<AdItem> m_AdList;
  std::int32_t m_nOriginSize[2] = {0, 0};
  RECT m_rcCore{};
  CActionListion* m_pListener;
  CBaseTool* m_pTool;
  CWnd* m_pView;
  std::map<std::int32_t, CAvactAdvWnd*> m_AdWindows;
  // The windows are children of the view; their objects belong to the manager.
  std::map<std::int32_t, CAvactBoard*> m_Boards;
  std::vector<std::unique_ptr<CAvactBoard>> m_OwnedBoards;
  CString m_strDefaultMale;
  CString m_strDefaultFemale;
  CString m_strBuyUrl;
  CString m_strWebServer;
};
