// The game records of the table: SaveGame writes the running game to a `.gor` file (at the end of
// a game, on a quit, on a lost link, on "save as" and, for an agreed seal, together with an entry
// in the adjourned-game index); LoadGameForResume reads one back and fits its players to the
// people at the table.
//
// The index "resumesGoManager.dat" in the record folder is one archive stream: the entry count (2),
// then per entry its flag (2), seat count (2), path (string), game name (string) and version (8).
//
// Every file is written to a temporary name beside it and renamed into place, so a failed or
// interrupted save leaves the earlier record and index as they were.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "records/GameRecord.h"

class CArchive;

// One adjourned game of the index.
struct ResumeEntry {
  CString m_strGameName;  // the name the user gave when sealing
  SHORT m_nSeatCount = 2;
  CString m_strPath;  // full path of the game's record file
  SHORT m_nFlag = 1;  // always 1; stored and loaded, read by nothing
  double m_dVersion = 0;
};

// The file name of the index in the record folder.
constexpr const char* kResumeIndexName = "resumesGoManager.dat";
// The filter of the record file dialogs.
constexpr const char* kRecordFilter = "Go Files (*.gor)|*.gor|All Files (*.*)|*.*||";

// What the record code asks of the windows above it. The game window installs it; left empty, the
// time limits read 0.
struct RecordHooks {
  // The clock control's basic time, spare time setting, period length and period count.
  std::function<void(SHORT& basic, SHORT& spare, SHORT& periodLength, SHORT& periodCount)> clock;
};
RecordHooks& GetRecordHooks();

// The default game name's nicknames made fit for a file name: folder separators, control bytes and
// the characters a file name cannot hold become '_', as do ".." and a leading dot.
CString CleanFileNamePart(const CString& text);

class CResumeManager {
 public:
  CResumeManager();
  virtual ~CResumeManager();

  // Mode 0 adjourn, 1 game over, 2 save as. Only while a game is played or just over.
  void SaveGame(SHORT mode);
  // Reads the record named by the entry's path into `record`; true on success. A file that does
  // not open gives false silently; a damaged file or one of another version shows
  // "文件版本太低,无法进行续盘!" and leaves `record` and the table untouched.
  bool LoadGameForResume(ResumeEntry entry, GameRecord* record);
  // The game name: the default ("<my nickname>_<next seat's nickname>_", empty with a seat empty),
  // or the one the user types (asked again while empty).
  CString MakeGameName(bool useDefault);

  // Replaces the entry list by the index file's entries (unchanged without a readable file).
  void LoadIndex();
  // Stores or loads the index; loading ends quietly at a damaged place, keeping what it read.
  static void SerializeIndex(CArchive& ar, std::vector<ResumeEntry>& entries);
  // Removes the first entry with the entry's path and rewrites the index.
  void RemoveEntry(const ResumeEntry* entry);

  const std::vector<ResumeEntry>& GetEntries() const { return m_Entries; }
  const CString& GetIndexPath() const { return m_strIndexPath; }

 private:
  bool FillRecord(GameRecord& record);
  bool ChoosePath(SHORT mode, CString& path);
  CString TickPath();
  // Writes the index (when given) and the record; each replaces its file only when whole.
  bool WriteFiles(GameRecord& record, const CString& path, std::vector<ResumeEntry>* index);

  std::vector<ResumeEntry> m_Entries;
  CString m_strIndexPath;
};

// Starts a local replay of the record: it becomes g_pResumeRecord, and an agreeing resume answer
// {-1, 1} goes out, which comes straight back to the board in local mode.
void StartLocalResume(std::unique_ptr<GameRecord> record);
