// The 32-byte header in front of every frame and the 17-byte digest trailer behind every frame the
// client sends. In memory both have exactly their wire layout.
//
//   offset size field
//        0    2 type (unsigned)
//        2    2 reserved: 0 when sent, ignored when received
//        4    4 length of what follows (sent: body + 17 for the tail; received: body)
//        8    4 sequence: the client counter on every sent frame
//       12   16 MD5 of bytes 0-1, 4-11 as sent, then the 4 bytes of DIGEST_HEADER_TEXT
//       28    4 reserved
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/MessageBuffer.h"
#include "platform/base/WinTypes.h"

struct MessageHeader {
  WORD m_nType;
  BYTE m_Reserved1[2];
  DWORD m_nLength;
  DWORD m_nSequence;
  BYTE m_Digest[16];
  BYTE m_Reserved2[4];

  // Type 0xFFFF, length 0, sequence SEQUENCE_CLIENT_START, every other byte zero.
  MessageHeader();
  MessageHeader(WORD type, DWORD length);

  // Network to host order in place (type, length, sequence); digest and reserved bytes stay.
  MessageHeader& Read();
  // To network order in place, sequence replaced by the client counter, digest computed; out gets a
  // copy of the 32 bytes. The object then holds the network form, so it is written once.
  void Write(MessageBuffer& out);
  // For a header still in network order: does the digest match bytes 0-1, 4-11 and the header text?
  bool Check() const;
  // Fills the header with 32 received bytes, unconverted; false when fewer are given.
  bool CopyFrom(const BYTE* data, size_t n);

  static constexpr int Size() { return 32; }
};
static_assert(sizeof(MessageHeader) == 32);
static_assert(offsetof(MessageHeader, m_nType) == 0);
static_assert(offsetof(MessageHeader, m_nLength) == 4);
static_assert(offsetof(MessageHeader, m_nSequence) == 8);
static_assert(offsetof(MessageHeader, m_Digest) == 12);
static_assert(offsetof(MessageHeader, m_Reserved2) == 28);

// The 16 digest bytes over body, client counter, DIGEST_TAIL_CONSTANT and comm value, then a zero.
struct MessageTail {
  BYTE m_Digest[16];
  BYTE m_nZero;
  static constexpr int Size() { return 17; }
};
static_assert(sizeof(MessageTail) == 17);

// Length of the frame parts that the send path adds around a body.
constexpr int FRAME_OVERHEAD = 32 + 17;

// The header digest of a header image in network order.
void ComputeHeaderDigest(const BYTE header[32], BYTE out[16]);
