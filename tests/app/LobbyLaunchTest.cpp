#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/Cp936.h"
#include "platform/com/ComPtr.h"
#include "tools/lobby/LobbyLaunch.h"

namespace {

// Both stages report through the same error string, and the table is filled only if the text
// parsed. The table is meaningful only when this returns true.
bool Read(const std::string& text, LobbyTable* table, std::string* error) {
  LaunchFile file;
  return file.Parse(text, error) && ReadLobbyTable(file, table, error);
}

TEST(LobbyLaunch, ReadsTableAndPeople) {
  LobbyTable t;
  std::string error;
  const std::string text =
      "; comment\n[table]\nuser = matchuser001\nmyid=50001336\nport=40000\nwatch=2\nlevels=" +
      Cp936ToUtf8("初段, 二段") +
      "\n"
      "[person1]\nid=50001336\nusername=matchuser001\nnickname=" +
      Cp936ToUtf8("黑方") +
      "\nseatno=0\n"
      "[person2]\nid=1001\nusername=name2\nseatno=1\nstatus=5\n";
  ASSERT_TRUE(Read(text, &t, &error)) << error;
  EXPECT_EQ(t.user, "matchuser001");
  EXPECT_EQ(t.myId, 50001336);
  EXPECT_EQ(t.port, 40000);
  EXPECT_EQ(t.watch, 2);
  // The text names no game type, so this is the default, as are the first person's status of 4 and
  // watchno of -1 below.
  EXPECT_EQ(t.gameType, 103);
  ASSERT_EQ(t.levelNames.size(), 2u);
  // The blank after the comma in the list is not part of the name.
  EXPECT_EQ(t.levelNames[1], "二段");
  ASSERT_EQ(t.people.size(), 2u);
  EXPECT_EQ(t.people[0].id, 50001336u);
  EXPECT_STREQ(t.people[0].nickname, "黑方");  // CP936 in the record
  EXPECT_EQ(t.people[0].status, 4);
  EXPECT_EQ(t.people[0].watchno, -1);
  EXPECT_EQ(t.people[1].status, 5);
}

TEST(LobbyLaunch, RejectsBadFiles) {
  // Each error is only a fragment that the message must contain. The port row goes past 65535, and
  // the long username has 34 characters.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"[table]\nuser=a\n", "nobody"},
      {"user=a\n", "inside a section"},
      {"[table\n", "unterminated"},
      {"[table]\nport=70000\n[person1]\nid=1\n", "port"},
      {"[table]\n[person1]\nseatno=x\n", "seatno"},
      {"[table]\n[person1]\nusername=0123456789012345678901234567890123\n", "username is longer"},
      {"[person1]\nid=1\n", "no [table]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LobbyTable t;
    std::string error;
    EXPECT_FALSE(Read(c.text, &t, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// What reaches the game window: the dispatch id of each call and its arguments in order.
class CallRecorder final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = iid == IID_IUnknown || iid == IID_IDispatch ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  // The counts are constants because the recorder lives on the test's stack and must not be freed
  // by a Release.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    if (riid != GUID_NULL) return E_INVALIDARG;  // standard dispatch implementations refuse any other
    ids.push_back(id);
    std::vector<VARIANT> args;
    for (UINT i = p ? p->cArgs : 0; i-- > 0;) args.push_back(p->rgvarg[i]);  // back to the method's order
    if (id == DISPID_SetGameSockIp) gamePort = args.at(1);
    // Copies the text at once, because the record belongs to the caller and may be gone after the
    // call.
    if (id == DISPID_SetMe) me = static_cast<const GAMESTR*>(args.at(0).pvRecord)->str;
    return S_OK;
  }
  std::vector<DISPID> ids;
  VARIANT gamePort{};
  std::string me;
};

// The stand-in lobby makes every storing call, the people before the local user is named, and
// ShowWindow once, last.
TEST(LobbyLaunch, MakesALobbysCallsEndingWithShowWindow) {
  LobbyTable t;
  std::string error;
  ASSERT_TRUE(
      Read("[table]\nuser=me\nport=40000\nlevels=a,b\n[person1]\nusername=me\n[person2]\nusername=you\n", &t,
           &error))
      << error;
  // Declared before the proxy pointer, so the proxy is released while the recorder still exists.
  CallRecorder recorder;
  CComPtr<IStartGame> game;
  ASSERT_EQ(CreateStartGameDispatchProxy(&recorder, reinterpret_cast<void**>(&game)), S_OK);
  ASSERT_EQ(MakeLobbyCalls(game, t), S_OK);
  const std::vector<DISPID>& ids = recorder.ids;
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.back(), DISPID_ShowWindow);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), DISPID_ShowWindow), 1);
  for (DISPID id = DISPID_AddPerson; id <= DISPID_SetPageUrl; ++id) {
    // Join_Team, SetAdvMessage and ShowInstantMessage come from the lobby later, not at the start.
    const bool later =
        id == DISPID_Join_Team || id == DISPID_SetAdvMessage || id == DISPID_ShowInstantMessage;
    // Storing calls must occur at least once and the later ones not at all.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), id) > 0, !later) << "dispatch id " << id;
  }
  EXPECT_EQ(std::count(ids.begin(), ids.end(), DISPID_AddPerson), 2);
  const auto setMe = std::find(ids.begin(), ids.end(), DISPID_SetMe);
  // Searches from SetMe onward, so a person added after it would be found. If SetMe were missing,
  // the search would start at the end and pass; the check of recorder.me covers that case.
  EXPECT_EQ(std::find(setMe, ids.end(), DISPID_AddPerson), ids.end());
  EXPECT_EQ(recorder.me, "me");
  EXPECT_EQ(recorder.gamePort.vt, VT_I2);  // a port above 32767 travels as a negative short
  EXPECT_EQ(static_cast<USHORT>(recorder.gamePort.iVal), 40000);
}

}  // namespace
