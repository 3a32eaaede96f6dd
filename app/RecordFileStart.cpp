// The stand-alone start from a record file: the program plays the lobby's part itself, with a local
// two-player table, and asks to resume the recorded game, which the board then replays.
#include <cstring>
#include <memory>

#include "app/MirevoApp.h"
#include "model/GlobalState.h"
#include "platform/base/FixedString.h"
#include "platform/base/HostPath.h"
#include "platform/com/ComApi.h"
#include "records/GameRecord.h"
#include "records/ResumeManager.h"
#include "table/PersonRecord.h"
#include "table/PlayerManager.h"

namespace {

struct LocalPlayer {
  std::uint32_t id;
  const char* username;
  const char* nickname;
  SHORT sex, level, seatno;
};
constexpr LocalPlayer kLocalPlayers[] = {{50001336, "matchuser001", "黑方", 1, 11, 0},
                                         {1001, "name2", "白方", 0, 105, 1}};

PersonRecord* MakePlayer(const LocalPlayer& p) {
  auto* record = new PersonRecord;
  record->id = p.id;
  CopyToFixed(record->username, p.username);
  CopyToFixed(record->nickname, p.nickname);
  record->sex = p.sex;
  record->level = p.level;
  record->seatno = p.seatno;
  record->status = 4;
  return record;
}

}  // namespace

CString RecordPathFromCommandLine(const CString& commandLine) {
  // The shell or the desktop entry may put the path in double quotes: one enclosing pair goes.
  CString path = commandLine;
  if (path.GetLength() >= 2 && path[0] == '"' && path[path.GetLength() - 1] == '"')
    path = path.Mid(1, path.GetLength() - 2);
  // The command line is the system's (UTF-8); the program's paths are CP936.
  return FromHostPath(path.str());
}

void CMirevoApp::StartFromRecordFile() {
  const CString commandLine = m_cmdInfo.strCmdLine;
  if (commandLine.IsEmpty()) return;
  if (m_pStartGame) {
    m_pStartGame->Release();
    m_pStartGame = nullptr;
  }
  IUnknown* unknown = nullptr;
  if (FAILED(CoCreateInstance(CLSID_StartGame, nullptr, CLSCTX_ALL, IID_IUnknown,
                              reinterpret_cast<void**>(&unknown))) ||
      !unknown)
    return;
  IStartGame* game = nullptr;
  const HRESULT hr = unknown->QueryInterface(IID_IStartGame, reinterpret_cast<void**>(&game));
  unknown->Release();
  if (FAILED(hr) || !game) {
    AfxMessageBox("CLSIDFromProgID QueryInterface !S_OK");
    return;
  }
  m_pStartGame = game;  // this reference keeps the process alive
  if (m_strDllFileName.IsEmpty()) m_strDllFileName = g_strDllFileName;
  g_nGameType = GAMETYPE_GO;
  g_nLocalMode = 1;

  CPlayerManager* players = GetPlayerManager();
  players->SetMyId(kLocalPlayers[0].id);
  std::memset(m_ListHead.bytes, 0, sizeof m_ListHead.bytes);
  std::memcpy(m_ListHead.bytes + 0, "用户名", std::strlen("用户名"));
  std::memcpy(m_ListHead.bytes + 15, "执子色", std::strlen("执子色"));
  std::memcpy(m_ListHead.bytes + 30, " ", 1);
  g_nSeatCount = 2;
  for (const LocalPlayer& p : kLocalPlayers) players->AddLobbyPerson(MakePlayer(p), true);
  game->ShowWindow();  // a local table: set up as SetUpLocalTable sets one up

  ResumeEntry entry;
  entry.m_strPath = RecordPathFromCommandLine(commandLine);
  auto record = std::make_unique<GameRecord>();
  if (!CResumeManager().LoadGameForResume(entry, record.get())) return;
  if (record->m_Moves.empty()) {
    AfxMessageBox("不存在走子纪录，不能续盘！");
    return;
  }
  StartLocalResume(std::move(record));
}
