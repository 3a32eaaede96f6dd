// The stand-in lobby's side of a table: a small launch file that describes it, and the calls a
// lobby makes on StartGame, in a lobby's order, ending with ShowWindow.
//
// The launch file is UTF-8 text with [sections] and key=value lines (keys matched exactly; ';' or
// '#' begins a comment line):
//   [table]   user (the local user's name), myid, server, port, chatserver, chatport, useproxy,
//             socks4, proxyneedspassword, proxyip, proxyport, proxyuser (the proxy password comes
//             from the environment variable TAVELO_PROXY_PASSWORD, never from the file), desk,
//             seats, room, sendtime, service, gametype, subtype, watch (2 local, 1 watcher,
//             0 player), advurl, tableadv, pageurl, helpurl, dllfilename, currentdirectory,
//             scoreperlevel, levels (level names separated by ',')
//   [person1], [person2] ...: the people at the table as PERSON fields by name (id, username,
//             nickname, sex, headpicid, ismember, level, gamescore, winnum, losenum, equalnum,
//             status, deskno, seatno, watchno, school_name, level_name, ismyfriend, ...).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/StartGameInterface.h"
#include "table/LobbyRecords.h"

class LaunchFile {
 public:
  // False with a message for a missing or malformed file.
  bool Load(const std::string& path, std::string* error);
  bool Parse(const std::string& text, std::string* error);
  bool Has(const std::string& section) const { return m_sections.count(section) != 0; }
  std::string Get(const std::string& section, const std::string& key, const std::string& def = "") const;
  long GetInt(const std::string& section, const std::string& key, long def = 0) const;

 private:
  std::map<std::string, std::map<std::string, std::string>> m_sections;
};

struct LobbyTable {
  std::string user;  // CP936
  long myId = 0;
  std::string server, chatServer, proxyIp, proxyUser, proxyPassword;
  long port = 0, chatPort = 0, proxyPort = 0;
  short useProxy = 0, socks4 = 0, proxyNeedsPassword = 0;
  short desk = 0, seats = 2, room = 0, sendTime = 0;
  short service = 0, gameType = 103, subType = 0, watch = 0;
  std::string advUrl, tableAdv, pageUrl, helpUrl, dllFileName, currentDirectory;
  long scorePerLevel = 1;
  std::vector<std::string> levelNames;
  std::vector<PERSON> people;
};

// Reads a table from a launch file (texts converted to CP936); false with a message when a value
// is out of range or the file names nobody.
bool ReadLobbyTable(const LaunchFile& file, LobbyTable* table, std::string* error);

// Makes every call of a lobby on `game`, ending with ShowWindow; the first failure is returned.
HRESULT MakeLobbyCalls(IStartGame* game, const LobbyTable& table);

// A sink of _IStartGameEvents that hands each AgreeOrNot to a callback.
class CAgreeOrNotSink final : public IDispatch {
 public:
  using Callback = std::function<void(SHORT roomno, SHORT isagree, LONG joined_id)>;
  explicit CAgreeOrNotSink(Callback cb) : m_cb(std::move(cb)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override { return --m_refs; }  // lives on the caller's stack
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep, UINT* argErr) override;
  ULONG refs() const { return m_refs; }

 private:
  Callback m_cb;
  ULONG m_refs = 0;
};

// Connects `sink` to the events of `game`; returns the cookie (0 on failure).
DWORD AdviseAgreeOrNot(IStartGame* game, IDispatch* sink);
void UnadviseAgreeOrNot(IStartGame* game, DWORD cookie);
