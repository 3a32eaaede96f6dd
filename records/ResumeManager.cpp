/*
 * Saves the running game to record files, keeps the index of adjourned games and reads a record
 * back for a resume. SaveGame drives the saving: FillRecord copies the game out of the global
 * state and the player manager, a path is chosen or made from the nicknames, and WriteFiles stores
 * the record, together with the index for an adjourned game. LoadGameForResume goes the other way
 * and fits the stored user ids to the people now at the table. The index operations share
 * m_Entries and m_strIndexPath, which LoadIndex refreshes.
 */
#include "records/ResumeManager.h"

#include <algorithm>
#include <optional>

#include "model/GlobalState.h"
#include "model/Registries.h"
#include "net/CommunicationLayer.h"
#include "net/LinkDialogs.h"
#include "platform/base/Clock.h"
#include "platform/base/Cp936.h"
#include "platform/base/FixedString.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/FileApi.h"
#include "records/DialogInput.h"
#include "table/PlayerManager.h"
#include "wire/GameBodies.h"
#include "wire/MessageHeader.h"
#include "wire/MessageTypes.h"

namespace {
constexpr int kArchiveBuffer = 4096;
constexpr const char* kSaveFailed = "保存失败";
constexpr const char* kVersionTooLow = "文件版本太低,无法进行续盘!";
constexpr const char* kBadName = "棋局名称不合法！";

CString IndexPath() { return g_strManualPath + kResumeIndexName; }

// The two-button question of CDialogVerify; true for the first button.
bool Verify(const char* text, const char* yes, const char* no) {
  // The given button labels are used only by an installed verify callback; the message box shows
  // its own Yes and No.
  if (GetLinkDialogs().verify) return GetLinkDialogs().verify(text, yes, no);
  return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void StoreIndex(CFile& file, std::vector<ResumeEntry>& entries) {
  CArchive ar(&file, CArchive::store, kArchiveBuffer);
  CResumeManager::SerializeIndex(ar, entries);
  // Closing the archive pushes its buffered bytes into the file but leaves the file open, so the
  // caller still has to close it.
  ar.Close();
}
}  // namespace

RecordHooks& GetRecordHooks() {
  // Built on the first call and shared by all callers. The clock hook is empty until it is
  // installed, which FillRecord tests for.
  static RecordHooks hooks;
  return hooks;
}

CString CleanFileNamePart(const CString& text) {
  const std::string& in = text.str();
  std::string out;
  for (size_t i = 0; i < in.size();) {
    // The text is walked by character, because in code page 936 a trail byte may be 0x5C or 0x7C,
    // the codes of the backslash and the bar; replacing such a byte would destroy the character.
    const int n = CharLength936(in, i);
    if (n == 2) {
      out.append(in, i, 2);  // a double-byte character, whatever its trail byte
    } else {
      const auto c = static_cast<unsigned char>(in[i]);
      const bool bad = c < 0x20 || c == 0x7F || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) !=
                                                    std::string_view::npos;
      out += bad ? '_' : static_cast<char>(c);
    }
    i += static_cast<size_t>(n);
  }
  // Each pass removes two dots, so the loop ends: "a...b" becomes "a__.b", where the single dot
  // may stay. A dot is no trail byte in code page 936, so no double-byte character is split.
  for (size_t at; (at = out.find("..")) != std::string::npos;) out.replace(at, 2, "__");
  if (!out.empty() && out[0] == '.') out[0] = '_';
  return CString(std::move(out));
}

CResumeManager::CResumeManager() : m_strIndexPath(IndexPath()) {}
CResumeManager::~CResumeManager() = default;

CString CResumeManager::MakeGameName(bool useDefault) {
  for (;;) {
    CPlayerManager* players = GetPlayerManager();
    const SHORT mySeat = players->GetMySeat();
    PersonRecord* me = players->FindBySeat(mySeat);
    PersonRecord* next = players->FindBySeat(players->NextSeat(mySeat, true));
    // An empty seat ends the call without a dialog, so callers have to accept an empty name even
    // when they asked for a typed one.
    if (!me || !next) return CString();
    CString name;
    name.Format("%s_%s_", FixedToString(me->nickname).GetString(), FixedToString(next->nickname).GetString());
    if (useDefault) return name;
    // The dialog's result is not examined: Cancel keeps the default name.
    CDialogInput dialog;
    dialog.m_strName = name;
    dialog.DoModal();
    name = dialog.m_strName;
    if (!name.IsEmpty()) return name;
    AfxMessageBox(kBadName);
  }
}

CString CResumeManager::TickPath() {
  CString path;
  // For nicknames a and b and a tick count of 5000 the file is "a_b_5000.gor" in the record
  // folder. Only the name part is cleaned, because the folder needs its separators. The cast
  // prints ticks above 2147483647 as negative numbers.
  path.Format("%s%s%d.gor", g_strManualPath.GetString(), CleanFileNamePart(MakeGameName(true)).GetString(),
              static_cast<int>(::GetTickCount()));
  return path;
}

bool CResumeManager::FillRecord(GameRecord& record) {
  CPlayerManager* players = GetPlayerManager();
  PersonRecord* me = players->GetMe();
  if (!me) return false;
  record.m_dVersion = kRecordVersion;
  record.m_nMySeat = players->GetMySeat();
  record.m_dwSaveTick = ::GetTickCount();
  // The record has room for two seats.
  record.m_nSeatCount = std::clamp<SHORT>(g_nSeatCount, 0, kRecordSeats);
  // The cast drops the fraction, so a komi of 6.5 is stored as 6.
  record.m_nKomi = static_cast<SHORT>(g_fKomi);
  record.m_nHandicap = g_nHandicap;
  record.m_nUndoLimit = g_nMaxUndoSteps;
  // Stored seat 0 is the local player and the next one follows in NextSeat order. For a local
  // player at seat 1, m_nUserId[0] is therefore the id at seat 1, while the undo counts below go
  // by the real seat number.
  SHORT seat = me->seatno;
  for (int i = 0; i < record.m_nSeatCount; ++i) {
    PersonRecord* player = players->FindBySeat(seat);
    if (!player) {
      AfxMessageBox(kSaveFailed);
      return false;
    }
    record.m_nUserId[i] = static_cast<LONG>(player->id);
    record.m_nOrder[i] = players->GetSeatOrder(seat);
    record.m_strName[i] = FixedToString(player->nickname);
    seat = players->NextSeat(seat, true);
  }
  record.m_nStartOrder = g_nStartOrder;
  // With nobody at the first seat both orders keep their initial 0.
  if (players->FindBySeat(players->GetFirstSeat())) {
    record.m_nFirstOrder = players->GetSeatOrder(players->GetFirstSeat());
    record.m_nTurnOrder = players->GetSeatOrder(players->GetTurnSeat());
  }
  // All four arguments are SHORT references, so the compiler would not notice a swap. The hook
  // takes the period length before the count, whereas the record file stores the count first.
  if (GetRecordHooks().clock)
    GetRecordHooks().clock(record.m_nBasicTime, record.m_nSpareSetting, record.m_nPeriodLength,
                           record.m_nPeriodCount);
  // Only the local seat's count is filled in; the other stays 0. The test keeps a seat number
  // outside 0 and 1 from indexing past the array.
  if (record.m_nMySeat == 0 || record.m_nMySeat == 1) record.m_nUndoCount[record.m_nMySeat] = g_nUndoCount;
  if (CBaseDiagram* diagram = GetDiagram()) {
    for (const auto& [key, entry] : diagram->GetMoveMap()) {
      MoveRecord move = entry.ToRecord();
      move.m_nKind = MOVEKIND_MOVE;  // every saved move has kind 2
      record.m_Moves.push_back(move);
    }
  }
  // Kept equal to the number of moves, because the head of a resume request sends this field and
  // not the vector's size.
  record.m_nMoveCount = static_cast<SHORT>(record.m_Moves.size());
  return true;
}

bool CResumeManager::ChoosePath(SHORT mode, CString& path) {
  // The save-as dialog, in the record folder; OK puts the current directory back as it was.
  const auto choose = [&](const char* defaultExt, const CString& fileName) {
    const CString before = GetCurrentDirectoryString();
    CFileDialog dialog(FALSE, defaultExt, fileName, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kRecordFilter);
    dialog.m_ofn.strInitialDir = g_strManualPath;
    if (dialog.DoModal() != IDOK) return false;
    SetCurrentDirectory(before);
    path = dialog.GetPathName();
    return !path.IsEmpty();
  };
  // Mode 2 opens the dialog with a proposed name that has no tick count. Mode 1 follows
  // g_nSaveType: 1 saves without asking, 2 asks first and then opens the dialog, and other values
  // save nothing.
  if (mode == 2) return choose("gor", CleanFileNamePart(MakeGameName(true)) + ".gor");
  if (mode != 1) return false;
  if (g_nSaveType == 1) {
    path = TickPath();
    return true;
  }
  if (g_nSaveType != 2) return false;
  if (!Verify("本局游戏结束，您要保存棋局么？", "保存", "放弃")) return false;
  return choose(nullptr, TickPath());
}

bool CResumeManager::WriteFiles(GameRecord& record, const CString& path,
                                std::vector<ResumeEntry>* index) {
  // Both files are opened first: with either unwritable nothing is written. The record goes into
  // place before the index that names it.
  CFile indexFile;
  if (index && !indexFile.Open(m_strIndexPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
    return false;
  CFile recordFile;
  if (!recordFile.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return false;
  try {
    if (index) StoreIndex(indexFile, *index);
    CArchive ar(&recordFile, CArchive::store, kArchiveBuffer);
    record.Serialize(ar);
    // The archive has to be closed before its file, since its buffered bytes are written at that
    // point. An exception from any of these closes is caught below and becomes false, which
    // SaveGame reports to the user.
    ar.Close();
    recordFile.Close();
    if (index) indexFile.Close();
  } catch (const CException&) {
    return false;
  }
  return true;
}

void CResumeManager::SaveGame(SHORT mode) {
  if (g_nGameState != 2 && g_nGameState != 3) return;
  GameRecord record;
  // The game is copied before a name or file dialog opens, so what is saved is the game as it
  // stood at the call.
  if (!FillRecord(record)) return;
  CString path;
  if (mode == 0) {
    // The whole index is rewritten below, so it is read again first; entries stored through
    // another manager object since the last read would otherwise be lost.
    LoadIndex();
    ResumeEntry entry;
    entry.m_strPath = TickPath();
    entry.m_nSeatCount = g_nSeatCount;
    // The typed name goes into the index only. The file name comes from the nicknames, so the
    // typed text needs no cleaning.
    entry.m_strGameName = MakeGameName(false);
    entry.m_dVersion = kRecordVersion;
    m_Entries.push_back(entry);
    if (!WriteFiles(record, entry.m_strPath, &m_Entries)) AfxMessageBox(kSaveFailed);
    return;
  }
  if (!ChoosePath(mode, path)) return;
  if (!WriteFiles(record, path, nullptr)) AfxMessageBox(kSaveFailed);
}

bool CResumeManager::LoadGameForResume(ResumeEntry entry, GameRecord* record) {
  if (!record) return false;
  CFile file;
  if (!file.Open(entry.m_strPath, CFile::modeRead | CFile::shareDenyNone)) return false;
  // Read into a record of its own, so that a damaged file changes nothing.
  GameRecord read;
  bool whole = true;
  try {
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    read.Serialize(ar);
    ar.Close();
    file.Close();
  } catch (const CException&) {
    whole = false;
  }
  // The exact comparison holds because 1.0 has an exact binary form and the file keeps the
  // double's 8 bytes.
  if (!whole || read.m_dVersion != kRecordVersion) {
    AfxMessageBox(kVersionTooLow);
    return false;
  }
  CPlayerManager* players = GetPlayerManager();
  if (g_nLocalMode == 1) {
    // In local mode the match is by order: stored seat i takes the id of the person who now has
    // that seat's stored order. Without such a person the id from the file stays.
    for (int i = 0; i < read.m_nSeatCount; ++i)
      if (PersonRecord* person = players->FindByOrder(read.m_nOrder[i])) read.m_nUserId[i] = static_cast<LONG>(person->id);
    for (SHORT order = 0; order < kRecordSeats; ++order)
      if (PersonRecord* person = players->FindByOrder(order)) CopyToFixed(person->nickname, read.m_strName[order]);
  } else {
    PersonRecord* seat0 = players->FindBySeat(0);
    PersonRecord* seat1 = players->FindBySeat(1);
    const auto id = [](PersonRecord* p) { return p ? static_cast<LONG>(p->id) : 0; };
    // The id of the player at the other one of the two seats, when `stored` is at one of them.
    const auto other = [&](LONG stored) -> std::optional<LONG> {
      // The null test is needed because id gives 0 for an empty seat, and a stored id of 0 must
      // not count as a match.
      if (seat0 && id(seat0) == stored) return id(seat1);
      if (seat1 && id(seat1) == stored) return id(seat0);
      return std::nullopt;
    };
    // A stored player who is still seated keeps his place and the other id becomes that of the
    // present opponent. With 10 and 30 at the table, stored ids 10, 20 become 10, 30, and stored
    // ids 20, 10 become 30, 10. If neither is seated, both ids are taken in seat order.
    if (const auto o = other(read.m_nUserId[0])) {
      read.m_nUserId[1] = *o;
    } else if (const auto p = other(read.m_nUserId[1])) {
      read.m_nUserId[0] = *p;
    } else {
      read.m_nUserId[0] = id(seat0);
      read.m_nUserId[1] = id(seat1);
    }
  }
  *record = std::move(read);
  return true;
}

void CResumeManager::LoadIndex() {
  // Worked out again so that a change of g_strManualPath since construction takes effect;
  // WriteFiles and RemoveEntry use the path as it was last set.
  m_strIndexPath = IndexPath();
  CFile file;
  if (!file.Open(m_strIndexPath, CFile::modeReadWrite)) return;
  // SerializeIndex appends, so the old list has to go first. It is cleared only once the file is
  // open, which keeps the list when there is no index.
  m_Entries.clear();
  try {
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    SerializeIndex(ar, m_Entries);
    ar.Close();
  } catch (const CException&) {
  }
  // Abort closes the file without throwing, whether the read ended normally or in an exception.
  file.Abort();
}

void CResumeManager::SerializeIndex(CArchive& ar, std::vector<ResumeEntry>& entries) {
  if (ar.IsStoring()) {
    ar << static_cast<SHORT>(entries.size());
    for (const ResumeEntry& e : entries)
      ar << e.m_nFlag << e.m_nSeatCount << e.m_strPath << e.m_strGameName << e.m_dVersion;
    return;
  }
  ar.SetMaxStringLength(kMaxRecordText);
  try {
    SHORT count = 0;
    ar >> count;
    for (int i = 0; i < count; ++i) {
      ResumeEntry e;
      ar >> e.m_nFlag >> e.m_nSeatCount >> e.m_strPath >> e.m_strGameName >> e.m_dVersion;
      // An entry is added only after all five of its fields were read, so an index that breaks off
      // inside its third entry yields the first two. Entries of another version are dropped here
      // and thus vanish from the file at the next rewrite.
      if (e.m_dVersion == kRecordVersion) entries.push_back(e);
    }
  } catch (const CArchiveException&) {
    // a damaged index ends here; what was read stays
  }
}

void CResumeManager::RemoveEntry(const ResumeEntry* entry) {
  if (!entry) return;
  const CString path = entry->m_strPath;  // the entry may be one of the list's own
  const auto it = std::find_if(m_Entries.begin(), m_Entries.end(),
                               [&](const ResumeEntry& e) { return e.m_strPath == path; });
  // The index is rewritten below even when nothing matched. The game's record file is not touched.
  if (it != m_Entries.end()) m_Entries.erase(it);
  CFile file;
  if (!file.Open(m_strIndexPath, CFile::modeCreate | CFile::modeWrite)) return;
  try {
    StoreIndex(file, m_Entries);
    file.Close();
  } catch (const CException&) {
  }
}

void StartLocalResume(std::unique_ptr<GameRecord> record) {
  delete g_pResumeRecord;
  // Set before the answer goes out: in local mode the message comes straight back, and the pointer
  // would otherwise still name the record just deleted.
  g_pResumeRecord = record.release();
  MessageHeader header{};
  header.m_nType = TYPE_RESUMEANSWER;
  header.m_nLength = ResumeAnswerBody::Size();
  ResumeAnswerBody answer{};
  answer.m_nSeat = -1;
  answer.m_nAgree = 1;
  GetCommunicationLayer()->SendMsg(&header, &answer);
}
