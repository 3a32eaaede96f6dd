/*
 * Reads the action catalogue from an ini file and uses it to open the picker, remember actions and
 * start the external show program. LoadConfig has to run before ShowActionBoard, which otherwise
 * only reports an error. An action to be played enters through OnActionMessage, is copied into the
 * store and matched with the catalogue, then goes through m_pCurrent to PlayAction, which works
 * out a rectangle and an anchor window and builds the command line. Outgoing actions skip all this
 * and go straight to the listener.
 */
#include "shows/ActionManager.h"

#include <cinttypes>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/base/Debug.h"
#include "platform/base/HostPath.h"
#include "platform/media/WinExec.h"
#include "platform/mfc/Wnd.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/Profile.h"
#include "platform/ui/MessageBox.h"
#include "shows/ActionBoard.h"
#include "shows/ActionListion.h"
#include "shows/AvactBoard.h"
#include "shows/AvactManager.h"
#include "shows/BaseTool.h"

namespace {

// The show program of the platform folder.
constexpr const char* kShowProgram = "tavelo-show";

// Preview files larger than this are not kept in memory (the picker shows the default instead).
constexpr std::streamoff kMaxPreviewBytes = 4 << 20;

// The size counts the terminating zero, so a size of 10 yields at most 9 bytes of value and a size
// of 2 a single digit. The buffer has at least one byte, so there is a zero to read even for size
// 0.
CString Profile(const char* section, const char* key, DWORD size, const char* defaultValue, const CString& ini) {
  std::vector<char> text(size > 0 ? size : 1, '\0');
  GetPrivateProfileString(section, key, defaultValue, text.data(), size, ini);
  return CString(text.data());
}

// "w,h" as the show tool reads it: the number before the first comma, then the one after it.
void SplitPair(const CString& text, std::int32_t out[2]) {
  // A text without a comma fills only the second number: "250" gives 0 and 250.
  const int comma = text.Find(',');
  if (comma < 0) {
    out[0] = 0;
    out[1] = std::atoi(text);
    return;
  }
  // For "400,300" this gives 400 and 300; the second conversion starts one byte past the comma.
  out[0] = std::atoi(text.Left(comma));
  out[1] = std::atoi(static_cast<const char*>(text) + comma + 1);
}

// A directory does not count as a file; LoadConfig can leave a bare folder as a preview path, and
// this test filters it out.
bool FileExists(const CString& path) {
  const DWORD a = GetFileAttributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Each half is an integer division, so an odd size loses one pixel: width 251 around x 100 runs
// from -25 to 225.
RECT Centred(POINT c, int w, int h) { return RECT{c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2}; }

}  // namespace

// All four pointers are borrowed: the manager checks them for null where it uses them and deletes
// none of them.
CActionManager::CActionManager(CWnd* view, CActionListion* listener, CBaseTool* tool, CAvactManager* avatars)
    : m_pTool(tool), m_pView(view), m_pListener(listener), m_pAvatars(avatars) {}

// Defined here because deleting m_pBoard needs the complete picker class, which the header only
// declares.
CActionManager::~CActionManager() = default;

void CActionManager::LoadConfig() {
  if (m_bLoaded) return;
  // Set before anything is read, since the items below are appended: a second pass would double
  // the catalogue.
  m_bLoaded = true;
  if (!m_pTool) return;
  char appPath[255];
  m_pTool->ReadAppPath(appPath, sizeof appPath);
  CString ini, folder;
  ini.Format("%s\\config\\actionconfig.ini", appPath);
  folder.Format("%s\\VQMagicAction\\", appPath);

  // An empty or missing value leaves the member's default, 40 by 40 for a cell and 400 by 300 for
  // the board.
  CString value = Profile("PUBLIC", "previewpicsize", 10, "", ini);
  if (!value.IsEmpty()) SplitPair(value, m_nCellSize);
  value = Profile("PUBLIC", "boardsize", 10, "", ini);
  if (!value.IsEmpty()) SplitPair(value, m_nBoardSize);
  std::int32_t publicShowSize[2] = {250, 250};
  value = Profile("PUBLIC", "showsize", 10, "", ini);
  if (!value.IsEmpty()) SplitPair(value, publicShowSize);
  const int types = std::atoi(Profile("PUBLIC", "typecount", 8, "0", ini));

  for (int i = 0; i < types; ++i) {
    CString section;
    section.Format("TYPE%d", i);
    m_Categories[i] = Profile(section, "name", 32, "", ini);
    const int items = std::atoi(Profile(section, "itemcount", 12, "0", ini));
    for (int j = 0; j < items; ++j) {
      // Builds the key of one field: item 3 with "swf" gives "item3swf".
      auto key = [j](const char* name) {
        CString k;
        k.Format("item%d%s", j, name);
        return k;
      };
      ActionItem item;
      const CString swf = Profile(section, key("swf"), 255, "", ini);
      // Without a file name the path stays empty instead of naming the folder; PlayAction tests
      // for that.
      if (!swf.IsEmpty()) item.m_strShowPath = folder + swf;
      item.m_strPriceTip = Profile(section, key("pricetip"), 255, "", ini);
      item.m_nTipMaxLen = std::atoi(Profile(section, key("tipmaxlen"), 5, "0", ini));
      item.m_nWindowless = std::atoi(Profile(section, key("windowless"), 5, "1", ini));
      // The tip limit is also the read size and so includes the terminating zero: a limit of 20
      // reads at most 19 bytes. A limit of 0 leaves the tip empty.
      if (item.m_nTipMaxLen > 0)
        item.m_strDefaultTip =
            Profile(section, key("defaulttip"), static_cast<DWORD>(item.m_nTipMaxLen), "", ini);
      const CString preview = Profile(section, key("preview"), 255, "", ini);
      item.m_strPreviewPath = folder + preview;
      item.m_nShowType = std::atoi(Profile(section, key("showtype"), 2, "", ini));
      const CString size = Profile(section, key("showsize"), 12, "", ini);
      // An own size needs at least five characters, as in "90,80"; a shorter one such as "9,80"
      // falls back to the public show size.
      if (size.GetLength() >= 5)
        SplitPair(size, item.m_nShowSize);
      else
        item.m_nShowSize[0] = publicShowSize[0], item.m_nShowSize[1] = publicShowSize[1];
      item.m_nShowPos = std::atoi(Profile(section, key("showpos"), 2, "", ini));
      item.m_nId = std::atoi(Profile(section, key("ID"), 10, "", ini));
      item.m_strName = Profile(section, key("name"), 255, "", ini);
      item.m_nTypeIndex = i;
      m_Catalogue.push_back(std::move(item));
    }
  }
  LoadPreviews();
}

void CActionManager::LoadPreviews() {
  for (ActionItem& item : m_Catalogue) {
    // Items that already have their bytes are skipped, so another call retries only the missing
    // ones.
    if (!item.m_Preview.empty() || item.m_strPreviewPath.IsEmpty() || !FileExists(item.m_strPreviewPath)) continue;
    std::ifstream in(ToHostPath(static_cast<const char*>(item.m_strPreviewPath)), std::ios::binary | std::ios::ate);
    if (!in) continue;
    // The stream was opened at its end, so the position is the file size; a failed query gives -1
    // and is dropped with the empty files.
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > kMaxPreviewBytes) continue;
    in.seekg(0);
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    // The bytes move into the item only after a full read, so a preview is complete or empty,
    // never partial.
    if (in.read(reinterpret_cast<char*>(bytes.data()), size)) item.m_Preview = std::move(bytes);
  }
}

void CActionManager::ShowActionBoard(int left, int top, int right, int bottom, std::int32_t target) {
  if (!m_bLoaded) {
    ::MessageBox(nullptr, "没有初始化动作列表！", "", MB_OK);
    return;
  }
  m_LastRequest.rect = RECT{left, top, right, bottom};
  m_LastRequest.target = target;
  ++m_LastRequest.count;
  // Each request makes a new picker; the one before (closed by now) goes with it.
  if (m_pBoard && m_pBoard->GetSafeHwnd()) m_pBoard->DestroyWindow();
  // The new picker is constructed before the assignment deletes the old object, whose window has
  // been destroyed by then.
  m_pBoard = std::make_unique<CDialogActionBoard>(m_pView, this, target);
  m_pBoard->ShowAt(m_pView, left, top, right, bottom);
}

// The record is only lent: the composer passes one from its stack, so a listener that needs it
// later has to copy it.
void CActionManager::SendAction(ActionMessage* action) {
  if (action && m_pListener) m_pListener->SendAction(action);
}

void CActionManager::OnActionMessage(ActionMessage* message) {
  if (!message) return;
  m_pCurrent = message;
  // Stored before the lookup, so an action whose item or show file is absent here can still be
  // found later.
  StoreAction(message);
  const ActionItem* item = FindItem(static_cast<std::int32_t>(message->m_nTypeIndex),
                                    static_cast<std::int32_t>(message->m_nItemId));
  if (item && FileExists(item->m_strShowPath))
    PlayAction();  // may end in a modal box: nothing of this object is touched after it
  else
    m_pCurrent = nullptr;
}

// Type indexes are compared by their low 16 bits, so 65537 matches 1, while the ID must match in
// full. The result points into m_Catalogue and becomes invalid if that vector grows.
ActionItem* CActionManager::FindItem(std::int32_t typeIndex, std::int32_t itemId) {
  for (ActionItem& item : m_Catalogue)
    if (static_cast<std::int16_t>(item.m_nTypeIndex) == static_cast<std::int16_t>(typeIndex) && item.m_nId == itemId)
      return &item;
  return nullptr;
}

// Only the serial is cut to 16 bits: a stored 40000 is found by 40000 and by -25536 alike.
ActionMessage* CActionManager::FindStoredAction(std::int32_t serial, std::int32_t typeIndex,
                                                std::int32_t itemId) const {
  for (const auto& stored : m_Stored)
    if (static_cast<std::int16_t>(stored->m_nSerial) == static_cast<std::int16_t>(serial) &&
        static_cast<std::int32_t>(stored->m_nTypeIndex) == typeIndex &&
        static_cast<std::int32_t>(stored->m_nItemId) == itemId)
      return stored.get();
  return nullptr;
}

void CActionManager::StoreAction(const ActionMessage* message) {
  if (!message) return;
  // Playing a stored action again comes through here too; this test keeps it from being added
  // twice.
  if (FindStoredAction(message->m_nSerial, static_cast<std::int32_t>(message->m_nTypeIndex),
                       static_cast<std::int32_t>(message->m_nItemId)))
    return;
  // A copy on the heap outlives the caller's record, and its address stays valid when the vector
  // grows.
  m_Stored.push_back(std::make_unique<ActionMessage>(*message));
}

// Centres the show on the view or on an avatar, then fits it into the view. Although const, it can
// restart an ad and enlarge an avatar board on the way.
RECT CActionManager::ShowRect(const ActionItem& item, const ActionMessage& a, HWND* anchor) const {
  RECT v{};
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->GetWindowRect(&v);
  *anchor = m_pView ? m_pView->GetSafeHwnd() : nullptr;
  const int w = item.m_nShowSize[0], h = item.m_nShowSize[1];
  const POINT viewCentre{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
  // Positions other than 0 (at an avatar) show at the view's centre, as 1 does.
  if (item.m_nShowPos != 0) return Centred(viewCentre, w, h);

  // The whole view is the fallback: it stays in force when the user has no board or there is no
  // listener.
  RECT area = v;
  auto atAvatar = [&](std::uint32_t user) {
    CAvactBoard* board = m_pAvatars ? m_pAvatars->FindBoard(static_cast<std::int32_t>(user)) : nullptr;
    if (!board || !m_pListener) return;
    *anchor = board->GetSafeHwnd();
    m_pAvatars->RestartAdFor(static_cast<std::int32_t>(user));
    m_pAvatars->SetBoardBig(static_cast<std::int32_t>(user), true);
    // Asked for last, after the board was set big, so the show is centred on the rectangle as it
    // stands then.
    area = m_pListener->GetAvatarRect(user);
  };
  if (a.m_nReceiverId != 0) {
    atAvatar(a.m_nReceiverId);
  } else if (a.m_nSenderId != 0) {
    // The sender counts only when the receiver is 0. Someone the tool lists, or an item of show
    // type 1, keeps the show at the view; otherwise it goes to the sender's avatar.
    const bool atView = (m_pTool && m_pTool->HasPerson(static_cast<std::int32_t>(a.m_nSenderId))) || item.m_nShowType == 1;
    if (!atView) atAvatar(a.m_nSenderId);
  }
  RECT r = Centred(POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2}, w, h);
  // Left and top overhang shifts the rectangle, right and bottom overhang is cut. In a view from 0
  // to 800, -75..175 becomes 0..250, but 655..905 becomes 655..800. Shifting first makes a show
  // wider than the view end up exactly as wide as the view.
  if (r.left < v.left) {
    r.right += v.left - r.left;
    r.left = v.left;
  }
  if (r.right > v.right) r.right = v.right;
  if (r.top < v.top) {
    r.bottom += v.top - r.top;
    r.top = v.top;
  }
  if (r.bottom > v.bottom) r.bottom = v.bottom;
  return r;
}

void CActionManager::PlayAction() {
  if (!m_pCurrent || !m_pTool) return;
  // The current action may be the caller's own record: it is not kept beyond this call.
  const ActionMessage current = *m_pCurrent;
  m_pCurrent = nullptr;
  const ActionItem* item = FindItem(static_cast<std::int32_t>(current.m_nTypeIndex),
                                    static_cast<std::int32_t>(current.m_nItemId));
  if (!item) return;
  HWND anchor = nullptr;
  const RECT r = ShowRect(*item, current, &anchor);
  char appPath[255];
  m_pTool->ReadAppPath(appPath, sizeof appPath);
  CString program;
  program.Format("%s\\%s", appPath, kShowProgram);
  CString command;
  // The argument is one string of fields separated by "#": show file, left, top, right, bottom,
  // anchor window as a decimal number, text and windowless flag. The order is part of the
  // agreement with the show program.
  command.Format("\"%s\" /%s#%d#%d#%d#%d#%" PRIdPTR "#%s#%d", static_cast<const char*>(program),
                 static_cast<const char*>(item->m_strShowPath), static_cast<int>(r.left), static_cast<int>(r.top),
                 static_cast<int>(r.right), static_cast<int>(r.bottom), reinterpret_cast<std::intptr_t>(anchor),
                 static_cast<const char*>(GetActionText(current)), item->m_nWindowless);
  // Read before the message box, because the item belongs to the catalogue, which can vanish while
  // the box is open.
  const bool noShowFile = item->m_strShowPath.IsEmpty();
  if (!FileExists(program)) {
    // The box runs a modal loop: the view, and this manager with it, may be gone afterwards.
    CWndGuard alive(m_pView);
    ::MessageBox(nullptr, "缺少文件无法显示动作，建议重新安装该游戏！", "", MB_OK);
    if (!alive) return;
  }
  if (noShowFile) return;
  ::WinExec(command, SW_SHOWNORMAL);
}
