/*
 * Sets up and takes down a two-seat table for the dialog tests and offers helpers to find, press
 * and read dialogs. Outgoing traffic ends in a fake socket, from which Sent cuts the message
 * bodies; incoming bytes go through ServerSends into the real link. Globals, player table and link
 * are shared state, so SetUp resets before it fills them and TearDown removes the windows before
 * the objects they may use.
 */
#include "tests/dialogs/DialogFixture.h"

#include <cstring>

#include "model/BaseDiagram.h"
#include "model/GlobalState.h"
#include "model/Registries.h"
#include "net/CommunicationLayer.h"
#include "net/MessageRev.h"
#include "platform/controls/Controls.h"
#include "res/ProgramResources.h"
#include "table/PlayerManager.h"
#include "wire/MessageTypes.h"
#include "wire/TableBodies.h"

namespace dialogtest {

// The receiver owns the envelope, so it is released here even though nobody reads it; returning
// true reports it as delivered.
bool QuietLinkWindow::PostGameMessage(HWND, CMessageRev* envelope) {
  envelope->Release();
  return true;
}

void DialogFixture::SetUp() {
  RegisterProgramResources();
  ResetGlobalValues();
  g_nGameType = GAMETYPE_GO;
  g_nSeatCount = 2;
  for (auto [id, seat] : {std::pair{kMyId, SHORT(0)}, std::pair{kOpponentId, SHORT(1)}}) {
    UserInfoBody u;
    u.id = id;
    u.status = 4;
    u.seatno = seat;
    std::strcpy(u.nickname, id == kMyId ? "我" : "对手");
    GetPlayerManager()->AddPerson(&u);
  }
  GetPlayerManager()->SetMyId(kMyId);
  GetDiagram()->SetRound(10);
  // The link must exist before it is made the host, and TearDown clears the host before destroying
  // it, so the host pointer never outlives the link.
  link = std::make_unique<CServerLink>(linkWindow, &sock);
  SetLinkHost(link.get());
  g_nLocalMode = 0;
  g_bSequenced = 1;  // logged in: the server's sequence has come
  GetCommunicationLayer()->SetConnected(1);
}

void DialogFixture::TearDown() {
  // Dialogs left open go with their windows (and free themselves).
  for (HWND h = OpenDialog(); h; h = OpenDialog()) ::DestroyWindow(h);
  // Pending window messages are handled while the link and the managers still exist.
  ui.PumpUntilIdle();
  SetLinkHost(nullptr);
  link.reset();
  DestroyCommunicationLayer();
  DestroyPlayerManager();
  ResetGlobalValues();
}

std::vector<Frame> DialogFixture::Sent() const {
  std::vector<Frame> out;
  for (const std::vector<BYTE>& f : sock.frames) {
    // A frame has 32 bytes before the body and 17 after it. A 53-byte frame thus yields a 4-byte
    // body, and anything under 49 bytes is skipped.
    if (f.size() < 32 + 17) continue;
    Frame frame;
    // The type is big-endian: bytes 01 2C give 300.
    frame.type = static_cast<WORD>(f[0] << 8 | f[1]);
    if (frame.type == TYPE_HEARTBEAT) continue;
    frame.body.assign(f.begin() + 32, f.end() - 17);
    out.push_back(std::move(frame));
  }
  return out;
}

HWND DialogFixture::OpenDialog() const {
  HWND found = nullptr;
  for (HWND h : ui::AllWindows()) {
    char cls[32] = {};
    ::GetClassName(h, cls, sizeof cls);
    // The search does not stop at a match, so the last visible dialog in the list wins.
    if (std::strcmp(cls, controls::kDialogClass) == 0 && ::IsWindowVisible(h)) found = h;
  }
  return found;
}

CBitmapViewer* DialogFixture::Button(HWND dialog, int id) const {
  for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    auto* b = dynamic_cast<CBitmapViewer*>(CWnd::FromHandlePermanent(c));
    if (b && b->GetControlId() == id) return b;
  }
  return nullptr;
}

void DialogFixture::ClickButton(HWND dialog, int id) {
  CBitmapViewer* b = Button(dialog, id);
  // The assertion leaves only this helper; the calling test carries on after the failure.
  ASSERT_NE(b, nullptr) << "no button " << id;
  ui.ClickCenter(b->m_hWnd);
  ui.Advance(600);  // no double click with the next press
}

std::string DialogFixture::PromptOf(HWND dialog) const {
  return ::GetWindowTextString(::GetDlgItem(dialog, 1001));
}

void DialogFixture::ServerSends(const std::vector<BYTE>& bytes) {
  m_stream.insert(m_stream.end(), bytes.begin(), bytes.end());
  while (sock.wanted > 0 && m_stream.size() >= static_cast<std::size_t>(sock.wanted)) {
    const long n = sock.wanted;
    // The request is cleared before the link gets the bytes, because the link may set a new one
    // during that call. If 32 bytes are wanted and 20 arrive, they wait; 20 more deliver 32 and
    // leave 8 for the next request.
    sock.wanted = 0;
    const std::vector<BYTE> chunk(m_stream.begin(), m_stream.begin() + n);
    m_stream.erase(m_stream.begin(), m_stream.begin() + n);
    link->OnSocketReceive(chunk.data(), n);
  }
  ui.PumpUntilIdle();
}

std::vector<BYTE> Words(std::initializer_list<int> words) {
  std::vector<BYTE> out;
  for (int w : words) {
    // Only the low 16 bits are kept: 1 becomes 00 01 and -1 becomes FF FF.
    out.push_back(static_cast<BYTE>((w >> 8) & 0xFF));
    out.push_back(static_cast<BYTE>(w & 0xFF));
  }
  return out;
}

}  // namespace dialogtest
