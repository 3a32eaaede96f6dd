/*
 * Assembles outgoing frames and owns the global layer and link host. Admits gates SendMsg and
 * SendRaw; SendFrame then settles the type and the client counter before ComputeDigest reads the
 * counter, so those steps must keep their order. The counters are process-wide globals, set by
 * ResetLinkCounters and by the server's sequence message, while the registered link host supplies
 * the socket, the heartbeat timer and the local loopback.
 */
#include "net/CommunicationLayer.h"

#include <cstring>

#include "platform/base/ByteOrder.h"
#include "platform/base/Debug.h"
#include "platform/sock/GameSock.h"
#include "table/PlayerManager.h"
#include "wire/MD5Checksum.h"
#include "wire/ProtocolValues.h"

CCommunicationLayer* g_pCommunicationLayer = nullptr;

namespace {
ILinkHost* g_pLinkHost = nullptr;
}

ILinkHost* GetLinkHost() { return g_pLinkHost; }
void SetLinkHost(ILinkHost* host) { g_pLinkHost = host; }

CCommunicationLayer* GetCommunicationLayer() {
  if (!g_pCommunicationLayer) g_pCommunicationLayer = new CCommunicationLayer();
  return g_pCommunicationLayer;
}

void DestroyCommunicationLayer() {
  delete g_pCommunicationLayer;
  g_pCommunicationLayer = nullptr;
}

bool CCommunicationLayer::PassesRoleFilter(WORD type) {
  // Status 4 may send all types; any other status, such as a watcher's 5, is held to the list
  // below.
  if (g_nMyStatus == 4) return true;
  switch (type) {
    case TYPE_VERSION:
    case TYPE_LOGIN:
    case TYPE_CHATEARLY:
    case TYPE_HEARTBEAT:
    case TYPE_CHAT:
    case TYPE_QUIT:
    case TYPE_USERLEAVE:
    case TYPE_ACTION:
      return true;
    default:
      return false;
  }
}

bool CCommunicationLayer::Admits(const MessageHeader* header) const {
  if (!header) return false;
  // Local mode 1 needs no connection. Otherwise nothing passes until the link has called
  // SetConnected(1), which it does just before it sends the login.
  if (g_nLocalMode != 1 && !m_bConnected) return false;
  return PassesRoleFilter(header->m_nType);
}

void CCommunicationLayer::ComputeDigest(DWORD length, const BYTE* body, MessageTail* tail) {
  const ProtocolValues& values = GetProtocolValues();
  CMD5Checksum md5;
  // An empty body adds nothing, so a heartbeat's digest covers just the 12 bytes below.
  if (length && body) md5.Update(body, length);
  BYTE numbers[12];
  StoreU32BE(numbers, g_nSequenceClient);
  StoreU32BE(numbers + 4, values.m_nDigestTailConstant);
  StoreU32BE(numbers + 8, g_nSequenceComm);
  md5.Update(numbers, sizeof numbers);
  md5.Final(tail->m_Digest);
}

void CCommunicationLayer::LoopBack(const MessageHeader* header, const BYTE* body) {
  if (ILinkHost* host = GetLinkHost()) host->PostToListeners(*header, body);
}

bool CCommunicationLayer::RewriteEarlyQuit() {
  // Before numbering starts, TYPE_QUIT is replaced by TYPE_QUITEARLY, which names the user by id
  // and seat. True tells SendMsg that the original must not go out as well; false lets it go out
  // unchanged.
  if (g_bSequenced) return false;
  const PersonRecord* me = GetPlayerManager()->GetMe();
  if (!me) return false;
  QuitEarlyBody early;
  early.m_nUserId = me->id;
  early.m_nSeat = me->seatno;
  MessageHeader earlyHeader(TYPE_QUITEARLY, QuitEarlyBody::Size());
  SendMsg(&earlyHeader, &early, 1);
  return true;
}

void CCommunicationLayer::SendFrame(MessageHeader* header, const BYTE* body, DWORD n) {
  if (static_cast<size_t>(n) + FRAME_OVERHEAD > 0x7FFF) {
    // The socket control takes a signed 16-bit count; a longer frame cannot go out whole.
    DebugPrintf("send: type=%d of %u body bytes is too long for one frame; not sent\n", header->m_nType, n);
    return;
  }
  // The length on the wire counts the tail but not the header: a body of 10 bytes gives 10 +
  // MessageTail::Size().
  header->m_nLength = n + MessageTail::Size();
  if (header->m_nType == TYPE_CHAT && !g_bSequenced) header->m_nType = TYPE_CHATEARLY;
  // Counted before the digest is made: if the server's sequence message set the counter to 100,
  // the next frame is digested with 101. Until then the start value stays in use.
  if (g_bSequenced) ++g_nSequenceClient;
  MessageTail tail{};
  ComputeDigest(n, body, &tail);
  MessageBuffer head;
  header->Write(head);
  const size_t total = n + FRAME_OVERHEAD;
  MessageBuffer frame;
  frame.Join3(head.GetData(), MessageHeader::Size(), body, n, &tail, MessageTail::Size());
  ILinkHost* host = GetLinkHost();
  IGameSock* sock = host ? host->GetGameSock() : nullptr;
  if (!sock) {
    DebugPrintf("send: no socket control; type dropped\n");
    return;
  }
  sock->Send(frame.GetData(), static_cast<short>(total), 0);
  // The timer starts anew with each frame handed over, so a heartbeat falls due after 30 seconds
  // without other traffic.
  host->RestartHeartbeat();
}

void CCommunicationLayer::SendRaw(MessageHeader* header, const BYTE* bytes) {
  // Unlike SendMsg, this drops the message in local mode instead of looping it back.
  if (!Admits(header) || g_nLocalMode == 1) return;
  SendFrame(header, bytes, header->m_nLength);
}

void CCommunicationLayer::SendHeartbeat() {
  // Heartbeats go round Admits. They depend on g_bSequenced instead, which ResetLinkCounters
  // clears when a connection is rebuilt.
  if (g_nLocalMode || !g_bSequenced) return;
  MessageHeader header(TYPE_HEARTBEAT, 0);
  SendFrame(&header, nullptr, 0);
}
