// CStartGame: the StartGame object behind IStartGame. The lobby's calls store what they are given
// (the process-wide lobby parameters, the application object, the player table); ShowWindow opens
// the game window; Join_Team may answer with the event AgreeOrNot. Each object holds a lock on the
// server module while it lives.
#pragma once

#include <functional>

#include "app/StartGameInterface.h"
#include "platform/com/ConnectionPoint.h"

// Fires _IStartGameEvents to every connected sink.
class CProxy_IStartGameEvents {
 public:
  explicit CProxy_IStartGameEvents(IConnectionPointContainer* owner)
      : m_point(owner, DIID__IStartGameEvents) {}
  // AgreeOrNot (roomno, isagree, joined_id); the results of the sinks are ignored.
  void Fire_AgreeOrNot(SHORT roomno, SHORT isagree, LONG joined_id);

 protected:
  CComConnectionPoint m_point;
};

class CStartGame final : public IStartGame,
                         public ISupportErrorInfo,
                         public IConnectionPointContainer,
                         public CProxy_IStartGameEvents {
 public:
  CStartGame();

  // IUnknown
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override;
  // IDispatch: dispatch ids 1 to 27, arguments in reverse order.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep, UINT* argErr) override;
  // ISupportErrorInfo
  HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;
  // IConnectionPointContainer
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // IStartGame. Every method returns S_OK; null pointers are passed over.
  HRESULT ShowWindow() override;
  HRESULT AddPerson(PERSON* per) override;
  HRESULT SetMe(GAMESTR* str) override;
  HRESULT SetSeatNum(SHORT num) override;
  HRESULT SetGameSockIp(GAMESTR* ipstr, SHORT port) override;
  HRESULT SetChatSockIp(GAMESTR* ipstr, SHORT port) override;
  HRESULT AddRoomInfo(SHORT deskno, SHORT levelnum, SHORT* levels) override;
  HRESULT SetWatchStyle(SHORT iswatch) override;
  HRESULT SetFontFactor(GAMESTR* fontstr, LONG fontcharset) override;
  HRESULT SetSubType(SHORT servicetype, SHORT gametype, SHORT subtype, SHORT termtype) override;
  HRESULT SetAdvUrl(GAMESTR* gameadv, GAMESTR* tableadv) override;
  HRESULT SetProxyStyle(SHORT isuseproxy, SHORT issock4, SHORT ispasswd) override;
  HRESULT SetProxy(GAMESTR* ipstr, SHORT port, GAMESTR* username, GAMESTR* passwd) override;
  HRESULT SetListHead(BIG_GAMESTR* listhead, SHORT size) override;
  HRESULT SetComInfo(GAMESTR* cominfo) override;
  HRESULT SetReviewFileName(GAMESTR* filename) override;
  HRESULT SetDoubleStyle(SHORT isdouble) override;
  HRESULT SetDllFileName(GAMESTR* filename) override;
  HRESULT SetCurrentDirectory(GAMESTR* filename) override;
  HRESULT Join_Team(GAMESTR* username, LONG joined_id) override;
  HRESULT SetAdvMessage(BIG_GAMESTR* chatinfo, SHORT size, GAMESTR* linkstr, BIG_GAMESTR* chatstr) override;
  HRESULT SetLevel(LONG score_per_level) override;
  HRESULT AddLevelInfo(GAMESTR* info) override;
  HRESULT AddRoomInfo1(SHORT deskno, SHORT sendtime, SHORT roomid) override;
  HRESULT SetMyID(LONG id) override;
  HRESULT ShowInstantMessage(LONG fromid, LONG toid, BIG_GAMESTR* message, SHORT size) override;
  HRESULT SetPageUrl(GAMESTR* pageurl, GAMESTR* helpurl) override;

 private:
  ~CStartGame();
  HRESULT Dispatch(DISPID id, DISPPARAMS* params, UINT* argErr);
  ULONG m_refs = 0;
};

// The class object of StartGame; it lives for the whole process.
IClassFactory* GetStartGameClassFactory();

// What the lobby's calls reach in the game window beyond its panes: the confirmation dialog of
// Join_Team (a yes/no message box until the dialog's owner sets it).
struct StartGameHooks {
  // Asks the user to join a team (the confirmation dialog); true when accepted.
  std::function<bool(const char* question)> confirmJoinTeam;
};
StartGameHooks& GetStartGameHooks();
