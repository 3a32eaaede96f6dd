/*
 * Turns typed IStartGame calls into IDispatch::Invoke calls on another object. Each typed method
 * of the proxy packs its arguments into variants in declaration order and hands them with its
 * dispatch id to Call, which passes them to InvokeStartGame; there they are reversed, sent and
 * cleaned up. The IDispatch methods skip that path and go to the target as they are. The transport
 * obtains proxies through the factory function, which RegisterStartGameProxy makes known to it.
 */
#include <vector>

#include "app/StartGameInterface.h"
#include "platform/com/ComPtr.h"
#include "platform/com/LocalServer.h"

const CLSID CLSID_StartGame = MakeGuid("{3C276379-852A-406D-98F4-060ED003C5CF}");
const IID IID_IStartGame = MakeGuid("{21941E1C-DD41-445A-A8CD-F7B1AE81D16A}");
const IID DIID__IStartGameEvents = MakeGuid("{577C845C-E01B-4071-88DF-AAD54E777C4D}");
const GUID LIBID_TAVELOLib = MakeGuid("{1277F7E5-A2C5-47AD-BFF6-FC694B67EFB9}");
const GUID APPID_Tavelo = MakeGuid("{4352778E-9E3A-408C-8FD4-BBEF17B34CF8}");

// Takes the arguments in declaration order and returns the HRESULT of Invoke. For
// SetGameSockIp(ip, port) the list {ip, port} becomes rgvarg[0] = port and rgvarg[1] = ip, with
// cArgs = 2. An empty list, as for ShowWindow, gives cArgs = 0.
HRESULT InvokeStartGame(IDispatch* target, DISPID id, std::initializer_list<VARIANT> argsInOrder) {
  if (!target) return E_POINTER;
  std::vector<VARIANT> args(argsInOrder.begin(), argsInOrder.end());
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params;
  params.rgvarg = reversed.data();
  params.cArgs = static_cast<UINT>(reversed.size());
  VARIANT result;
  // The interface argument is reserved: IID_NULL.
  const HRESULT hr =
      target->Invoke(id, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
  // No IStartGame method has an output value beyond its HRESULT, so whatever the callee put in the
  // result is released here and dropped.
  VariantClear(&result);
  // A by-reference variant points at storage that belongs to the caller, so it is not cleared; the
  // others are, whether or not the call succeeded.
  for (VARIANT& v : reversed)
    if (!(v.vt & VT_BYREF)) VariantClear(&v);
  return hr;
}

namespace {

VARIANT Str(GAMESTR* s) { return MakeVariantRecord(s, sizeof(GAMESTR)); }
// The record size is that of the whole structure, whatever length the caller passes in a separate
// size argument.
VARIANT BigStr(BIG_GAMESTR* s) { return MakeVariantRecord(s, sizeof(BIG_GAMESTR)); }
VARIANT I2(SHORT v) { return MakeVariantI2(v); }
VARIANT I4(LONG v) { return MakeVariantI4(v); }

class CStartGameDispatchProxy final : public IStartGame {
 public:
  explicit CStartGameDispatchProxy(IDispatch* target) : m_target(target) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    // The proxy answers for these three itself, so typed calls keep going through it. Any other
    // interface comes from the target, and m_refs does not count that reference.
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IStartGame) {
      *object = static_cast<IStartGame*>(this);
      AddRef();
      return S_OK;
    }
    return m_target->QueryInterface(iid, object);
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    // The count is kept in a local because m_refs no longer exists once the object has deleted
    // itself.
    const ULONG n = --m_refs;
    if (!n) delete this;
    return n;
  }
  HRESULT GetTypeInfoCount(UINT* n) override { return m_target->GetTypeInfoCount(n); }
  HRESULT GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override { return m_target->GetTypeInfo(i, l, t); }
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT n, LCID l, DISPID* ids) override {
    return m_target->GetIDsOfNames(iid, names, n, l, ids);
  }
  // The caller's DISPPARAMS are already in reverse order, so they are forwarded untouched; sending
  // them through Call would reverse them a second time.
  HRESULT Invoke(DISPID id, REFIID iid, LCID l, WORD f, DISPPARAMS* p, VARIANT* r, EXCEPINFO* e,
                 UINT* a) override {
    return m_target->Invoke(id, iid, l, f, p, r, e, a);
  }

  HRESULT ShowWindow() override { return Call(DISPID_ShowWindow, {}); }
  HRESULT AddPerson(PERSON* per) override {
    return Call(DISPID_AddPerson, {MakeVariantRecord(per, sizeof(PERSON))});
  }
  HRESULT SetMe(GAMESTR* str) override { return Call(DISPID_SetMe, {Str(str)}); }
  HRESULT SetSeatNum(SHORT num) override { return Call(DISPID_SetSeatNum, {I2(num)}); }
  HRESULT SetGameSockIp(GAMESTR* ip, SHORT port) override {
    return Call(DISPID_SetGameSockIp, {Str(ip), I2(port)});
  }
  HRESULT SetChatSockIp(GAMESTR* ip, SHORT port) override {
    return Call(DISPID_SetChatSockIp, {Str(ip), I2(port)});
  }
  HRESULT AddRoomInfo(SHORT deskno, SHORT levelnum, SHORT* levels) override {
    // The levels go by reference, as a bare pointer without a length, so levelnum has to travel
    // beside it. The array must stay valid until the call returns.
    return Call(DISPID_AddRoomInfo, {I2(deskno), I2(levelnum), MakeVariantI2Ref(levels)});
  }
  HRESULT SetWatchStyle(SHORT iswatch) override { return Call(DISPID_SetWatchStyle, {I2(iswatch)}); }
  HRESULT SetFontFactor(GAMESTR* font, LONG charset) override {
    return Call(DISPID_SetFontFactor, {Str(font), I4(charset)});
  }
  HRESULT SetSubType(SHORT service, SHORT game, SHORT sub, SHORT term) override {
    return Call(DISPID_SetSubType, {I2(service), I2(game), I2(sub), I2(term)});
  }
  HRESULT SetAdvUrl(GAMESTR* gameadv, GAMESTR* tableadv) override {
    return Call(DISPID_SetAdvUrl, {Str(gameadv), Str(tableadv)});
  }
  HRESULT SetProxyStyle(SHORT use, SHORT socks4, SHORT passwd) override {
    return Call(DISPID_SetProxyStyle, {I2(use), I2(socks4), I2(passwd)});
  }
  // Four arguments show the order well: the target finds passwd in rgvarg[0], user in [1], port in
  // [2] and ip in [3].
  HRESULT SetProxy(GAMESTR* ip, SHORT port, GAMESTR* user, GAMESTR* passwd) override {
    return Call(DISPID_SetProxy, {Str(ip), I2(port), Str(user), Str(passwd)});
  }
  HRESULT SetListHead(BIG_GAMESTR* head, SHORT size) override {
    return Call(DISPID_SetListHead, {BigStr(head), I2(size)});
  }
  HRESULT SetComInfo(GAMESTR* s) override { return Call(DISPID_SetComInfo, {Str(s)}); }
  HRESULT SetReviewFileName(GAMESTR* s) override { return Call(DISPID_SetReviewFileName, {Str(s)}); }
  HRESULT SetDoubleStyle(SHORT v) override { return Call(DISPID_SetDoubleStyle, {I2(v)}); }
  HRESULT SetDllFileName(GAMESTR* s) override { return Call(DISPID_SetDllFileName, {Str(s)}); }
  HRESULT SetCurrentDirectory(GAMESTR* s) override { return Call(DISPID_SetCurrentDirectory, {Str(s)}); }
  HRESULT Join_Team(GAMESTR* user, LONG joined) override {
    return Call(DISPID_Join_Team, {Str(user), I4(joined)});
  }
  HRESULT SetAdvMessage(BIG_GAMESTR* info, SHORT size, GAMESTR* link, BIG_GAMESTR* chat) override {
    return Call(DISPID_SetAdvMessage, {BigStr(info), I2(size), Str(link), BigStr(chat)});
  }
  HRESULT SetLevel(LONG v) override { return Call(DISPID_SetLevel, {I4(v)}); }
  HRESULT AddLevelInfo(GAMESTR* s) override { return Call(DISPID_AddLevelInfo, {Str(s)}); }
  HRESULT AddRoomInfo1(SHORT desk, SHORT sendtime, SHORT room) override {
    return Call(DISPID_AddRoomInfo1, {I2(desk), I2(sendtime), I2(room)});
  }
  HRESULT SetMyID(LONG id) override { return Call(DISPID_SetMyID, {I4(id)}); }
  HRESULT ShowInstantMessage(LONG from, LONG to, BIG_GAMESTR* msg, SHORT size) override {
    return Call(DISPID_ShowInstantMessage, {I4(from), I4(to), BigStr(msg), I2(size)});
  }
  HRESULT SetPageUrl(GAMESTR* page, GAMESTR* help) override {
    return Call(DISPID_SetPageUrl, {Str(page), Str(help)});
  }

 private:
  HRESULT Call(DISPID id, std::initializer_list<VARIANT> args) { return InvokeStartGame(m_target, id, args); }
  // Holds a reference on the target for as long as the proxy lives, so forwarded calls need no
  // null check; the factory function rejects a null target.
  CComPtr<IDispatch> m_target;
  ULONG m_refs = 0;
};

}  // namespace

// A new proxy starts with a count of zero, so the AddRef gives the caller the one reference it
// must release. On E_POINTER nothing is written to the output. The pointer stored is an
// IStartGame*, and the caller must read it back as that type.
HRESULT CreateStartGameDispatchProxy(IDispatch* target, void** object) {
  if (!target || !object) return E_POINTER;
  auto* proxy = new CStartGameDispatchProxy(target);
  proxy->AddRef();
  *object = static_cast<IStartGame*>(proxy);
  return S_OK;
}

void RegisterStartGameProxy() {
  ComLocalServer::Instance().RegisterDispatchProxy(IID_IStartGame, &CreateStartGameDispatchProxy);
}
