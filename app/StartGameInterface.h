// The lobby interface: the coclass StartGame with its dual interface IStartGame and its event
// interface _IStartGameEvents, and their fixed identifiers (the lobby and the registry use them).
#pragma once

#include <initializer_list>

#include "platform/com/Unknown.h"
#include "table/LobbyRecords.h"

extern const CLSID CLSID_StartGame;
extern const IID IID_IStartGame;
extern const IID DIID__IStartGameEvents;
extern const GUID LIBID_TAVELOLib;
extern const GUID APPID_Tavelo;
constexpr WORD TAVELOLib_MajorVersion = 1;
constexpr WORD TAVELOLib_MinorVersion = 5;
constexpr const char* kProgIdStartGame = "Tavelo.StartGame.1";
constexpr const char* kVersionIndependentProgIdStartGame = "Tavelo.StartGame";

// Dispatch ids: the position of each method in IStartGame.
enum StartGameDispId : DISPID {
  DISPID_ShowWindow = 1,
  DISPID_AddPerson,
  DISPID_SetMe,
  DISPID_SetSeatNum,
  DISPID_SetGameSockIp,
  DISPID_SetChatSockIp,
  DISPID_AddRoomInfo,
  DISPID_SetWatchStyle,
  DISPID_SetFontFactor,
  DISPID_SetSubType,
  DISPID_SetAdvUrl,
  DISPID_SetProxyStyle,
  DISPID_SetProxy,
  DISPID_SetListHead,
  DISPID_SetComInfo,
  DISPID_SetReviewFileName,
  DISPID_SetDoubleStyle,
  DISPID_SetDllFileName,
  DISPID_SetCurrentDirectory,
  DISPID_Join_Team,
  DISPID_SetAdvMessage,
  DISPID_SetLevel,
  DISPID_AddLevelInfo,
  DISPID_AddRoomInfo1,
  DISPID_SetMyID,
  DISPID_ShowInstantMessage,
  DISPID_SetPageUrl,
};
// _IStartGameEvents
constexpr DISPID DISPID_AgreeOrNot = 1;

class IStartGame : public IDispatch {
 public:
  virtual HRESULT ShowWindow() = 0;
  virtual HRESULT AddPerson(PERSON* per) = 0;
  virtual HRESULT SetMe(GAMESTR* str) = 0;
  virtual HRESULT SetSeatNum(SHORT num) = 0;
  virtual HRESULT SetGameSockIp(GAMESTR* ipstr, SHORT port) = 0;
  virtual HRESULT SetChatSockIp(GAMESTR* ipstr, SHORT port) = 0;
  virtual HRESULT AddRoomInfo(SHORT deskno, SHORT levelnum, SHORT* levels) = 0;
  virtual HRESULT SetWatchStyle(SHORT iswatch) = 0;
  virtual HRESULT SetFontFactor(GAMESTR* fontstr, LONG fontcharset) = 0;
  virtual HRESULT SetSubType(SHORT servicetype, SHORT gametype, SHORT subtype, SHORT termtype) = 0;
  virtual HRESULT SetAdvUrl(GAMESTR* gameadv, GAMESTR* tableadv) = 0;
  virtual HRESULT SetProxyStyle(SHORT isuseproxy, SHORT issock4, SHORT ispasswd) = 0;
  virtual HRESULT SetProxy(GAMESTR* ipstr, SHORT port, GAMESTR* username, GAMESTR* passwd) = 0;
  virtual HRESULT SetListHead(BIG_GAMESTR* listhead, SHORT size) = 0;
  virtual HRESULT SetComInfo(GAMESTR* cominfo) = 0;
  virtual HRESULT SetReviewFileName(GAMESTR* filename) = 0;
  virtual HRESULT SetDoubleStyle(SHORT isdouble) = 0;
  virtual HRESULT SetDllFileName(GAMESTR* filename) = 0;
  virtual HRESULT SetCurrentDirectory(GAMESTR* filename) = 0;
  virtual HRESULT Join_Team(GAMESTR* username, LONG joined_id) = 0;
  virtual HRESULT SetAdvMessage(BIG_GAMESTR* chatinfo, SHORT size, GAMESTR* linkstr,
                                BIG_GAMESTR* chatstr) = 0;
  virtual HRESULT SetLevel(LONG score_per_level) = 0;
  virtual HRESULT AddLevelInfo(GAMESTR* info) = 0;
  virtual HRESULT AddRoomInfo1(SHORT deskno, SHORT sendtime, SHORT roomid) = 0;
  virtual HRESULT SetMyID(LONG id) = 0;
  virtual HRESULT ShowInstantMessage(LONG fromid, LONG toid, BIG_GAMESTR* message, SHORT size) = 0;
  virtual HRESULT SetPageUrl(GAMESTR* pageurl, GAMESTR* helpurl) = 0;

 protected:
  ~IStartGame() = default;
};

// Calls IStartGame's methods through Invoke on another object's IDispatch, with the records as
// bytes: the form in which the lobby reaches the interface in another process. Registered as the
// proxy of IStartGame for the local-server transport.
HRESULT CreateStartGameDispatchProxy(IDispatch* target, void** object);
void RegisterStartGameProxy();

// Builds the arguments of one IStartGame call for Invoke (in reverse order, as COM passes them)
// and calls `target`. Used by the proxy, and by tests that drive the dispatch table directly.
HRESULT InvokeStartGame(IDispatch* target, DISPID id, std::initializer_list<VARIANT> argsInOrder);
