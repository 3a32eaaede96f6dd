/*
 * Drives the start-game object through IDispatch, as a lobby would, and checks what each call
 * leaves in the globals, in theApp and in the player table. Arguments are built as variants, with
 * strings passed as fixed-size records, and go through InvokeStartGame. The later tests follow the
 * way back: Join_Team asks a question, through a hook or a dialog, and an accepted one fires
 * AgreeOrNot at the connected sinks. Because the stored state is global, the fixture resets it
 * after each test, and the object has to be released before the module's lock count is checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <cstring>
#include <functional>

#include "app/ExeModule.h"
#include "app/MirevoApp.h"
#include "app/StartGame.h"
#include "looks/BitmapViewer.h"
#include "model/GlobalState.h"
#include "platform/com/ComPtr.h"
#include "table/PersonRecord.h"
#include "res/ProgramResources.h"
#include "table/PlayerManager.h"
#include "tests/support/UiDriver.h"

namespace {

// The struct starts zeroed and at most size minus one characters are copied, so the text is always
// terminated. With the 100-byte field a 120-character text is cut to 99.
GAMESTR Str(const char* text) {
  GAMESTR s{};
  std::strncpy(s.str, text, sizeof(s.str) - 1);
  return s;
}
BIG_GAMESTR BigStr(const char* text) {
  BIG_GAMESTR s{};
  std::strncpy(s.str, text, sizeof(s.str) - 1);
  return s;
}
// The size travels with the pointer and bounds how far the receiver reads, which the overlong-text
// test depends on.
VARIANT Rec(GAMESTR* s) { return MakeVariantRecord(s, sizeof(GAMESTR)); }
VARIANT Rec(BIG_GAMESTR* s) { return MakeVariantRecord(s, sizeof(BIG_GAMESTR)); }
// Stands for an absent pointer argument: still a record variant, but with a null pointer and size
// 0.
VARIANT Null() { return MakeVariantRecord(nullptr, 0); }

class StartGameTest : public ::testing::Test {
 protected:
  // The lock count is exactly 1 only if the previous test released everything it took, so a leak
  // in one test also shows up in the next.
  void SetUp() override {
    IClassFactory* factory = GetStartGameClassFactory();
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&m_disp)), S_OK);
    EXPECT_EQ(_Module.GetLockCount(), 1);  // the object holds the server
  }
  // The object must go before the count is compared, as it is what holds the lock. The hooks are
  // reset because a test may have installed a lambda that captures its locals by reference, and
  // those are gone by now.
  void TearDown() override {
    m_disp.Release();
    EXPECT_EQ(_Module.GetLockCount(), 0);
    GetStartGameHooks() = StartGameHooks();
    // What the lobby's calls stored (a proxy, the server, the table) must not reach the next test.
    ResetGlobalValues();
    DestroyPlayerManager();
  }
  HRESULT Call(DISPID id, std::initializer_list<VARIANT> args) { return InvokeStartGame(m_disp, id, args); }
  CComPtr<IDispatch> m_disp;
};

// Every storing method, by its dispatch id, with what it must leave behind.
TEST_F(StartGameTest, EveryDispatchIdStoresWhatItIsGiven) {
  // The lambdas below capture these by reference, so they have to outlive the loop that runs the
  // cases.
  GAMESTR ip = Str("10.1.2.3"), user = Str("proxyuser"), pass = Str("secret"), adv = Str("http://adv/"),
          table = Str("http://table/"), page = Str("http://page/"), help = Str("http://help/"),
          info = Str("初段"), com = Str("cominfo"), review = Str("review.gor"),
          dll = Str("/room/facepool.dll"), dir = Str("/lobby/"), font = Str("宋体");
  BIG_GAMESTR head = BigStr("用户名");
  // The array goes with its count of 2; the check expects the first entry, 77, as the room id.
  SHORT levels[] = {77, 78};
  // The cases run in order on one shared state, and some build on an earlier one: the proxy call
  // without a password expects the login stored by the case before it. Keep such pairs together
  // when adding or moving cases.
  struct Case {
    const char* name;
    DISPID id;
    std::function<HRESULT()> call;
    std::function<bool()> check;
  } cases[] = {
      {"SetSeatNum", DISPID_SetSeatNum, [&] { return Call(DISPID_SetSeatNum, {MakeVariantI2(2)}); },
       [] { return g_nSeatCount == 2; }},
      {"SetGameSockIp with a port above 32767", DISPID_SetGameSockIp,
       [&] {
         // A port above 32767 does not fit a SHORT: 40000 travels as -25536 and must be read back
         // as an unsigned 16-bit value to give 40000 again.
         return Call(DISPID_SetGameSockIp, {Rec(&ip), MakeVariantI2(static_cast<SHORT>(40000))});
       },
       [] { return g_strGameServerIp == "10.1.2.3" && g_nGameServerPort == 40000; }},
      {"SetChatSockIp stores nothing", DISPID_SetChatSockIp,
       [&] {
         // Only the S_OK result is tested here, since the check accepts any state.
         return Call(DISPID_SetChatSockIp, {Rec(&ip), MakeVariantI2(1)});
       },
       [] { return true; }},
      {"AddRoomInfo", DISPID_AddRoomInfo,
       [&] {
         return Call(DISPID_AddRoomInfo, {MakeVariantI2(12), MakeVariantI2(2), MakeVariantI2Ref(levels)});
       },
       [] { return g_nDeskNo == 12 && theApp.m_nRoomId == 77; }},
      {"SetWatchStyle 1: watcher online", DISPID_SetWatchStyle,
       [&] { return Call(DISPID_SetWatchStyle, {MakeVariantI2(1)}); },
       [] { return g_nLocalMode == 0 && g_nMyStatus == 5; }},
      {"SetWatchStyle 2: local player", DISPID_SetWatchStyle,
       [&] { return Call(DISPID_SetWatchStyle, {MakeVariantI2(2)}); },
       [] { return g_nLocalMode == 1 && g_nMyStatus == 4; }},
      {"SetWatchStyle 0: player online", DISPID_SetWatchStyle,
       [&] { return Call(DISPID_SetWatchStyle, {MakeVariantI2(0)}); },
       [] { return g_nLocalMode == 0 && g_nMyStatus == 4; }},
      {"SetFontFactor stores nothing", DISPID_SetFontFactor,
       [&] {
         return Call(DISPID_SetFontFactor, {Rec(&font), MakeVariantI4(134)});
       },
       [] { return true; }},
      {"SetSubType", DISPID_SetSubType,
       [&] {
         // The first three values are checked in the globals; the fourth, 9, is passed but not
         // checked.
         return Call(DISPID_SetSubType,
                     {MakeVariantI2(3), MakeVariantI2(103), MakeVariantI2(5), MakeVariantI2(9)});
       },
       [] { return g_nServiceType == 3 && g_nGameType == 103 && g_nGameSubType == 5; }},
      {"SetAdvUrl", DISPID_SetAdvUrl,
       [&] {
         return Call(DISPID_SetAdvUrl, {Rec(&adv), Rec(&table)});
       },
       [] {
         return std::string(g_szGameAdvUrl) == "http://adv/" &&
                std::string(g_szTableAdvUrl) == "http://table/";
       }},
      {"SetProxyStyle sign-extends", DISPID_SetProxyStyle,
       [&] {
         // Unlike the ports, these flags keep their sign: -1 must arrive as -1 and not as 65535.
         return Call(DISPID_SetProxyStyle, {MakeVariantI2(1), MakeVariantI2(-1), MakeVariantI2(1)});
       },
       [] { return g_nUseProxy == 1 && g_nProxySocks4 == -1 && g_nProxyNeedsPassword == 1; }},
      {"SetProxy", DISPID_SetProxy,
       [&] {
         // 65535 has the same bits as -1 in a SHORT, so this is the upper end of the unsigned port
         // range.
         return Call(DISPID_SetProxy,
                     {Rec(&ip), MakeVariantI2(static_cast<SHORT>(65535)), Rec(&user), Rec(&pass)});
       },
       [] {
         return g_strProxyIp == "10.1.2.3" && g_nProxyPort == 65535 && g_strProxyUser == "proxyuser" &&
                g_strProxyPassword == "secret";
       }},
      {"SetProxy without a password keeps the login", DISPID_SetProxy,
       [&] {
         // The port changes to 1080 while the password argument is null, so "secret" can only come
         // from the preceding case. A null pointer means leave the stored text alone, not clear
         // it.
         return Call(DISPID_SetProxy, {Rec(&ip), MakeVariantI2(1080), Rec(&user), Null()});
       },
       [] {
         return g_nProxyPort == 1080 && g_strProxyUser == "proxyuser" && g_strProxyPassword == "secret";
       }},
      {"SetListHead", DISPID_SetListHead,
       [&] {
         // The head text is checked, the second argument, 400, is not.
         return Call(DISPID_SetListHead, {Rec(&head), MakeVariantI2(400)});
       },
       [] { return std::string(theApp.m_ListHead.bytes) == "用户名"; }},
      {"SetComInfo", DISPID_SetComInfo, [&] { return Call(DISPID_SetComInfo, {Rec(&com)}); },
       [] { return theApp.m_strComInfo == "cominfo"; }},
      {"SetReviewFileName", DISPID_SetReviewFileName,
       [&] { return Call(DISPID_SetReviewFileName, {Rec(&review)}); },
       [] { return theApp.m_strReviewFileName == "review.gor"; }},
      {"SetDoubleStyle", DISPID_SetDoubleStyle,
       [&] { return Call(DISPID_SetDoubleStyle, {MakeVariantI2(1)}); },
       [] { return theApp.m_bDoubleStyle == 1; }},
      {"SetDllFileName", DISPID_SetDllFileName, [&] { return Call(DISPID_SetDllFileName, {Rec(&dll)}); },
       [] { return theApp.m_strDllFileName == "/room/facepool.dll"; }},
      {"SetCurrentDirectory", DISPID_SetCurrentDirectory,
       [&] { return Call(DISPID_SetCurrentDirectory, {Rec(&dir)}); },
       [] { return theApp.m_strCurrentDirectory == "/lobby/"; }},
      {"SetLevel", DISPID_SetLevel, [&] { return Call(DISPID_SetLevel, {MakeVariantI4(100)}); },
       [] { return theApp.m_nScorePerLevel == 100; }},
      {"AddLevelInfo", DISPID_AddLevelInfo, [&] { return Call(DISPID_AddLevelInfo, {Rec(&info)}); },
       [] { return theApp.m_LevelNames.size() == 1 && theApp.m_LevelNames[0] == "初段"; }},
      {"AddRoomInfo1", DISPID_AddRoomInfo1,
       [&] {
         // The three values are desk, send time and room. Desk 4 and room 9 differ from the 12 and
         // 77 that AddRoomInfo stored, so leftovers cannot satisfy the check.
         return Call(DISPID_AddRoomInfo1, {MakeVariantI2(4), MakeVariantI2(30), MakeVariantI2(9)});
       },
       [] { return g_nDeskNo == 4 && theApp.m_nSendTime == 30 && theApp.m_nRoomId == 9; }},
      {"SetMyID", DISPID_SetMyID, [&] { return Call(DISPID_SetMyID, {MakeVariantI4(50001336)}); },
       [] { return GetPlayerManager()->GetMyId() == 50001336u; }},
      {"SetPageUrl", DISPID_SetPageUrl,
       [&] {
         return Call(DISPID_SetPageUrl, {Rec(&page), Rec(&help)});
       },
       [] {
         return std::string(g_szPageUrl) == "http://page/" && std::string(g_szHelpUrl) == "http://help/";
       }},
  };
  // The call has to come before its check. Both use EXPECT, so a failing case does not hide the
  // ones after it, and the trace puts the case name into the message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), S_OK);
    EXPECT_TRUE(c.check());
  }
}

// Persons enter the table through AddPerson, and SetMe then picks one of them as the local user by
// name.
TEST_F(StartGameTest, AddPersonAndSetMeFillThePlayerTable) {
  PERSON p{};
  p.id = 1001;
  std::strcpy(p.username, "name2");
  p.seatno = 1;
  p.status = 7;  // any status but 5 becomes a player
  PERSON w{};
  // The id is 65538, which needs more than 16 bits; a lookup that cut it to a SHORT would see 2.
  w.id = 0x10002;
  std::strcpy(w.username, "watcher");
  w.status = 5;
  GAMESTR me = Str("name2");
  EXPECT_EQ(Call(DISPID_AddPerson, {MakeVariantRecord(&p, sizeof(p))}), S_OK);
  EXPECT_EQ(Call(DISPID_AddPerson, {MakeVariantRecord(&w, sizeof(w))}), S_OK);
  // SetMe receives only the user name, yet the id expected below is 1001, that of the person added
  // under this name. The person therefore has to be added first.
  EXPECT_EQ(Call(DISPID_SetMe, {Rec(&me)}), S_OK);
  CPlayerManager* pm = GetPlayerManager();
  ASSERT_NE(pm->FindBySeat(1), nullptr);
  // Status 7 went in and 4 is stored, while the watcher's 5 stays as it is.
  EXPECT_EQ(pm->FindBySeat(1)->status, 4);
  EXPECT_EQ(pm->FindBySeat(1)->order, -1);
  ASSERT_NE(pm->FindById(0x10002), nullptr);
  EXPECT_EQ(pm->FindById(0x10002)->status, 5);
  EXPECT_EQ(pm->GetMyId(), 1001u);
}

TEST_F(StartGameTest, NullPointersAndOverlongTextAreSafe) {
  // Every pointer argument may be absent: the call is still S_OK and stores nothing from it.
  g_strGameServerIp = "keep";
  EXPECT_EQ(Call(DISPID_AddPerson, {Null()}), S_OK);
  EXPECT_EQ(Call(DISPID_SetMe, {Null()}), S_OK);
  EXPECT_EQ(Call(DISPID_SetGameSockIp, {Null(), MakeVariantI2(8000)}), S_OK);
  EXPECT_EQ(g_strGameServerIp, "keep");
  // The count says one level but the pointer is null, so the count alone must not lead to a read.
  EXPECT_EQ(Call(DISPID_AddRoomInfo, {MakeVariantI2(1), MakeVariantI2(1), MakeVariantI2Ref(nullptr)}), S_OK);
  EXPECT_EQ(Call(DISPID_SetAdvUrl, {Null(), Null()}), S_OK);
  EXPECT_EQ(Call(DISPID_SetProxy, {Null(), MakeVariantI2(1), Null(), Null()}), S_OK);
  EXPECT_EQ(Call(DISPID_SetListHead, {Null(), MakeVariantI2(10)}), S_OK);
  EXPECT_EQ(Call(DISPID_Join_Team, {Null(), MakeVariantI4(1)}), S_OK);
  EXPECT_EQ(Call(DISPID_SetAdvMessage, {Null(), MakeVariantI2(0), Null(), Null()}), S_OK);
  EXPECT_EQ(Call(DISPID_ShowInstantMessage, {MakeVariantI4(1), MakeVariantI4(2), Null(), MakeVariantI2(0)}),
            S_OK);
  EXPECT_EQ(Call(DISPID_SetPageUrl, {Null(), Null()}), S_OK);

  // A string that fills its 100 bytes without a terminator is read within them: the application's
  // members keep the whole text, the address buffers 99 characters.
  GAMESTR full;
  // Every byte is filled, so a plain string read would run past the end of the struct.
  std::memset(full.str, 'a', sizeof(full.str));
  EXPECT_EQ(Call(DISPID_SetComInfo, {Rec(&full)}), S_OK);
  EXPECT_EQ(theApp.m_strComInfo, CString(std::string(100, 'a')));
  EXPECT_EQ(Call(DISPID_SetAdvUrl, {Rec(&full), Rec(&full)}), S_OK);
  EXPECT_EQ(std::string(g_szGameAdvUrl), std::string(99, 'a'));
  // A record shorter than its type is read as far as it goes.
  char shortText[4] = {'a', 'b', 'c', 'd'};
  // The record's size is 4, and the text must end after "d" although the type it stands for is far
  // larger.
  EXPECT_EQ(Call(DISPID_SetComInfo, {MakeVariantRecord(shortText, sizeof(shortText))}), S_OK);
  EXPECT_EQ(theApp.m_strComInfo, "abcd");
  // Without a main frame the chat lines go nowhere.
  BIG_GAMESTR big;
  std::memset(big.str, 'm', sizeof(big.str));
  EXPECT_EQ(
      Call(DISPID_ShowInstantMessage, {MakeVariantI4(1), MakeVariantI4(2), Rec(&big), MakeVariantI2(500)}),
      S_OK);
}

TEST_F(StartGameTest, DispatchRejectsWhatIsNoCall) {
  // Neither 0 nor 28 is the id of a method, so the lookup fails before any argument matters.
  EXPECT_EQ(Call(0, {}), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Call(28, {}), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Call(DISPID_SetSeatNum, {}), DISP_E_BADPARAMCOUNT);
  // The text "2" could be converted to a number, but the dispatch expects the exact variant type
  // and refuses it.
  EXPECT_EQ(Call(DISPID_SetSeatNum, {MakeVariantBstr("2")}), DISP_E_TYPEMISMATCH);
  CComPtr<ISupportErrorInfo> sei;
  ASSERT_EQ(m_disp->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&sei)), S_OK);
  EXPECT_EQ(sei->InterfaceSupportsErrorInfo(IID_IStartGame), S_OK);
  // S_FALSE is a success code too, so the exact value is compared; a SUCCEEDED test could not tell
  // it from S_OK.
  EXPECT_EQ(sei->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

// Records AgreeOrNot.
class EventSink : public IDispatch {
 public:
  // Accepts the events interface beside the two general ones, since a connection point asks a sink
  // for the interface it serves. The reference count is left alone because it is fixed.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID__IStartGameEvents) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The sinks live on the stack, so the count is constant and reaching zero never deletes them. In
  // return, each sink must be unadvised before it goes out of scope.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* p, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    if (riid != GUID_NULL) return E_INVALIDARG;  // standard dispatch implementations refuse any other
    // Counted before the arguments are looked at, so a malformed event still shows up as a call.
    ++calls;
    lastId = id;
    lastLcid = lcid;
    lastFlags = flags;
    EXPECT_EQ(p->cArgs, 3u);
    // A fatal assertion cannot be used in a function that returns a value, so the count is tested
    // again to keep the reads below within the array.
    if (p->cArgs != 3) return E_INVALIDARG;
    EXPECT_EQ(p->rgvarg[0].vt, VT_I4);
    EXPECT_EQ(p->rgvarg[1].vt, VT_I2);
    EXPECT_EQ(p->rgvarg[2].vt, VT_I2);
    // Dispatch arguments are stored last to first: index 0 holds the last parameter, joined, and
    // index 2 the first, roomno.
    joined = p->rgvarg[0].lVal;
    isagree = p->rgvarg[1].iVal;
    roomno = p->rgvarg[2].iVal;
    return S_OK;
  }
  int calls = 0;
  DISPID lastId = 0;
  LCID lastLcid = 0;
  WORD lastFlags = 0;
  LONG joined = 0;
  SHORT isagree = 0, roomno = 0;
};

// Runs the same invitation twice, refused and then accepted, with two sinks connected to show that
// an event reaches all of them.
TEST_F(StartGameTest, JoinTeamFiresAgreeOrNotOnlyWhenAccepted) {
  PERSON me{};
  // The high half is not zero on purpose: 0x00030005 is 196613, and the event carries only its low
  // 16 bits, 5.
  me.id = 0x00030005;
  std::strcpy(me.username, "me");
  me.seatno = 0;
  me.status = 4;
  ASSERT_EQ(Call(DISPID_AddPerson, {MakeVariantRecord(&me, sizeof(me))}), S_OK);
  ASSERT_EQ(Call(DISPID_SetMyID, {MakeVariantI4(0x00030005)}), S_OK);

  CComPtr<IConnectionPointContainer> cpc;
  ASSERT_EQ(m_disp->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)), S_OK);
  CComPtr<IConnectionPoint> cp;
  ASSERT_EQ(cpc->FindConnectionPoint(DIID__IStartGameEvents, &cp), S_OK);
  EventSink first, second;
  DWORD c1 = 0, c2 = 0;
  ASSERT_EQ(cp->Advise(&first, &c1), S_OK);
  ASSERT_EQ(cp->Advise(&second, &c2), S_OK);

  std::string asked;
  bool accept = false;
  // The lambda captures accept by reference, so changing the variable later changes the answer
  // without installing a new hook.
  GetStartGameHooks().confirmJoinTeam = [&](const char* q) {
    asked = q;
    return accept;
  };
  GAMESTR inviter = Str("leader");
  EXPECT_EQ(Call(DISPID_Join_Team, {Rec(&inviter), MakeVariantI4(777)}), S_OK);
  EXPECT_EQ(asked, "leader 邀请你加入他的团队，你同意吗？");
  EXPECT_EQ(first.calls, 0);  // refused: no event

  accept = true;
  EXPECT_EQ(Call(DISPID_Join_Team, {Rec(&inviter), MakeVariantI4(777)}), S_OK);
  for (EventSink* s : {&first, &second}) {
    // Join_Team has run twice by now; a count of 1 shows that the refused call added nothing.
    EXPECT_EQ(s->calls, 1);
    EXPECT_EQ(s->lastId, DISPID_AgreeOrNot);
    EXPECT_EQ(s->lastLcid, LOCALE_USER_DEFAULT);
    EXPECT_EQ(s->lastFlags, DISPATCH_METHOD);
    EXPECT_EQ(s->roomno, 5);  // the low 16 bits of my id
    EXPECT_EQ(s->isagree, 1);
    EXPECT_EQ(s->joined, 777);
  }
  // The connection point outlives the sinks, as cp is declared before them, so the connections
  // have to be cut here.
  EXPECT_EQ(cp->Unadvise(c1), S_OK);
  EXPECT_EQ(cp->Unadvise(c2), S_OK);
}

// Without a hook the question is the confirmation dialog, answered on screen.
TEST_F(StartGameTest, JoinTeamAsksThroughTheConfirmationDialog) {
  UiDriver ui;
  RegisterProgramResources();
  ::unsetenv("TAVELO_ANSWER");
  PERSON me{};
  me.id = 0x00030005;
  me.status = 4;
  ASSERT_EQ(Call(DISPID_AddPerson, {MakeVariantRecord(&me, sizeof(me))}), S_OK);
  ASSERT_EQ(Call(DISPID_SetMyID, {MakeVariantI4(0x00030005)}), S_OK);
  CComPtr<IConnectionPointContainer> cpc;
  ASSERT_EQ(m_disp->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)), S_OK);
  CComPtr<IConnectionPoint> cp;
  ASSERT_EQ(cpc->FindConnectionPoint(DIID__IStartGameEvents, &cp), S_OK);
  EventSink sink;
  DWORD cookie = 0;
  ASSERT_EQ(cp->Advise(&sink, &cookie), S_OK);
  std::string caption;
  // The handler is installed before the call, because Join_Team returns only after the dialog has
  // been answered. The caption is saved inside it, as the dialog is gone by the time of the
  // checks.
  ui.OnModal("leader 邀请你加入他的团队，你同意吗？", [&](HWND dlg) {
    caption = GetWindowTextString(dlg);
    // The first of the two bitmap buttons is "确定".
    for (HWND c = ::GetWindow(dlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      // The cast gives null for a child without a permanent window object as well as for other
      // kinds of control, so both are skipped.
      auto* b = dynamic_cast<CBitmapViewer*>(CWnd::FromHandlePermanent(c));
      if (b && b->GetControlId() == 8001) {
        ui.ClickCenter(c);
        // The click may close the dialog and destroy its children, so the walk must not go on from
        // this handle.
        return;
      }
    }
    ADD_FAILURE() << "no OK button";
  });
  GAMESTR inviter = Str("leader");
  EXPECT_EQ(Call(DISPID_Join_Team, {Rec(&inviter), MakeVariantI4(42)}), S_OK);
  EXPECT_EQ(caption, "确认窗口");
  EXPECT_EQ(sink.calls, 1);
  EXPECT_EQ(sink.isagree, 1);
  EXPECT_EQ(sink.joined, 42);
  EXPECT_EQ(cp->Unadvise(cookie), S_OK);
  // The driver is a local and is destroyed before TearDown runs; this clears the player table
  // while the driver still exists. TearDown makes the same call again.
  DestroyPlayerManager();
}

}  // namespace
