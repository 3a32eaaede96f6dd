/*
 * Implements the COM object through which a lobby configures and opens the game. An automation
 * call arrives at Invoke, Dispatch checks its number and argument count, Args turns the VARIANTs
 * into plain values, and the matching method stores them in globals, in theApp or in the player
 * manager. ShowWindow then acts on what was stored, so the game type must be set before it can
 * open a window. Each object holds a module lock while it lives, which keeps the idle monitor from
 * ending the program. Acceptance of a team invitation goes back as an event through the connection
 * point.
 */
#include "app/StartGame.h"

#include <cstring>
#include <vector>

#include "app/ExeModule.h"
#include "app/MirevoApp.h"
#include "model/GlobalState.h"
#include "net/MainFrame.h"
#include "platform/base/FixedString.h"
#include "social/BaseChatView.h"
#include "table/PersonRecord.h"
#include "table/PlayerManager.h"
#include "window/LocalTable.h"
#include "window/MainView.h"

StartGameHooks& GetStartGameHooks() {
  static StartGameHooks hooks;
  return hooks;
}

void CProxy_IStartGameEvents::Fire_AgreeOrNot(SHORT roomno, SHORT isagree, LONG joined_id) {
  for (CComPtr<IDispatch>& sink : m_point.Sinks()) {
    // DISPPARAMS holds arguments last to first, so the event's first parameter, roomno, sits at
    // index 2. The result of Invoke is ignored, so a sink that returns an error does not keep the
    // others from being called.
    VARIANT args[3] = {MakeVariantI4(joined_id), MakeVariantI2(isagree), MakeVariantI2(roomno)};
    DISPPARAMS params;
    params.rgvarg = args;
    params.cArgs = 3;
    // The interface argument of Invoke is reserved and must be IID_NULL: standard dispatch
    // implementations refuse any other value.
    sink->Invoke(DISPID_AgreeOrNot, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                 nullptr, nullptr);
  }
}

CStartGame::CStartGame() : CProxy_IStartGameEvents(this) { _Module.Lock(); }

// The connection point is cleared while this object's lock still counts; the Unlock may bring the
// count to 0 and start the monitor's quiet period.
CStartGame::~CStartGame() {
  m_point.Clear();
  _Module.Unlock();
}

// IUnknown, IDispatch and IStartGame share one pointer, because COM compares IUnknown pointers to
// tell whether two interfaces belong to one object. The other two interfaces are separate bases
// and need their own casts. An unknown iid leaves null in *object and takes no reference.
HRESULT CStartGame::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IStartGame)
    *object = static_cast<IStartGame*>(this);
  else if (iid == IID_ISupportErrorInfo)
    *object = static_cast<ISupportErrorInfo*>(this);
  else if (iid == IID_IConnectionPointContainer)
    *object = static_cast<IConnectionPointContainer*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG CStartGame::Release() {
  const ULONG n = --m_refs;
  if (n == 0) {
    // ShowWindow stores this pointer in theApp without a reference, so it is cleared here before
    // it can dangle.
    if (theApp.m_pStartGame == static_cast<IStartGame*>(this)) theApp.m_pStartGame = nullptr;
    delete this;
  }
  return n;
}

// A count of 0 tells callers there is no type information, in line with the E_NOTIMPL of
// GetTypeInfo.
HRESULT CStartGame::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT CStartGame::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT CStartGame::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  static const char* const kNames[] = {
      "ShowWindow",         "AddPerson",      "SetMe",          "SetSeatNum",          "SetGameSockIp",
      "SetChatSockIp",      "AddRoomInfo",    "SetWatchStyle",  "SetFontFactor",       "SetSubType",
      "SetAdvUrl",          "SetProxyStyle",  "SetProxy",       "SetListHead",         "SetComInfo",
      "SetReviewFileName",  "SetDoubleStyle", "SetDllFileName", "SetCurrentDirectory", "Join_Team",
      "SetAdvMessage",      "SetLevel",       "AddLevelInfo",   "AddRoomInfo1",        "SetMyID",
      "ShowInstantMessage", "SetPageUrl"};
  if (!names || !ids) return E_POINTER;
  HRESULT hr = S_OK;
  // The position in kNames plus 1 is the dispatch number, so the order of the table matters: SetMe
  // is at index 2 and gets 3. An unknown name gets -1 and makes the result DISP_E_UNKNOWNNAME,
  // while the remaining names are still looked up.
  for (UINT i = 0; i < count; ++i) {
    ids[i] = -1;
    const CString name = Cp936FromBstr(names[i]);
    for (DISPID d = 0; d < static_cast<DISPID>(std::size(kNames)); ++d)
      if (name.CompareNoCase(kNames[d]) == 0) ids[i] = d + 1;
    if (ids[i] < 0) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

namespace {

// The arguments of one call, in the method's order, converted from the VARIANTs. A record
// argument is copied into a buffer of the record's full size, so that nothing past the caller's
// bytes is read; an absent record is a null pointer.
class Args {
 public:
  Args(DISPPARAMS* p) : m_params(p) {}
  UINT count() const { return m_params ? m_params->cArgs : 0; }
  // The caller's array runs last to first: with 3 arguments, i = 0 reads rgvarg[2]. There is no
  // range check, so i must be below count(), which Dispatch ensures by testing the count first.
  const VARIANT* at(UINT i) const { return &m_params->rgvarg[count() - 1 - i]; }

  // Goes through Long and keeps the low 16 bits. A port of 40000 sent as VT_I4 becomes -25536,
  // which the port setters cast back to 40000.
  bool Short(UINT i, SHORT& out) const {
    LONG v;
    if (!Long(i, v)) return false;
    out = static_cast<SHORT>(v);
    return true;
  }
  // Takes the integer types listed and no others, so a string or a double is a type mismatch. A
  // null by-reference pointer reads as 0. VT_UI4 is read through the signed field, so large values
  // come out negative with the same bits.
  bool Long(UINT i, LONG& out) const {
    const VARIANT* v = at(i);
    switch (v->vt) {
      case VT_I2:
      case VT_BOOL:
        out = v->iVal;
        return true;
      case VT_UI2:
        out = v->uiVal;
        return true;
      case VT_I4:
      case VT_UI4:
        out = v->lVal;
        return true;
      case VT_UI1:
        out = v->bVal;
        return true;
      case VT_I2 | VT_BYREF:
        out = v->piVal ? *v->piVal : 0;
        return true;
      case VT_I4 | VT_BYREF:
        out = v->plVal ? *v->plVal : 0;
        return true;
      default:
        return false;
    }
  }
  // An empty, null or null-pointer argument succeeds with a null out. Otherwise one SHORT is
  // copied, so the receiver may read element 0 and nothing after it. A further push_back could
  // move the value, so a call may take just one such pointer, as AddRoomInfo does.
  bool ShortPtr(UINT i, SHORT*& out) {
    const VARIANT* v = at(i);
    if (v->vt == VT_EMPTY || v->vt == VT_NULL || (v->vt == (VT_I2 | VT_BYREF) && !v->piVal)) {
      out = nullptr;
      return true;
    }
    if (v->vt != (VT_I2 | VT_BYREF)) return false;
    m_shorts.push_back(*v->piVal);
    out = &m_shorts.back();
    return true;
  }
  template <class T>
  bool Record(UINT i, T*& out) {
    const VARIANT* v = at(i);
    if (v->vt == VT_EMPTY || v->vt == VT_NULL || (v->vt == (VT_RECORD | VT_BYREF) && !v->pvRecord)) {
      out = nullptr;
      return true;
    }
    if (v->vt != (VT_RECORD | VT_BYREF)) return false;
    // The buffer starts as zeros, so a shorter record reads as zeros past its end and a longer one
    // is cut. Growing m_records moves the inner vectors but not their bytes, so pointers from
    // earlier arguments stay valid. They end with Dispatch, and a method must copy what it keeps.
    m_records.emplace_back(sizeof(T), 0);
    std::memcpy(m_records.back().data(), v->pvRecord, std::min<size_t>(v->cbRecord, sizeof(T)));
    out = reinterpret_cast<T*>(m_records.back().data());
    return true;
  }

 private:
  DISPPARAMS* m_params;
  std::vector<SHORT> m_shorts;
  std::vector<std::vector<unsigned char>> m_records;
};

}  // namespace

HRESULT CStartGame::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO*, UINT* argErr) {
  if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
  // Named arguments are refused because Args finds values by position alone.
  if (params && params->cNamedArgs) return E_INVALIDARG;
  if (result) VariantInit(result);
  return Dispatch(id, params, argErr);
}

HRESULT CStartGame::Dispatch(DISPID id, DISPPARAMS* params, UINT* argErr) {
  // Indexed by dispatch number; entry 0 is a filler because numbers begin at 1. The range test
  // below must come before the lookup.
  static const UINT kArgCounts[] = {0, 0, 1, 1, 1, 2, 2, 3, 1, 2, 4, 2, 3, 4,
                                    2, 1, 1, 1, 1, 1, 2, 4, 1, 1, 3, 1, 4, 2};
  if (id < 1 || id > DISPID_SetPageUrl) return DISP_E_MEMBERNOTFOUND;
  Args a(params);
  if (a.count() != kArgCounts[id]) return DISP_E_BADPARAMCOUNT;
  SHORT s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  LONG l0 = 0, l1 = 0;
  GAMESTR *g0 = nullptr, *g1 = nullptr, *g2 = nullptr;
  BIG_GAMESTR *b0 = nullptr, *b1 = nullptr;
  PERSON* person = nullptr;
  SHORT* levels = nullptr;
  UINT bad = 0;
  // Notes the argument that fails, plus 1 so that 0 can mean none; && stops the conversions there.
  // For the second of 4 arguments bad is 2, and 4 - 2 = 2 is reported, its index in rgvarg.
  auto ok = [&bad](UINT i, bool converted) {
    if (!converted) bad = i + 1;
    return converted;
  };
  bool good = true;
  switch (id) {
    case DISPID_ShowWindow:
      return ShowWindow();
    case DISPID_AddPerson:
      if ((good = ok(0, a.Record(0, person)))) return AddPerson(person);
      break;
    case DISPID_SetMe:
    case DISPID_SetComInfo:
    case DISPID_SetReviewFileName:
    case DISPID_SetDllFileName:
    case DISPID_SetCurrentDirectory:
    case DISPID_AddLevelInfo:
      if ((good = ok(0, a.Record(0, g0)))) {
        switch (id) {
          case DISPID_SetMe:
            return SetMe(g0);
          case DISPID_SetComInfo:
            return SetComInfo(g0);
          case DISPID_SetReviewFileName:
            return SetReviewFileName(g0);
          case DISPID_SetDllFileName:
            return SetDllFileName(g0);
          case DISPID_SetCurrentDirectory:
            return SetCurrentDirectory(g0);
          default:
            return AddLevelInfo(g0);
        }
      }
      break;
    case DISPID_SetSeatNum:
    case DISPID_SetWatchStyle:
    case DISPID_SetDoubleStyle:
      if ((good = ok(0, a.Short(0, s0)))) {
        if (id == DISPID_SetSeatNum) return SetSeatNum(s0);
        if (id == DISPID_SetWatchStyle) return SetWatchStyle(s0);
        return SetDoubleStyle(s0);
      }
      break;
    case DISPID_SetGameSockIp:
    case DISPID_SetChatSockIp:
      if ((good = ok(0, a.Record(0, g0)) && ok(1, a.Short(1, s0))))
        return id == DISPID_SetGameSockIp ? SetGameSockIp(g0, s0) : SetChatSockIp(g0, s0);
      break;
    case DISPID_AddRoomInfo:
      if ((good = ok(0, a.Short(0, s0)) && ok(1, a.Short(1, s1)) && ok(2, a.ShortPtr(2, levels))))
        return AddRoomInfo(s0, s1, levels);
      break;
    case DISPID_SetFontFactor:
      if ((good = ok(0, a.Record(0, g0)) && ok(1, a.Long(1, l0)))) return SetFontFactor(g0, l0);
      break;
    case DISPID_SetSubType:
      if ((good = ok(0, a.Short(0, s0)) && ok(1, a.Short(1, s1)) && ok(2, a.Short(2, s2)) &&
                  ok(3, a.Short(3, s3))))
        return SetSubType(s0, s1, s2, s3);
      break;
    case DISPID_SetAdvUrl:
    case DISPID_SetPageUrl:
      if ((good = ok(0, a.Record(0, g0)) && ok(1, a.Record(1, g1))))
        return id == DISPID_SetAdvUrl ? SetAdvUrl(g0, g1) : SetPageUrl(g0, g1);
      break;
    case DISPID_SetProxyStyle:
    case DISPID_AddRoomInfo1:
      if ((good = ok(0, a.Short(0, s0)) && ok(1, a.Short(1, s1)) && ok(2, a.Short(2, s2))))
        return id == DISPID_SetProxyStyle ? SetProxyStyle(s0, s1, s2) : AddRoomInfo1(s0, s1, s2);
      break;
    case DISPID_SetProxy:
      if ((good = ok(0, a.Record(0, g0)) && ok(1, a.Short(1, s0)) && ok(2, a.Record(2, g1)) &&
                  ok(3, a.Record(3, g2))))
        return SetProxy(g0, s0, g1, g2);
      break;
    case DISPID_SetListHead:
      if ((good = ok(0, a.Record(0, b0)) && ok(1, a.Short(1, s0)))) return SetListHead(b0, s0);
      break;
    case DISPID_Join_Team:
      if ((good = ok(0, a.Record(0, g0)) && ok(1, a.Long(1, l0)))) return Join_Team(g0, l0);
      break;
    case DISPID_SetAdvMessage:
      if ((good = ok(0, a.Record(0, b0)) && ok(1, a.Short(1, s0)) && ok(2, a.Record(2, g0)) &&
                  ok(3, a.Record(3, b1))))
        return SetAdvMessage(b0, s0, g0, b1);
      break;
    case DISPID_SetLevel:
    case DISPID_SetMyID:
      if ((good = ok(0, a.Long(0, l0)))) return id == DISPID_SetLevel ? SetLevel(l0) : SetMyID(l0);
      break;
    case DISPID_ShowInstantMessage:
      if ((good = ok(0, a.Long(0, l0)) && ok(1, a.Long(1, l1)) && ok(2, a.Record(2, b0)) &&
                  ok(3, a.Short(3, s0))))
        return ShowInstantMessage(l0, l1, b0, s0);
      break;
    default:
      break;
  }
  // Argument positions are reported as COM does: counted from the last argument.
  if (!good && argErr && bad) *argErr = a.count() - bad;
  return DISP_E_TYPEMISMATCH;
}

HRESULT CStartGame::InterfaceSupportsErrorInfo(REFIID iid) { return iid == IID_IStartGame ? S_OK : S_FALSE; }

HRESULT CStartGame::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (iid != DIID__IStartGameEvents) return CONNECT_E_NOCONNECTION;
  *point = &m_point;
  m_point.AddRef();
  return S_OK;
}

// ---- IStartGame ----

namespace {
// The text of a lobby string, read only within its array.
CString Text(const GAMESTR* s) { return s ? FixedToString(s->str) : CString(); }
// Copies a lobby string into a 100-character buffer: at most 99 characters, terminated.
void CopyUrl(char (&target)[100], const GAMESTR* s) {
  if (s) CopyToFixed(target, Text(s));
}
}  // namespace

// Stores itself without AddRef; Release clears the pointer again. A local table is set up before
// the window opens. S_OK is returned even when no window could be made.
HRESULT CStartGame::ShowWindow() {
  theApp.m_pStartGame = this;
  if (g_nLocalMode == 1) SetUpLocalTable();
  theApp.ShowGameWindow();
  return S_OK;
}

HRESULT CStartGame::AddPerson(PERSON* per) {
  if (!per) return S_OK;
  auto* record = new PersonRecord;
  record->CopyFromPerson(per);
  // Status 5 is kept and any other becomes 4, so AddLobbyPerson gets true for everyone but a 5.
  if (record->status != 5) record->status = 4;
  GetPlayerManager()->AddLobbyPerson(record, record->status == 4);
  return S_OK;
}

HRESULT CStartGame::SetMe(GAMESTR* str) {
  if (str) GetPlayerManager()->SetMeByName(Text(str));
  return S_OK;
}

HRESULT CStartGame::SetSeatNum(SHORT num) {
  g_nSeatCount = num;
  return S_OK;
}

HRESULT CStartGame::SetGameSockIp(GAMESTR* ipstr, SHORT port) {
  if (ipstr) g_strGameServerIp = Text(ipstr);
  g_nGameServerPort = static_cast<USHORT>(port);  // ports above 32767 arrive as negative shorts
  return S_OK;
}

HRESULT CStartGame::SetChatSockIp(GAMESTR*, SHORT) { return S_OK; }

HRESULT CStartGame::AddRoomInfo(SHORT deskno, SHORT, SHORT* levels) {
  g_nDeskNo = deskno;
  // A null levels keeps the former room id. Only element 0 may be read, as Args supplies a single
  // SHORT.
  if (levels) theApp.m_nRoomId = levels[0];
  return S_OK;
}

// 2 selects the local mode that makes ShowWindow set up a local table. Other values turn it off; 1
// sets status 5 and the rest 4, the same two values AddPerson uses.
HRESULT CStartGame::SetWatchStyle(SHORT iswatch) {
  if (iswatch == 2) {
    g_nLocalMode = 1;
    g_nMyStatus = 4;
  } else if (iswatch == 1) {
    g_nLocalMode = 0;
    g_nMyStatus = 5;
  } else {
    g_nLocalMode = 0;
    g_nMyStatus = 4;
  }
  return S_OK;
}

HRESULT CStartGame::SetFontFactor(GAMESTR*, LONG) { return S_OK; }

HRESULT CStartGame::SetSubType(SHORT servicetype, SHORT gametype, SHORT subtype, SHORT) {
  g_nServiceType = servicetype;
  g_nGameType = gametype;
  g_nGameSubType = subtype;
  return S_OK;
}

HRESULT CStartGame::SetAdvUrl(GAMESTR* gameadv, GAMESTR* tableadv) {
  CopyUrl(g_szGameAdvUrl, gameadv);
  CopyUrl(g_szTableAdvUrl, tableadv);
  return S_OK;
}

HRESULT CStartGame::SetProxyStyle(SHORT isuseproxy, SHORT issock4, SHORT ispasswd) {
  g_nUseProxy = isuseproxy;
  g_nProxySocks4 = issock4;
  g_nProxyNeedsPassword = ispasswd;
  return S_OK;
}

HRESULT CStartGame::SetProxy(GAMESTR* ipstr, SHORT port, GAMESTR* username, GAMESTR* passwd) {
  if (ipstr) g_strProxyIp = Text(ipstr);
  g_nProxyPort = static_cast<USHORT>(port);
  // User and password are replaced as a pair; when either is null the former pair stays, while the
  // port is set in any case.
  if (username && passwd) {
    g_strProxyUser = Text(username);
    g_strProxyPassword = Text(passwd);
  }
  return S_OK;
}

HRESULT CStartGame::SetListHead(BIG_GAMESTR* listhead, SHORT size) {
  // A size of 0 or less is dropped before the cast, which would turn -1 into a huge count. Sizes
  // above the 316 bytes of ListHead are cut: 400 copies 316.
  if (listhead && size > 0) {
    const size_t n = std::min<size_t>(static_cast<size_t>(size), sizeof(theApp.m_ListHead));
    std::memcpy(&theApp.m_ListHead, listhead->str, n);
  }
  return S_OK;
}

HRESULT CStartGame::SetComInfo(GAMESTR* cominfo) {
  if (cominfo) theApp.m_strComInfo = Text(cominfo);
  return S_OK;
}

HRESULT CStartGame::SetReviewFileName(GAMESTR* filename) {
  if (filename) theApp.m_strReviewFileName = Text(filename);
  return S_OK;
}

HRESULT CStartGame::SetDoubleStyle(SHORT isdouble) {
  theApp.m_bDoubleStyle = isdouble;
  return S_OK;
}

HRESULT CStartGame::SetDllFileName(GAMESTR* filename) {
  if (filename) theApp.m_strDllFileName = Text(filename);
  return S_OK;
}

HRESULT CStartGame::SetCurrentDirectory(GAMESTR* filename) {
  if (filename) theApp.m_strCurrentDirectory = Text(filename);
  return S_OK;
}

HRESULT CStartGame::Join_Team(GAMESTR* username, LONG joined_id) {
  if (!username) return S_OK;
  CString question;
  question.Format("%s 邀请你加入他的团队，你同意吗？", Text(username).GetString());
  AddRef();  // the dialog's loop may let the lobby release us meanwhile
  const bool accepted = theApp.ConfirmJoinTeam(question);
  // A refusal sends no event, and neither does an acceptance while GetMe gives null.
  if (accepted) {
    if (PersonRecord* me = GetPlayerManager()->GetMe())
      Fire_AgreeOrNot(static_cast<SHORT>(me->id & 0xFFFF), 1, joined_id);
  }
  // This may destroy the object, so no member may be used after it.
  Release();
  return S_OK;
}

namespace {
// The chat pane of the main frame's view; null without a main frame.
CBaseChatView* ChatPane() {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr);
  auto* view = frame ? dynamic_cast<CMainView*>(frame->GetMainView()) : nullptr;
  return view ? view->GetChatView() : nullptr;
}
}  // namespace

HRESULT CStartGame::SetAdvMessage(BIG_GAMESTR* chatinfo, SHORT, GAMESTR* linkstr, BIG_GAMESTR* chatstr) {
  CBaseChatView* pane = ChatPane();
  if (!chatinfo || !pane) return S_OK;
  ChatInfo info;
  // The string's leading bytes are taken as a raw ChatInfo. Working on a copy leaves the caller's
  // bytes as they were when the font face is terminated.
  std::memcpy(&info, chatinfo->str, sizeof(info));
  // The lobby's font face need not be terminated.
  info.m_szFontFace[sizeof(info.m_szFontFace) - 1] = '\0';
  const CString chat = chatstr ? FixedToString(chatstr->str) : CString();
  pane->GetChatImp().AddLinkLine(&info, Text(linkstr), chat);
  return S_OK;
}

HRESULT CStartGame::SetLevel(LONG score_per_level) {
  theApp.m_nScorePerLevel = score_per_level;
  return S_OK;
}

HRESULT CStartGame::AddLevelInfo(GAMESTR* info) {
  // Names stand in the order received, and a repeated call adds a repeated name.
  if (info) theApp.m_LevelNames.push_back(Text(info));
  return S_OK;
}

HRESULT CStartGame::AddRoomInfo1(SHORT deskno, SHORT sendtime, SHORT roomid) {
  g_nDeskNo = deskno;
  theApp.m_nRoomId = roomid;
  theApp.m_nSendTime = sendtime;
  return S_OK;
}

HRESULT CStartGame::SetMyID(LONG id) {
  // Ids above 2147483647 arrive as negative LONGs; the cast restores them, -1 becoming 4294967295.
  GetPlayerManager()->SetMyId(static_cast<std::uint32_t>(id));
  return S_OK;
}

HRESULT CStartGame::ShowInstantMessage(LONG, LONG, BIG_GAMESTR* message, SHORT) {
  CBaseChatView* pane = ChatPane();
  if (!message || !pane) return S_OK;
  char text[200];
  // The message is cut to what fits the buffer, 199 characters and a terminator.
  CopyToFixed(text, FixedToString(message->str));
  ChatInfo info;
  info.m_crColor = RGB(255, 0, 0);
  info.m_nStyle[0] = info.m_nStyle[1] = 1;
  pane->GetChatImp().AddReceivedLine(&info, text);
  return S_OK;
}

HRESULT CStartGame::SetPageUrl(GAMESTR* pageurl, GAMESTR* helpurl) {
  CopyUrl(g_szPageUrl, pageurl);
  CopyUrl(g_szHelpUrl, helpurl);
  return S_OK;
}

// ---- class object ----

namespace {
// Makes a new CStartGame for each creation request. One static instance serves the whole process,
// so references to it are not counted and the numbers returned are nominal.
class CStartGameFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }  // static: never freed
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* game = new CStartGame;
    // Holds the object during QueryInterface. The Release below gives this reference up, so after
    // success the caller's own reference keeps the object.
    game->AddRef();
    const HRESULT hr = game->QueryInterface(iid, object);
    game->Release();
    return hr;
  }
  // Lets a client keep the program running without holding an object; an Unlock that brings the
  // count to 0 starts the monitor's quiet period, as an object's would.
  HRESULT LockServer(BOOL lock) override {
    if (lock)
      _Module.Lock();
    else
      _Module.Unlock();
    return S_OK;
  }
};
}  // namespace

IClassFactory* GetStartGameClassFactory() {
  static CStartGameFactory factory;
  return &factory;
}
