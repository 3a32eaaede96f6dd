// What the send path needs of the main frame: its socket control, its heartbeat timer and the
// distribution to the listener windows. The frame's link registers itself while it exists.
#pragma once

#include "wire/MessageHeader.h"

class IGameSock;

class ILinkHost {
 public:
  virtual ~ILinkHost() = default;
  virtual IGameSock* GetGameSock() = 0;
  // Kills and sets IDT_HEARTBEAT again with 30000 ms.
  virtual void RestartHeartbeat() = 0;
  // Makes an envelope of the header's type and length and a copy of length body bytes, and posts it
  // to every listener.
  virtual void PostToListeners(const MessageHeader& header, const BYTE* body) = 0;
};

ILinkHost* GetLinkHost();
void SetLinkHost(ILinkHost* host);
