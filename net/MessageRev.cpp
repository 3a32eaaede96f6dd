/*
 * Copies a message once for all its listener windows and counts their releases, so the last one
 * frees it.
 */
#include "net/MessageRev.h"

#include <cstring>

namespace {
int g_nLiveEnvelopes = 0;
}

CMessageRev::CMessageRev(WORD type, DWORD length, const BYTE* body) {
  m_Header.m_nType = type;
  m_Header.m_nLength = length;
  if (length && body) {
    m_pBody = std::make_unique<BYTE[]>(length);
    std::memcpy(m_pBody.get(), body, length);
  } else {
    m_Header.m_nLength = 0;  // no body, no length
  }
  ++g_nLiveEnvelopes;
}

CMessageRev::~CMessageRev() { --g_nLiveEnvelopes; }

void CMessageRev::Release() {
  // The count starts at 0, so an envelope without SetReceiverCount dies at its first Release.
  if (--m_nReceivers <= 0) delete this;
}

int CMessageRev::LiveCount() { return g_nLiveEnvelopes; }
