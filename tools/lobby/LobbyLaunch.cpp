/*
 * Turns the text of a launch file into the COM calls that open a game window. LaunchFile splits
 * the text into sections of trimmed strings, ReadLobbyTable converts these into CP936 texts and
 * range-checked numbers, and MakeLobbyCalls sends them in a fixed order. Events travel the other
 * way: AdviseAgreeOrNot connects a sink, whose Invoke unpacks the arguments for a callback, and
 * returns the cookie that UnadviseAgreeOrNot needs. Parsing failures come back as false with a
 * message, failed calls as an HRESULT.
 */
#include "tools/lobby/LobbyLaunch.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/base/Cp936.h"
#include "platform/com/ComPtr.h"
#include "platform/com/LocalServer.h"

namespace {

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return std::string();
  const size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Accepts only a whole decimal number: "12x" fails because end stops at the x, and a lone "-"
// because nothing is consumed. *out is written only on success.
bool ParseLong(const std::string& text, long* out) {
  if (text.empty()) return false;
  // strtol sets errno on overflow but does not clear it on success, so a stale value would reject
  // good input.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno || !end || *end) return false;
  *out = v;
  return true;
}

// Selects both the accepted range and the number of bytes stored, so a kind must match the width
// of its PERSON member.
enum class FieldKind { U32, I16, U16, I32, Text };
// Describes one PERSON member that a launch file can set. The macros below turn the member's name
// into the key, so renaming a member also renames its key in launch files.
struct PersonField {
  const char* name;
  size_t offset;
  FieldKind kind;
  // Capacity of a text member in bytes, terminator included; numbers are stored by kind instead.
  size_t size;
};
#define TEXT_FIELD(f) \
  { #f, offsetof(PERSON, f), FieldKind::Text, sizeof(PERSON::f) }
#define NUM_FIELD(f, k) \
  { #f, offsetof(PERSON, f), FieldKind::k, sizeof(PERSON::f) }
// Fields are applied in this order, not the file's, so the first error reported follows this
// table.
const PersonField kPersonFields[] = {
    NUM_FIELD(id, U32),
    TEXT_FIELD(username),
    TEXT_FIELD(nickname),
    NUM_FIELD(sex, I16),
    NUM_FIELD(priority, I16),
    NUM_FIELD(forbidtype, U16),
    NUM_FIELD(headpicid, I16),
    NUM_FIELD(ismember, I16),
    NUM_FIELD(level, I16),
    NUM_FIELD(wealth, I32),
    NUM_FIELD(money, I32),
    NUM_FIELD(groupid, I16),
    NUM_FIELD(ip, I32),
    NUM_FIELD(proxyip, I32),
    NUM_FIELD(networkspeed, I16),
    NUM_FIELD(link_num, I32),
    NUM_FIELD(break_num, I32),
    NUM_FIELD(startgame_num, I32),
    NUM_FIELD(forceexit_num, I32),
    NUM_FIELD(is_permit_watch, I16),
    NUM_FIELD(gamescore, I32),
    NUM_FIELD(winnum, I32),
    NUM_FIELD(losenum, I32),
    NUM_FIELD(equalnum, I32),
    NUM_FIELD(score_level, I16),
    NUM_FIELD(teamid, I32),
    NUM_FIELD(status, I16),
    NUM_FIELD(deskno, I16),
    NUM_FIELD(seatno, I16),
    NUM_FIELD(watchno, I16),
    TEXT_FIELD(m_sSRemark),
    TEXT_FIELD(m_sDRemark),
    TEXT_FIELD(m_sCRemark),
    TEXT_FIELD(school_name),
    TEXT_FIELD(level_name),
    NUM_FIELD(ismyfriend, I16),
    NUM_FIELD(ismydislike, I16),
};
#undef TEXT_FIELD
#undef NUM_FIELD

template <class T>
void Put(PERSON& p, size_t offset, T v) {
  // Copying bytes works at any alignment and avoids writing through a pointer of the wrong type.
  std::memcpy(reinterpret_cast<unsigned char*>(&p) + offset, &v, sizeof(v));
}

// Converts one value and stores it at the field's offset. A refused value leaves the record
// unchanged, since every check comes before the first write.
bool SetPersonField(PERSON& p, const PersonField& f, const std::string& utf8, std::string* error) {
  if (f.kind == FieldKind::Text) {
    const std::string text = Utf8ToCp936(utf8);
    // The limit counts CP936 bytes and keeps one for the terminator: a 20-byte member takes at
    // most 19, so nine two-byte characters and one ASCII letter.
    if (text.size() >= f.size) {
      *error = std::string(f.name) + " is longer than " + std::to_string(f.size - 1) + " bytes";
      return false;
    }
    std::memset(reinterpret_cast<unsigned char*>(&p) + f.offset, 0, f.size);
    std::memcpy(reinterpret_cast<unsigned char*>(&p) + f.offset, text.data(), text.size());
    return true;
  }
  long v = 0;
  if (!ParseLong(utf8, &v)) {
    *error = std::string(f.name) + " is not a number: " + utf8;
    return false;
  }
  // The range is checked on the long, before the narrowing casts below: 40000 passes as U16, but
  // as I16 it would turn into -25536.
  const bool fits = f.kind == FieldKind::I16   ? v >= SHRT_MIN && v <= SHRT_MAX
                    : f.kind == FieldKind::U16 ? v >= 0 && v <= 0xFFFF
                    : f.kind == FieldKind::U32 ? v >= 0 && v <= 0xFFFFFFFFL
                                               : v >= INT_MIN && v <= INT_MAX;
  if (!fits) {
    *error = std::string(f.name) + " is out of range: " + utf8;
    return false;
  }
  switch (f.kind) {
    case FieldKind::I16:
      Put(p, f.offset, static_cast<std::int16_t>(v));
      break;
    case FieldKind::U16:
      Put(p, f.offset, static_cast<std::uint16_t>(v));
      break;
    case FieldKind::U32:
      Put(p, f.offset, static_cast<std::uint32_t>(v));
      break;
    default:
      Put(p, f.offset, static_cast<std::int32_t>(v));
      break;
  }
  return true;
}

// Cuts a text that is too long instead of failing, unlike SetPersonField. The zeroed structure and
// the size minus one leave a terminator in place.
GAMESTR MakeStr(const std::string& cp936) {
  GAMESTR s{};
  std::memcpy(s.str, cp936.data(), std::min(cp936.size(), sizeof(s.str) - 1));
  return s;
}

}  // namespace

bool LaunchFile::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return Parse(s.str(), error);
}

// Replaces whatever was loaded before. It stops at the first malformed line and then keeps the
// sections read so far, so a caller should not use the object after false. error must not be null.
bool LaunchFile::Parse(const std::string& text, std::string* error) {
  m_sections.clear();
  std::istringstream in(text);
  std::string line, section;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so that messages give the line number an editor shows.
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      // A lone "[" fails here as well, so the substr below has at least two characters to strip.
      if (line.back() != ']') {
        *error = "line " + std::to_string(number) + ": unterminated section";
        return false;
      }
      section = Trim(line.substr(1, line.size() - 2));
      // Creates the section even if no key follows, which lets Has find an empty [person1]. A
      // repeated heading continues the earlier section.
      m_sections[section];
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos || section.empty()) {
      *error = "line " + std::to_string(number) + ": expected key=value inside a section";
      return false;
    }
    // Only the first '=' splits, so "pageurl=x?a=1" keeps "x?a=1" as its value. A repeated key
    // overwrites the earlier one.
    m_sections[section][Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
  }
  return true;
}

// The default stands in for a missing section or key only; a key with nothing after '=' returns an
// empty string.
std::string LaunchFile::Get(const std::string& section, const std::string& key,
                            const std::string& def) const {
  auto s = m_sections.find(section);
  if (s == m_sections.end()) return def;
  auto k = s->second.find(key);
  return k == s->second.end() ? def : k->second;
}

// Falls back to the default for malformed text without reporting it, where ReadLobbyTable's own
// number helper fails with a message.
long LaunchFile::GetInt(const std::string& section, const std::string& key, long def) const {
  long v = def;
  const std::string text = Get(section, key);
  return ParseLong(text, &v) ? v : def;
}

// Expects a fresh table: level names and people are appended, and a failure leaves what was filled
// in before it.
bool ReadLobbyTable(const LaunchFile& f, LobbyTable* t, std::string* error) {
  const std::string s = "table";
  if (!f.Has(s)) {
    *error = "no [table] section";
    return false;
  }
  auto text = [&](const char* key) { return Utf8ToCp936(f.Get(s, key)); };
  // An empty or missing value takes the default, which is not checked against the range.
  auto number = [&](const char* key, long def, long lo, long hi, long* out) {
    const std::string v = f.Get(s, key);
    long n = def;
    if (!v.empty() && (!ParseLong(v, &n) || n < lo || n > hi)) {
      *error = std::string(key) + " is not a number from " + std::to_string(lo) + " to " + std::to_string(hi);
      return false;
    }
    *out = n;
    return true;
  };
  auto shortNumber = [&](const char* key, long def, short* out) {
    long n;
    if (!number(key, def, SHRT_MIN, SHRT_MAX, &n)) return false;
    *out = static_cast<short>(n);
    return true;
  };
  t->user = text("user");
  t->server = text("server");
  t->chatServer = text("chatserver");
  t->proxyIp = text("proxyip");
  t->proxyUser = text("proxyuser");
  // The environment's text is taken as it is, without conversion; an unset variable leaves the
  // password unchanged.
  if (const char* pw = std::getenv("TAVELO_PROXY_PASSWORD")) t->proxyPassword = pw;
  t->advUrl = text("advurl");
  t->tableAdv = text("tableadv");
  t->pageUrl = text("pageurl");
  t->helpUrl = text("helpurl");
  t->dllFileName = text("dllfilename");
  t->currentDirectory = text("currentdirectory");
  std::string levels = text("levels");
  // Splitting after conversion works because the second byte of a CP936 character is never as low
  // as ','. Allowing start to equal the size gives a trailing comma its empty last name: "a,b,"
  // yields three names, while an empty value yields none.
  for (size_t start = 0; !levels.empty() && start <= levels.size();) {
    const size_t comma = levels.find(',', start);
    t->levelNames.push_back(
        Trim(levels.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // The chain stops at the first bad value, so error holds that value's message.
  if (!number("myid", 0, 0, 0xFFFFFFFFL, &t->myId) || !number("port", 0, 0, 65535, &t->port) ||
      !number("chatport", 0, 0, 65535, &t->chatPort) || !number("proxyport", 0, 0, 65535, &t->proxyPort) ||
      !number("scoreperlevel", 1, LONG_MIN, LONG_MAX, &t->scorePerLevel) ||
      !shortNumber("useproxy", 0, &t->useProxy) || !shortNumber("socks4", 0, &t->socks4) ||
      !shortNumber("proxyneedspassword", 0, &t->proxyNeedsPassword) || !shortNumber("desk", 0, &t->desk) ||
      !shortNumber("seats", 2, &t->seats) || !shortNumber("room", 0, &t->room) ||
      !shortNumber("sendtime", 0, &t->sendTime) || !shortNumber("service", 0, &t->service) ||
      !shortNumber("gametype", 103, &t->gameType) || !shortNumber("subtype", 0, &t->subType) ||
      !shortNumber("watch", 0, &t->watch))
    return false;
  // People are numbered without gaps from 1: with [person1] and [person3] present, only the first
  // is read.
  for (int i = 1; f.Has("person" + std::to_string(i)); ++i) {
    const std::string section = "person" + std::to_string(i);
    PERSON p{};
    // These defaults are set before the fields are applied, so the file can override them; -1
    // keeps an omitted desk or seat distinct from number 0.
    p.deskno = p.seatno = p.watchno = -1;
    p.status = 4;
    for (const PersonField& field : kPersonFields) {
      const std::string v = f.Get(section, field.name);
      if (v.empty()) continue;
      if (!SetPersonField(p, field, v, error)) {
        *error = section + ": " + *error;
        return false;
      }
    }
    t->people.push_back(p);
  }
  if (t->people.empty()) {
    *error = "the table has nobody: add [person1]";
    return false;
  }
  return true;
}

// Sends the settings, then the level names and people, then the local user, and shows the window
// last. The string structures are locals declared before the batch, so they outlive it on every
// return path.
HRESULT MakeLobbyCalls(IStartGame* g, const LobbyTable& t) {
  if (!g) return E_POINTER;
  GAMESTR server = MakeStr(t.server), chat = MakeStr(t.chatServer), proxy = MakeStr(t.proxyIp),
          proxyUser = MakeStr(t.proxyUser), proxyPassword = MakeStr(t.proxyPassword), adv = MakeStr(t.advUrl),
          table = MakeStr(t.tableAdv), page = MakeStr(t.pageUrl), help = MakeStr(t.helpUrl),
          dll = MakeStr(t.dllFileName), dir = MakeStr(t.currentDirectory), me = MakeStr(t.user);
  // The lobby's font, its GB2312 character set, and the texts this table has none of.
  GAMESTR font = MakeStr("宋体"), comInfo = MakeStr(""), review = MakeStr("");
  // The copies below leave out the terminators; the zeroed buffer supplies them, so the first
  // title ends before the second begins.
  BIG_GAMESTR head{};
  // Column titles of the person list at offsets 0 and 15, as a lobby lays them out.
  std::memcpy(head.str, "用户名", std::strlen("用户名"));
  std::memcpy(head.str + 15, "执子色", std::strlen("执子色"));
  SHORT levels[1] = {t.room};
  // The lambdas run in this order in the loop below and capture by reference, so they must not
  // outlive this function. Ports keep their 16 bits through the SHORT cast: 40000 travels as
  // -25536.
  const std::initializer_list<std::function<HRESULT()>> calls = {
      [&] { return g->SetSubType(t.service, t.gameType, t.subType, 0); },
      [&] { return g->SetSeatNum(t.seats); },
      [&] { return g->SetWatchStyle(t.watch); },
      [&] { return g->SetGameSockIp(&server, static_cast<SHORT>(t.port)); },
      [&] { return g->SetChatSockIp(&chat, static_cast<SHORT>(t.chatPort)); },
      [&] { return g->SetProxyStyle(t.useProxy, t.socks4, t.proxyNeedsPassword); },
      [&] { return g->SetProxy(&proxy, static_cast<SHORT>(t.proxyPort), &proxyUser, &proxyPassword); },
      [&] { return g->AddRoomInfo(t.desk, 1, levels); },
      [&] { return g->AddRoomInfo1(t.desk, t.sendTime, t.room); },
      [&] { return g->SetAdvUrl(&adv, &table); },
      [&] { return g->SetPageUrl(&page, &help); },
      [&] { return g->SetListHead(&head, 45); },
      [&] { return g->SetFontFactor(&font, 134); },
      [&] { return g->SetComInfo(&comInfo); },
      [&] { return g->SetReviewFileName(&review); },
      [&] { return g->SetDoubleStyle(0); },
      [&] { return g->SetDllFileName(&dll); },
      [&] { return g->SetCurrentDirectory(&dir); },
      [&] { return g->SetLevel(t.scorePerLevel); },
  };
  // Sent one after another without waiting for each answer (the game window serves them in
  // order); the first failure is known when all have been answered.
  ComCallBatch batch;
  for (const auto& call : calls)
    if (HRESULT hr = call(); FAILED(hr)) return hr;
  for (const std::string& name : t.levelNames) {
    GAMESTR level = MakeStr(name);
    if (HRESULT hr = g->AddLevelInfo(&level); FAILED(hr)) return hr;
  }
  for (const PERSON& person : t.people) {
    // A copy leaves the caller's table untouched whatever the call does with the record.
    PERSON p = person;
    if (HRESULT hr = g->AddPerson(&p); FAILED(hr)) return hr;
  }
  if (HRESULT hr = g->SetMyID(t.myId); FAILED(hr)) return hr;
  if (HRESULT hr = g->SetMe(&me); FAILED(hr)) return hr;
  if (HRESULT hr = g->ShowWindow(); FAILED(hr)) return hr;
  return batch.Finish();
}

// One pointer answers all three ids because a dispatch interface uses IDispatch's own method
// table. The reference added here belongs to the caller, and an unknown id clears the output as
// COM requires.
HRESULT CAgreeOrNotSink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID__IStartGameEvents) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT CAgreeOrNotSink::GetTypeInfoCount(UINT* count) {
  // Zero announces that there is no type information, in step with GetTypeInfo's E_NOTIMPL.
  if (count) *count = 0;
  return S_OK;
}

// Accepts only the one event with exactly the expected argument types and does no conversion, so a
// LONG sent where a SHORT belongs is a type mismatch.
HRESULT CAgreeOrNotSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) {
  if (id != DISPID_AgreeOrNot) return DISP_E_MEMBERNOTFOUND;
  if (!p || p->cArgs != 3) return DISP_E_BADPARAMCOUNT;
  if (p->rgvarg[0].vt != VT_I4 || p->rgvarg[1].vt != VT_I2 || p->rgvarg[2].vt != VT_I2)
    return DISP_E_TYPEMISMATCH;
  // Arguments arrive last first: AgreeOrNot(3, 1, 1001) has 1001 at index 0 and the room number 3
  // at index 2.
  if (m_cb) m_cb(p->rgvarg[2].iVal, p->rgvarg[1].iVal, p->rgvarg[0].lVal);
  return S_OK;
}

// The sink must stay alive until UnadviseAgreeOrNot, because the connection holds it and the
// sink's reference count does not control its lifetime. The smart pointers release both interfaces
// on every path.
DWORD AdviseAgreeOrNot(IStartGame* game, IDispatch* sink) {
  CComPtr<IConnectionPointContainer> cpc;
  if (!game || FAILED(game->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc))))
    return 0;
  CComPtr<IConnectionPoint> cp;
  if (FAILED(cpc->FindConnectionPoint(DIID__IStartGameEvents, &cp))) return 0;
  DWORD cookie = 0;
  return SUCCEEDED(cp->Advise(sink, &cookie)) ? cookie : 0;
}

void UnadviseAgreeOrNot(IStartGame* game, DWORD cookie) {
  CComPtr<IConnectionPointContainer> cpc;
  // A zero cookie is ignored, so the result of a failed AdviseAgreeOrNot can be passed on
  // unchecked.
  if (!game || !cookie ||
      FAILED(game->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc))))
    return;
  CComPtr<IConnectionPoint> cp;
  if (SUCCEEDED(cpc->FindConnectionPoint(DIID__IStartGameEvents, &cp))) cp->Unadvise(cookie);
}
