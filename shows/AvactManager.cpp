/*
 * Keeps at most one avatar record per person and an avatar window for each person found seated,
 * and places those windows. LoadConfig comes first: it reads the folders, default pictures and
 * sizes that the later steps use, then makes the first windows. OnAvatarData turns a server
 * message into records, then refreshes the windows of seated people or makes the missing ones.
 * Both finish with PlaceWnd, which asks the listener for the rectangles again. Records and windows
 * are matched by user id as a signed 32-bit number, the key type of the tool's person map.
 */
#include "shows/AvactManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/Debug.h"
#include "platform/base/FixedString.h"
#include "platform/base/HostPath.h"
#include "platform/media/XmlDocument.h"
#include "platform/mfc/Wnd.h"
#include "platform/sys/Profile.h"
#include "platform/ui/MessageBox.h"
#include "shows/ActionListion.h"
#include "shows/AvactAdvWnd.h"
#include "shows/AvactBoard.h"
#include "shows/BaseTool.h"

namespace {

// The most records one avatar message may carry.
constexpr DWORD kMaxAvatarRecords = 64;

// The zero-filled buffer and the empty default make a missing key come back as an empty string; a
// longer value is cut to size - 1 characters.
CString ReadProfile(const char* key, DWORD size, const CString& ini) {
  std::vector<char> text(size, '\0');
  GetPrivateProfileString("PUBLIC", key, "", text.data(), size, ini);
  return CString(text.data());
}

// A negative watchno is what counts as seated; a null map entry does not, so callers may use the
// person without another check.
bool IsSeated(const PersonRecord* person) { return person && person->watchno < 0; }

}  // namespace

CAvactManager::CAvactManager(CWnd* view, CActionListion* listener, CBaseTool* tool)
    : m_pListener(listener), m_pTool(tool), m_pView(view) {}

CAvactManager::~CAvactManager() {
  // The windows go while the board objects still exist; m_OwnedBoards frees the objects after this
  // body.
  for (auto& board : m_OwnedBoards)
    if (board->GetSafeHwnd()) board->DestroyWindow();
}

void CAvactManager::LoadConfig() {
  if (!m_pTool) return;
  char appPath[255];
  // On failure ReadAppPath leaves an empty text in the buffer, so the formats below still read a
  // terminated string.
  const bool known = m_pTool->ReadAppPath(appPath, sizeof appPath) && appPath[0];
  m_strAvatarFolder.Format("%s\\VQShow\\", appPath);
  m_strAdFolder.Format("%s\\VQADV\\", appPath);
  // Without a platform folder the paths would start at the root: nothing is made there.
  if (known) {
    m_pTool->MakeDirPath(m_strAvatarFolder);
    m_pTool->MakeDirPath(m_strAdFolder);
  }

  CString path;
  path.Format("%s\\config\\advrss.xml", appPath);
  LoadAdList(path);

  CString ini;
  ini.Format("%s\\config\\avatarconfig.ini", appPath);
  const CString female = ReadProfile("defaultavatarfemale", 255, ini);
  if (!female.IsEmpty()) m_strDefaultFemale.Format("%s\\VQShow\\%s", appPath, static_cast<const char*>(female));
  const CString male = ReadProfile("defaultavatarmale", 255, ini);
  if (!male.IsEmpty()) m_strDefaultMale.Format("%s\\VQShow\\%s", appPath, static_cast<const char*>(male));
  m_strBuyUrl = ReadProfile("buyurl", 1024, ini);
  m_pTool->ReadIniPair("PUBLIC", "AvactOrigionSize", m_nOriginSize, ini);
  m_pTool->ReadIniRect("PUBLIC", "AvactCoreRect", &m_rcCore, ini);
  m_strWebServer = ReadProfile("webserver", 255, ini);

  // This loop has to follow the reads above: RecordFor uses the default paths and MakeBoard the
  // sizes. A person with no avatar data yet gets a window with the default path.
  for (const auto& [id, person] : m_pTool->GetPersonMap()) {
    if (!IsSeated(person)) continue;
    MakeBoard(RecordFor(id, person));
  }
  PlaceWnd();
}

CString CAvactManager::AvatarFile(const AvatarInfo& info) const {
  const CString name = FixedToString(info.m_szFileName);
  // A name that would leave the avatar folder gives no file: the default avatar shows.
  if (!IsPlainFileName(static_cast<const char*>(name))) return CString();
  return m_strAvatarFolder + name;
}

// The returned reference points into m_Records and holds only until another record is added, since
// the vector may then move its elements.
AvatarRecord& CAvactManager::RecordFor(std::int32_t userId, const PersonRecord* person) {
  if (AvatarRecord* record = FindRecord(userId)) return *record;
  AvatarRecord record;
  record.m_nUserId = static_cast<std::uint32_t>(userId);
  record.m_nKind = 0;
  record.m_strPath = DefaultAvatarPath(person);
  m_Records.push_back(record);
  return m_Records.back();
}

// A second call for the same person changes nothing. m_Boards keeps a plain pointer for lookup
// while m_OwnedBoards owns the board; moving the unique_ptr leaves the board's address unchanged.
void CAvactManager::MakeBoard(AvatarRecord& record) {
  const std::int32_t id = static_cast<std::int32_t>(record.m_nUserId);
  if (m_Boards.count(id)) return;
  auto board = std::make_unique<CAvactBoard>(this, &record);
  board->SetOriginSize(m_nOriginSize[0], m_nOriginSize[1]);
  board->SetCoreRect(m_rcCore);
  board->Create(m_pView);
  m_Boards[id] = board.get();
  m_OwnedBoards.push_back(std::move(board));
}

void CAvactManager::OnAvatarData(const BYTE* body, DWORD length) {
  // Only whole records count: 400 bytes give 2, and the 48 left over are ignored. With 65 records
  // the entire message is refused before anything is stored.
  const DWORD n = length / AvatarInfo::Size();
  if (n > kMaxAvatarRecords) {
    ::MessageBox(nullptr, "形象秀数据发送错误！", "", MB_OK);
    return;
  }
  if (!body || !m_pTool) return;
  for (DWORD i = 0; i < n; ++i) {
    // Each record is read from a copy: the body is the frame's envelope, shared with other readers.
    AvatarInfo info;
    if (!info.ReadFrom(body + i * AvatarInfo::Size(), AvatarInfo::Size())) continue;
    const std::int32_t id = static_cast<std::int32_t>(info.m_nUserId);
    if (!m_pTool->HasPerson(id)) continue;
    AvatarRecord* record = FindRecord(id);
    if (!record) {
      m_Records.push_back(AvatarRecord{});
      record = &m_Records.back();
      record->m_nUserId = info.m_nUserId;
    }
    // A repeated id overwrites its record, so the last entry in the message wins.
    record->m_Info = info;
    record->m_nKind = static_cast<std::int16_t>(info.m_nKind);
    record->m_strPath = AvatarFile(info);
  }
  // Every seated person is visited, not just those in the message, so someone without avatar data
  // still gets a default record and a window.
  for (const auto& [id, person] : m_pTool->GetPersonMap()) {
    if (!IsSeated(person)) continue;
    AvatarRecord& record = RecordFor(id, person);
    if (CAvactBoard* board = FindBoard(id))
      board->UpdateAvatar(&record);
    else
      MakeBoard(record);
  }
  PlaceWnd();
}

void CAvactManager::PlaceWnd() {
  if (!m_pListener) return;
  for (const auto& [id, board] : m_Boards) {
    if (!board || !board->GetSafeHwnd()) continue;
    const RECT small = m_pListener->GetUserRect(static_cast<std::uint32_t>(id));
    const RECT big = m_pListener->GetAvatarRect(static_cast<std::uint32_t>(id));
    board->SetRects(big, small);
    // GetCurrentRect picks one of the two rectangles just set, so SetRects must come first.
    const RECT r = board->GetCurrentRect();
    board->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
    DebugPrintf("CAvactBoard SetWindowPos(%d,%d,%d,%d)\n", static_cast<int>(r.left), static_cast<int>(r.top),
                static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top));
  }
}

AvatarRecord* CAvactManager::FindRecord(std::int32_t userId) {
  for (AvatarRecord& r : m_Records)
    if (static_cast<std::int32_t>(r.m_nUserId) == userId) return &r;
  return nullptr;
}

CAvactBoard* CAvactManager::FindBoard(std::int32_t userId) const {
  auto it = m_Boards.find(userId);
  return it == m_Boards.end() ? nullptr : it->second;
}

void CAvactManager::SetBoardBig(std::int32_t userId, bool big) {
  if (CAvactBoard* board = FindBoard(userId)) board->SetBig(big);
}

CString CAvactManager::DefaultAvatarPath(const PersonRecord* person) const {
  if (person && person->sex == 0) return m_strDefaultFemale;
  return m_strDefaultMale;
}

void CAvactManager::RestartAdFor(std::int32_t userId) {
  auto it = m_AdWindows.find(userId);
  if (it != m_AdWindows.end() && it->second && it->second->GetSafeHwnd()) it->second->Restart();
}

// The first item with an id stays; a later one with the same id is dropped.
void CAvactManager::AddAdItem(const AdItem& item) {
  for (const AdItem& listed : m_AdList)
    if (listed.m_nId == item.m_nId) return;
  m_AdList.push_back(item);
}

void CAvactManager::LoadAdList(const char* path) {
  XmlDocument doc;
  if (!doc.Load(path)) return;
  for (const XmlNode& top : doc.ChildNodes()) {
    if (top.GetKind() != XmlNode::Kind::Element || top.Name() != "AVATARADV") continue;
    std::int32_t count = 0;
    for (const XmlNode& child : top.ChildNodes()) {
      // Each child node uses up a number, even one skipped below: an ITEMINFO that follows one
      // other node gets 2.
      ++count;
      if (child.GetKind() != XmlNode::Kind::Element || child.Name() != "ITEMINFO") continue;
      AdItem item;
      item.m_nId = count;
      const std::string file = child.Text();
      // A name that would leave the advertisement folder names no file.
      if (IsPlainFileName(file)) item.m_strFile = m_strAdFolder + CString(file.c_str());
      // Empty numeric values keep the AdItem defaults (5, 20 and 1), while text that is not a
      // number becomes 0 through atoi.
      for (const auto& [name, value] : child.Attributes()) {
        if (name == "url")
          item.m_strUrl = value.c_str();
        else if (name == "showlen" && !value.empty())
          item.m_nShowLen = std::atoi(value.c_str());
        else if (name == "intervel" && !value.empty())
          item.m_nInterval = std::atoi(value.c_str());
        else if (name == "type" && !value.empty())
          item.m_nType = std::atoi(value.c_str());
      }
      AddAdItem(item);
    }
  }
}
