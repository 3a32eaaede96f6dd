// A two-seat Go table for the record tests: the local user "A" and the opponent "B", a game being
// played with a few moves in the position, the record folder in a folder of the test's own, games
// saved without a question, and the window driver that answers message boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/GlobalState.h"
#include "model/Registries.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"
#include "records/GameRecord.h"
#include "records/ResumeManager.h"
#include "table/PlayerManager.h"
#include "tests/support/SeatedPlayers.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"
#include "wire/TableBodies.h"

namespace recordtest {

class RecordTableTest : public ::testing::Test {
 public:
  static constexpr DWORD kMyId = 1001;
  static constexpr DWORD kOpponentId = 1002;

  void SetUp() override {
    DestroyPlayerManager();
    ResetGlobalValues();
    g_nGameType = GAMETYPE_GO;
    g_nSeatCount = 2;
    g_nGameState = 2;
    g_nSaveType = 1;
    g_fKomi = 7.5f;
    g_nMaxUndoSteps = 10;
    g_nUndoCount = 1;
    g_strManualPath = m_dir.folder().c_str();
    GetRecordHooks() = RecordHooks{};
    GetRecordHooks().clock = [](SHORT& basic, SHORT& spare, SHORT& length, SHORT& count) {
      basic = 1800, spare = 0, length = 30, count = 3;
    };
    GetDiagram()->Reset();
  }
  void TearDown() override {
    GetRecordHooks() = RecordHooks{};
    delete g_pResumeRecord;
    g_pResumeRecord = nullptr;
  }

  // Seats "A" (me) at mySeat and "B" at the other seat; black is seat 0.
  void SeatPlayers(SHORT mySeat = 0, const char* myNick = "A", const char* otherNick = "B") {
    testsupport::SeatTwoPlayers(kMyId, mySeat, myNick, kOpponentId, otherNick);
    GetPlayerManager()->SetTurnSeat(1);
  }

  // Stores a move in the position's move map as the board does.
  static void AddMove(SHORT kind, SHORT colour, std::int32_t point, SHORT round, SHORT seconds) {
    MoveRecord move{};
    move.m_nKind = kind;
    move.m_nColor = colour;
    move.m_nPieceKind = 1;
    move.m_nFrom = move.m_nTo = point;
    move.m_nRound = round;
    move.m_nSeconds = seconds;
    GetDiagram()->StoreMoveRecord(&move);
  }

  std::vector<std::string> RecordFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_dir.path()))
      if (e.path().extension() == ".gor") names.push_back(e.path().filename().string());
    return names;
  }
  size_t FilesInFolder() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_dir.path())) ++n;
    return n;
  }
  static GameRecord ReadRecord(const std::string& path) {
    const std::string bytes = TempDir::Read(path);
    CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    GameRecord record;
    record.Serialize(ar);
    return record;
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : m_ui.MessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  UiDriver m_ui;
  TempDir m_dir;
};

}  // namespace recordtest
