/*
 * Hosts the lobby's person list and passes rows, columns and colours on to it. Create makes the
 * control and then gives the derived class its notice; Initialize, which needs the control, loads
 * the icons and sets the colours and image lists. Rows are passed as record pointers, and the
 * user's own record is also remembered here for the popup menu. A failed check leaves the rest of
 * its CallControl block undone, while later blocks are still tried.
 */
#include "social/PexPersonListImp.h"

#include "looks/SkinManager.h"
#include "platform/base/Debug.h"
#include "platform/com/ComError.h"
#include "platform/mfc/WinApp.h"
#include "res/ResourceIds.h"
#include "table/PersonRecord.h"

namespace {
void Check(HRESULT hr) { ThrowIfFailed(hr, IID_PersonListControl); }
}  // namespace

CPexPersonListImp::~CPexPersonListImp() {
  // Released before the base destructor destroys the site window.
  m_pControl.Release();
}

BOOL CPexPersonListImp::Create(CWnd* parent, CWnd* owner) {
  if (!CreateHosted(parent, owner, "创建人员列表错误")) return FALSE;
  NotifyCreated();
  return TRUE;
}

bool CTablePersonListImp::CreateControl(CWnd* parent) {
  // The pointer is filled through its address, so an old reference must be given up before the
  // call.
  m_pControl.Release();
  return MakeControl(CLSID_LobbyPersonList, IDC_PERSONLISTCTRL, parent, IID_PersonListControl,
                     reinterpret_cast<void**>(&m_pControl));
}

void CPexPersonListImp::Initialize() {
  HeadPictureLibrary& library = GetListSettings();
  // The result is not needed: if the library cannot be loaded, the icon lists are empty and the
  // colours are still set.
  library.EnsureLoaded();
  m_PopupMenu.SetBackBitmap(library.m_Settings.background);
  CSkinManager* skin = GetSkinManager();
  CallControl([&](PersonListControl& c) {
    Check(c.SetBackBitmap(nullptr));
    Check(c.SetBackColor(0xFFE359));
    Check(c.SetSelfBackColor(0x0064FF));
    Check(c.SetAccentColor(0x0064FF));
    Check(c.SetSelectTextColor(0));
    Check(c.SetAltAccentColor(0xFF6400));
    Check(c.SetSelectBackColor(0xEEC044));
    Check(c.SetTextColor(0));
    // The skin's five colours replace the fixed ones set above; only the two accent colours keep
    // their fixed values.
    Check(c.SetBackColor(skin->m_crListBackColor));
    Check(c.SetSelfBackColor(skin->m_crListSelfBackColor));
    Check(c.SetSelectBackColor(skin->m_crListSelectBkColor));
    Check(c.SetTextColor(skin->m_crListTextColor));
    Check(c.SetSelectTextColor(skin->m_crListSelectColor));
  });
  m_HeadImages.Create(16, 16, ILC_COLORDDB | ILC_MASK, 8, 8);
  m_StateImages.Create(16, 16, ILC_COLORDDB | ILC_MASK, 4, 0);
  // Added in list order, so the first icon in the library's list becomes image 0.
  for (HICON icon : library.m_HeadIcons) m_HeadImages.Add(icon);
  for (HICON icon : library.m_StateIcons) m_StateImages.Add(icon);
  CallControl([&](PersonListControl& c) { Check(c.SetImageLists(m_HeadImages, m_StateImages)); });
}

void CPexPersonListImp::Refresh() {
  // The colour array is read by position, 0 to 6, so its order must match the calls below.
  const HeadPictureLibrary::ListSettings& s = GetListSettings().m_Settings;
  m_PopupMenu.SetBackBitmap(s.background);
  CallControl([&](PersonListControl& c) {
    Check(c.SetBackColor(s.colors[0]));
    Check(c.SetSelfBackColor(s.colors[1]));
    Check(c.SetAccentColor(s.colors[2]));
    Check(c.SetAltAccentColor(s.colors[3]));
    Check(c.SetSelectBackColor(s.colors[4]));
    Check(c.SetSelectTextColor(s.colors[5]));
    Check(c.SetTextColor(s.colors[6]));
    Check(c.SetBackBitmap(s.background));
  });
  Redraw();
}

void CPexPersonListImp::SetMe(PersonRecord* record) {
  CallControl([&](PersonListControl& c) { Check(c.SetMySelf(record)); });
  // Remembered even when the control call fails, as the menu compares rows with this pointer.
  m_pMe = record;
}

void CPexPersonListImp::AddPerson(PersonRecord* record) {
  CallControl([&](PersonListControl& c) { Check(c.AddPerson(record)); });
}

void CPexPersonListImp::RemovePerson(PersonRecord* record) {
  // Forgotten before the row goes, so that the pointer is not kept for a record that has left the
  // list.
  if (record == m_pMe) m_pMe = nullptr;
  CallControl([&](PersonListControl& c) { Check(c.RemovePerson(record)); });
}

void CPexPersonListImp::Redraw() {
  CallControl([](PersonListControl& c) { Check(c.Redraw()); });
}

void CPexPersonListImp::AddColumn(ColumnInfo* column) {
  CallControl([&](PersonListControl& c) { Check(c.AddColumn(column)); });
}

void CPexPersonListImp::ResetColumns() {
  CallControl([](PersonListControl& c) { Check(c.ResetColumns()); });
}

void CPexPersonListImp::RemoveAll() {
  m_pMe = nullptr;
  CallControl([](PersonListControl& c) { Check(c.RemoveAll()); });
}

void CPexPersonListImp::LoadPopupMenu(UINT id) {
  if (!m_Menu.LoadMenu(id)) return;
  // The popup is the first submenu of the loaded menu; m_Menu stays a member so that it lives as
  // long as the popup made from it.
  m_PopupMenu.MakeOwnerDraw(m_Menu.GetSubMenu(0));
  m_PopupMenu.SetItemSize(60, 20);
}

void CPexPersonListImp::ShowPopupMenu(PersonRecord* record, POINT screen) {
  if (!record || !m_PopupMenu.GetSafeHmenu()) return;
  m_PopupMenu.CheckMenuItem(ID_MENU_FRIEND, record->ismyfriend ? MF_CHECKED : MF_UNCHECKED);
  m_PopupMenu.CheckMenuItem(ID_MENU_2, record->ismydislike ? MF_CHECKED : MF_UNCHECKED);
  // The watch permission can be switched only on the user's own row; on any other row the item is
  // greyed.
  if (m_pMe && record == m_pMe) {
    m_PopupMenu.EnableMenuItem(ID_MENU_3, MF_ENABLED);
    m_PopupMenu.CheckMenuItem(ID_MENU_3, m_pMe->is_permit_watch ? MF_CHECKED : MF_UNCHECKED);
  } else {
    m_PopupMenu.EnableMenuItem(ID_MENU_3, MF_GRAYED);
  }
  // The menu belongs to the pane's parent, so the chosen command goes to that window and not to
  // the pane.
  CWnd* owner = m_pParent ? m_pParent->GetParent() : nullptr;
  if (owner) m_PopupMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, owner);
}
