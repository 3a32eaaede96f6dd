// The one process-wide send path. A sender builds a MessageHeader (type, length = body size) and a
// body record and calls SendMsg; the message is filtered by the local user's role, looped back to the
// own windows in local mode, or numbered, digested and handed to the socket control as one frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/GlobalState.h"
#include "net/LinkHost.h"
#include "platform/base/MessageBuffer.h"
#include "wire/MessageHeader.h"
#include "wire/MessageTypes.h"
#include "wire/TableBodies.h"

constexpr UINT IDT_HEARTBEAT = 3;
constexpr UINT HEARTBEAT_PERIOD_MS = 30000;

class CCommunicationLayer {
 public:
  CCommunicationLayer() = default;
  virtual ~CCommunicationLayer() = default;

  void SetConnected(BYTE flag) { m_bConnected = flag; }
  BYTE IsConnected() const { return m_bConnected; }
  // The table chat may send: neither local mode nor a reconnect in progress.
  bool CanSendChat() const { return !g_nLocalMode && !g_bReconnecting; }

  // Sends one body. Header and body are converted in place; the caller does not use them again.
  // The flag is passed by callers and not looked at.
  template <class Body>
  void SendMsg(MessageHeader* header, Body* body, int flag = 1);
  // Sends a body already serialised in network order (the chat line); header length = its size.
  void SendRaw(MessageHeader* header, const BYTE* bytes);
  void SendHeartbeat();

  // Fills the 16 digest bytes of a zeroed tail: MD5 of the body (network order), then the client
  // counter, DIGEST_TAIL_CONSTANT and the comm value, each big-endian.
  static void ComputeDigest(DWORD length, const BYTE* body, MessageTail* tail);
  // May a user of this status send this type?
  static bool PassesRoleFilter(WORD type);

 private:
  bool Admits(const MessageHeader* header) const;
  // Numbering, digest, header, one block to the socket control.
  void SendFrame(MessageHeader* header, const BYTE* body, DWORD n);
  void LoopBack(const MessageHeader* header, const BYTE* body);
  bool RewriteEarlyQuit();

  BYTE m_bConnected = 0;
};

extern CCommunicationLayer* g_pCommunicationLayer;  // NULL until GetCommunicationLayer makes it
CCommunicationLayer* GetCommunicationLayer();
void DestroyCommunicationLayer();

// Sends a body record of the given type, with the record's size as the length.
template <class Body>
void SendBody(WORD type, Body body) {
  MessageHeader header;
  header.m_nType = type;
  header.m_nLength = Body::Size();
  GetCommunicationLayer()->SendMsg(&header, &body, 1);
}

template <class Body>
void CCommunicationLayer::SendMsg(MessageHeader* header, Body* body, int) {
  if (!Admits(header) || !body) return;
  if (g_nLocalMode == 1) {
    body->Read();  // to network order: the swap is the same both ways
    if (header->m_nLength > DWORD(Body::Size())) header->m_nLength = Body::Size();
    LoopBack(header, reinterpret_cast<const BYTE*>(body));
    return;
  }
  if (header->m_nType == TYPE_QUIT && RewriteEarlyQuit()) return;
  const DWORD n = header->m_nLength;
  MessageBuffer bodyCopy;
  body->Write(bodyCopy);
  SendFrame(header, bodyCopy.GetData(), n < DWORD(Body::Size()) ? n : DWORD(Body::Size()));
}
