/*
 * Shows the adjourned games of the index in a tree and turns a selected one into a resume.
 * OnInitDialog fills the tree from the manager's entry list, and item data ties a tree item to its
 * place in that list, so the two must change together. A resume loads the record, checks its
 * players and moves, then either starts a local replay or sends a request to the table.
 */
#include "records/DialogResume.h"

#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/mfc/WinApp.h"
#include "records/GameRecord.h"
#include "records/ResumeManager.h"
#include "table/PlayerManager.h"
#include "wire/MessageHeader.h"
#include "wire/MessageTypes.h"

namespace {
controls::DialogTemplate Template() {
  using controls::kButtonClass;
  controls::DialogTemplate t;
  t.id = IDD_DIALOG_RESUME;
  t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 138;
  t.cy = 119;
  t.caption = "续盘窗口";
  t.face = "宋体";
  t.pointSize = 9;
  t.items = {
      {controls::kTreeViewClass, "", IDC_RESUME_TREE, 8, 8, 68, 106, WS_BORDER | WS_TABSTOP | TVS_SHOWSELALWAYS},
      {kButtonClass, "请求续盘", IDC_REQUEST_RESUME, 82, 10, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
      {kButtonClass, "棋局预览", IDC_PREVIEW, 82, 28, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED},
      {kButtonClass, "添加残局", IDC_ADD_ENDGAME, 82, 47, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED},
      {kButtonClass, "删除", IDC_DELETE_ENTRY, 82, 66, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
      {kButtonClass, "取消", IDCANCEL, 82, 87, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
      {kButtonClass, "", -1, 2, 2, 134, 115, BS_GROUPBOX},
  };
  return t;
}

// The static's initializer runs on the first call only, so opening the dialog again does not
// register the template twice.
void RegisterTemplateOnce() {
  static const bool registered = (controls::RegisterDialogTemplate(Template()), true);
  (void)registered;
}
}  // namespace

CDialogResume::CDialogResume(CWnd* parent)
    : CDialog(IDD_DIALOG_RESUME, parent), m_pManager(std::make_unique<CResumeManager>()) {
  RegisterTemplateOnce();
}

CDialogResume::~CDialogResume() = default;

void CDialogResume::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_RESUME_TREE, m_tree);
}

BOOL CDialogResume::OnInitDialog() {
  // The base call runs DoDataExchange, which binds m_tree to its control; items inserted before it
  // would have no tree window to go to.
  CDialog::OnInitDialog();
  m_pManager->LoadIndex();
  for (const ResumeEntry& entry : m_pManager->GetEntries()) m_tree.InsertItem(entry.m_strGameName);
  NumberItems();
  return TRUE;
}

BOOL CDialogResume::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_REQUEST_RESUME:
        OnRequestResume();
        return TRUE;
      case IDC_DELETE_ENTRY:
        OnDelete();
        return TRUE;
      case IDC_PREVIEW:
      case IDC_ADD_ENDGAME:
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CDialogResume::NumberItems() {
  DWORD_PTR i = 0;
  // Items were inserted in list order, so counting the root items gives list positions. With items
  // 0, 1 and 2 and the middle one deleted, the last goes from 2 to 1, its entry's place after the
  // erase.
  for (HTREEITEM item = m_tree.GetRootItem(); item; item = m_tree.GetNextSiblingItem(item))
    m_tree.SetItemData(item, i++);
}

const ResumeEntry* CDialogResume::SelectedEntry() const {
  const HTREEITEM item = m_tree.GetSelectedItem();
  if (!item) return nullptr;
  const DWORD_PTR i = m_tree.GetItemData(item);
  const auto& entries = m_pManager->GetEntries();
  return i < entries.size() ? &entries[i] : nullptr;
}

void CDialogResume::OnDelete() {
  const HTREEITEM item = m_tree.GetSelectedItem();
  const ResumeEntry* entry = SelectedEntry();
  if (!item || !entry) return;
  // A copy, because entry points into the manager's own vector, whose elements shift when
  // RemoveEntry erases one.
  const ResumeEntry removed = *entry;
  m_tree.DeleteItem(item);
  m_pManager->RemoveEntry(&removed);
  NumberItems();
}

void CDialogResume::OnRequestResume() {
  const ResumeEntry* entry = SelectedEntry();
  if (!entry) return;
  auto record = std::make_unique<GameRecord>();
  if (!m_pManager->LoadGameForResume(*entry, record.get())) return;
  CPlayerManager* players = GetPlayerManager();
  // The ids tested are the ones LoadGameForResume has fitted to the present table, not necessarily
  // those in the file.
  if (!players->HasPerson(static_cast<std::uint32_t>(record->m_nUserId[0])) ||
      !players->HasPerson(static_cast<std::uint32_t>(record->m_nUserId[1]))) {
    AfxMessageBox("用户不匹配，不能续盘！");
    return;
  }
  if (record->m_Moves.empty()) {
    AfxMessageBox("不存在走子纪录，不能续盘！");
    return;
  }
  // Built before the branch because StartLocalResume takes the record over and it cannot be read
  // after the move. The body is already in network order.
  const std::vector<BYTE> body = record->MakeResumeRequestBody(players->GetMySeat());
  if (g_nLocalMode == 1) {
    StartLocalResume(std::move(record));
  } else {
    // The request goes to the table; the other side answers it with its resume dialog.
    MessageHeader header(TYPE_RESUMEREQUEST, static_cast<DWORD>(body.size()));
    GetCommunicationLayer()->SendRaw(&header, body.data());
  }
  EndDialog(IDCANCEL);
}
