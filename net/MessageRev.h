// The envelope of one received (or looped-back) message: a copy of its header and body and the
// number of listener windows that still have to release it. Posted with WM_GAMEMESSAGE; the last
// Release deletes it.
#pragma once

#include <memory>

#include "wire/MessageHeader.h"

// wParam = the CMessageRev, lParam = 0.
constexpr UINT WM_GAMEMESSAGE = 0x0400 + 199;

class CMessageRev {
 public:
  // Type and length are set in the header (host order); the body is a copy of length bytes, in
  // network order as it came, or none when the length is 0.
  CMessageRev(WORD type, DWORD length, const BYTE* body);
  virtual ~CMessageRev();
  CMessageRev(const CMessageRev&) = delete;
  CMessageRev& operator=(const CMessageRev&) = delete;

  const MessageHeader& GetHeader() const { return m_Header; }
  WORD GetType() const { return m_Header.m_nType; }
  DWORD GetLength() const { return m_Header.m_nLength; }
  // The body bytes, or null when the message has none.
  const BYTE* GetBody() const { return m_pBody.get(); }

  void SetReceiverCount(int count) { m_nReceivers = count; }
  int GetReceiverCount() const { return m_nReceivers; }
  // One receiver is done with it; the last one deletes it.
  void Release();

  // Envelopes alive in the process (tests check that every one is freed).
  static int LiveCount();

 private:
  MessageHeader m_Header;
  std::unique_ptr<BYTE[]> m_pBody;
  int m_nReceivers = 0;
};

// Releases an envelope once, whichever way its handler is left.
class EnvelopeRelease {
 public:
  explicit EnvelopeRelease(CMessageRev* envelope) : m_pEnvelope(envelope) {}
  ~EnvelopeRelease() {
    if (m_pEnvelope) m_pEnvelope->Release();
  }
  EnvelopeRelease(const EnvelopeRelease&) = delete;
  EnvelopeRelease& operator=(const EnvelopeRelease&) = delete;

 private:
  CMessageRev* m_pEnvelope;
};
