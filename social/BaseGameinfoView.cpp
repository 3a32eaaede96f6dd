/*
 * Keeps the lobby's person list in step with the player table. Server messages come in through
 * OnGameMessage; the handlers change the table's records and then the rows, which refer to those
 * same records by pointer. Hence the order rule throughout: a row is dropped before its record can
 * be freed, and after a change the record is looked up again. Avatar data bypasses the table and
 * goes straight to the control.
 */
#include "social/BaseGameinfoView.h"

#include <cstring>
#include <vector>

#include "model/GlobalState.h"
#include "net/MainFrame.h"
#include "net/MessageRev.h"
#include "res/ResourceIds.h"
#include "shows/AvatarInfo.h"
#include "social/BaseChatView.h"
#include "social/PaneIds.h"
#include "table/PlayerManager.h"
#include "wire/GameBodies.h"
#include "wire/MessageTypes.h"
#include "wire/TableBodies.h"

namespace {
constexpr DWORD kUserRecordSize = 256;
constexpr DWORD kAvatarRecordSize = 176;
constexpr DWORD kMaxAvatars = 64;
}  // namespace

CBaseGameinfoView::CBaseGameinfoView() {
  m_EventSinks.On(IDC_PERSONLISTCTRL, 1, [this](const CEventArgs& a) { OnListEvent1(a.Number(0)); });
  m_EventSinks.On(IDC_PERSONLISTCTRL, 2, [this](const CEventArgs& a) { OnListEvent2(a.Number(0)); });
  m_EventSinks.On(IDC_PERSONLISTCTRL, 4,
                  [this](const CEventArgs& a) { OnPersonChosen(a.Pointer<PersonRecord>(0)); });
}

void CBaseGameinfoView::GetColumnInfo(int index, ColumnInfo* column) {
  static const char* const kTitles[] = {"用户名", "昵称",   "性别",   "会员",
                                        "积分",   "胜局数", "负局数", "平局数"};
  if (!column) return;
  // Outside 0 to 7 only m_nIndex is written, and OnCreate skips such a column. A further title
  // needs this limit and the loop in OnCreate raised with it.
  if (index < 0 || index >= 8) {
    column->m_nIndex = -1;
    return;
  }
  column->m_strTitle = kTitles[index];
  column->m_nIndex = static_cast<std::int16_t>(index);
}

int CBaseGameinfoView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (CMainFrame* frame = GetGameFrame(GetSafeHwnd())) frame->AddListener(GetSafeHwnd());
  m_ListImp.LoadPopupMenu(IDR_PERSONMENU);
  m_ListImp.Create(this, this);
  m_ListImp.CallControl([](PersonListControl& c) { ThrowIfFailed(c.SetListMode(5), IID_PersonListControl); });
  m_ListImp.ResetColumns();
  for (int i = 0; i < 8; ++i) {
    ColumnInfo column;
    GetColumnInfo(i, &column);
    if (column.m_nIndex >= 0) m_ListImp.AddColumn(&column);
  }
  // People who were in the table before this pane existed are shown from it here; later ones come
  // through AddReceived.
  CPlayerManager* players = GetPlayerManager();
  // The seated players only: a watcher of an empty seat is not that seat's player.
  for (SHORT seat : {SHORT(0), SHORT(1)}) {
    auto it = players->Players().find(seat);
    if (it != players->Players().end() && it->second) m_ListImp.AddPerson(it->second);
  }
  m_ListImp.SetMe(players->GetMe());
  m_ListImp.Initialize();
  m_ListImp.Redraw();
  return 0;
}

void CBaseGameinfoView::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  m_ListImp.MoveTo(0, 0, cx, cy);
}

// Refreshes a row by taking it out and adding the same record again, so change the record's fields
// before calling this.
void CBaseGameinfoView::UpdatePerson(PersonRecord* record) {
  m_ListImp.RemovePerson(record);
  m_ListImp.AddPerson(record);
}

void CBaseGameinfoView::OnPersonChosen(PersonRecord* record) {
  CMainFrame* frame = GetGameFrame(GetSafeHwnd());
  if (!record || !frame || !frame->GetMainView()) return;
  // The cast gives null both for a missing child and for one of another class, and the choice then
  // does nothing.
  auto* chat = dynamic_cast<CBaseChatView*>(frame->GetMainView()->GetDlgItem(IDC_CHATPANE));
  if (!chat) return;
  CString text;
  // Nickname "Ann" with user name "ann1" gives "Ann[ann1],", ready for the rest of the sentence.
  text.Format("%s[%s],", FixedToString(record->nickname).GetString(),
              FixedToString(record->username).GetString());
  chat->GetChatImp().InsertInputText(text);
}

void CBaseGameinfoView::OnGameMessage(WORD type, const BYTE* body, DWORD length) {
  switch (type) {
    case TYPE_RESULT:
      return OnResult(body, length);
    case TYPE_USERLEAVE:
      return OnUserLeave(body, length);
    case TYPE_USERLIST:
      return OnUserList(body, length);
    case TYPE_USERENTER:
      return OnUserEnter(body, length);
    case TYPE_AVATARLIST:
      return OnAvatarList(body, length);
    default:
      return;
  }
}

void CBaseGameinfoView::OnResult(const BYTE* body, DWORD length) {
  ResultBody result;
  if (!result.ReadFrom(body, length)) return;
  const auto& players = GetPlayerManager()->Players();
  // The u32 words of the body by offset: score 8/12, wins 16/20, losses 24/28, draws 32/36.
  for (SHORT seat : {SHORT(0), SHORT(1)}) {
    auto it = players.find(seat);
    // An empty seat is passed over without stopping the other seat's update.
    if (it == players.end() || !it->second) continue;
    PersonRecord* p = it->second;
    // Each figure has two neighbouring words, seat 0 first: seat 1's losses are word 6 + 1 = 7, at
    // byte 28. The values replace those in the record, they are not added to them.
    p->gamescore = result.m_nValues[2 + seat];
    p->winnum = result.m_nValues[4 + seat];
    p->losenum = result.m_nValues[6 + seat];
    p->equalnum = result.m_nValues[8 + seat];
    UpdatePerson(p);
  }
}

void CBaseGameinfoView::OnUserLeave(const BYTE* body, DWORD length) {
  UserLeaveBody leave;
  if (!leave.ReadFrom(body, length)) return;
  CPlayerManager* players = GetPlayerManager();
  PersonRecord* me = players->GetMe();
  if (me && leave.m_nUserId == me->id) {
    g_nGameState = 3;
    m_ListImp.RemoveAll();
    return;
  }
  PersonRecord* shown = players->FindById(leave.m_nUserId);
  if (!shown) return;
  m_ListImp.RemovePerson(shown);
  // The table deletes the person's watcher record, which is not the record found first when the
  // watcher has sat down since: the list lets go of that one too, and never keeps a freed record.
  PersonRecord* removable = players->FindRemovable(leave.m_nUserId);
  if (removable && removable != shown) m_ListImp.RemovePerson(removable);
  // Comes last, since it may free a record that the list calls above still need.
  players->RemovePerson(leave.m_nUserId);
}

// The caller must have checked that kUserRecordSize bytes can be read at the pointer; both callers
// test the length first.
void CBaseGameinfoView::AddReceived(const BYTE* record) {
  UserInfoBody info;
  info.ReadFrom(record, kUserRecordSize);
  CPlayerManager* players = GetPlayerManager();
  // A watcher who sits down keeps the watcher's record in the table; the row moves to the player's.
  PersonRecord* before = players->FindRemovable(info.id);
  players->AddPerson(&info);
  PersonRecord* now = players->FindById(info.id);
  // For a watcher who has just sat down, before is the watcher's record and now the player's, so
  // one row replaces the other. When before is null or the same record, only the add below runs.
  if (before && before != now) m_ListImp.RemovePerson(before);
  if (now) m_ListImp.AddPerson(now);
}

// Runs after each batch of received people, because my own record may have arrived or changed with
// them; until there is one, nothing is marked.
void CBaseGameinfoView::MarkMe() {
  if (PersonRecord* me = GetPlayerManager()->GetMe()) m_ListImp.SetMe(me);
}

void CBaseGameinfoView::OnUserList(const BYTE* body, DWORD length) {
  // A length that is not a whole number of records refuses the entire message: 768 bytes hold 3
  // people, 700 bytes none.
  if (!body || length % kUserRecordSize != 0) return;
  // Every record the length holds (the count is unsigned: 128 and more people show).
  const DWORD count = length / kUserRecordSize;
  for (DWORD i = 0; i < count; ++i) AddReceived(body + i * kUserRecordSize);
  MarkMe();
}

void CBaseGameinfoView::OnUserEnter(const BYTE* body, DWORD length) {
  // Only the first record is used; bytes after it are ignored.
  if (!body || length < kUserRecordSize) return;
  AddReceived(body);
  MarkMe();
}

void CBaseGameinfoView::OnAvatarList(const BYTE* body, DWORD length) {
  if (!body) return;
  // The division drops an incomplete last record: 400 bytes give 2 records and leave 48 unread.
  // From 65 records, 11440 bytes, the whole message is dropped.
  const DWORD n = length / kAvatarRecordSize;
  if (n > kMaxAvatars) return;
  // The body is const, so the records are converted in a copy: each is parsed into an AvatarInfo,
  // whose bytes then overwrite the same slot and are what the control receives.
  std::vector<BYTE> copy(body, body + n * kAvatarRecordSize);
  for (DWORD i = 0; i < n; ++i) {
    AvatarInfo info;
    info.ReadFrom(copy.data() + i * kAvatarRecordSize, kAvatarRecordSize);
    // Relies on AvatarInfo being plain data of at least kAvatarRecordSize bytes.
    std::memcpy(copy.data() + i * kAvatarRecordSize, &info, kAvatarRecordSize);
    m_ListImp.CallControl([&](PersonListControl& c) {
      ThrowIfFailed(
          c.SetAvatarInfo(copy.data() + i * kAvatarRecordSize, static_cast<long>(kAvatarRecordSize)),
          IID_PersonListControl);
    });
  }
}
