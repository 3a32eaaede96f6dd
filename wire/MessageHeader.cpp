/*
 * Builds, converts and verifies the 32-byte frame header, whose digest covers the network-order
 * bytes. Write therefore swaps the fields before it computes the digest, and on received data
 * CopyFrom and Check must run before Read swaps them.
 */
#include "wire/MessageHeader.h"

#include <cstring>

#include "model/GlobalState.h"
#include "platform/base/ByteOrder.h"
#include "wire/MD5Checksum.h"
#include "wire/ProtocolValues.h"

MessageHeader::MessageHeader() : MessageHeader(0xFFFF, 0) {}

MessageHeader::MessageHeader(WORD type, DWORD length)
    : m_nType(type),
      m_Reserved1{},
      m_nLength(length),
      m_nSequence(GetProtocolValues().m_nSequenceClientStart),
      m_Digest{},
      m_Reserved2{} {}

MessageHeader& MessageHeader::Read() {
  SwapInPlace(m_nType);
  SwapInPlace(m_nLength);
  SwapInPlace(m_nSequence);
  return *this;
}

void ComputeHeaderDigest(const BYTE header[32], BYTE out[16]) {
  BYTE input[14];
  std::memcpy(input, header, 2);
  // One copy takes the adjacent length and sequence; the reserved bytes 2 and 3 stay out of the
  // digest.
  std::memcpy(input + 2, header + 4, 8);
  std::memcpy(input + 10, GetProtocolValues().m_szDigestHeaderText, 4);
  Md5OfBuffer(input, sizeof input, out);
}

void MessageHeader::Write(MessageBuffer& out) {
  SwapInPlace(m_nType);
  SwapInPlace(m_nLength);
  // Replaces the constructor's sequence with the current counter, which is not advanced here.
  m_nSequence = SwapBytes(g_nSequenceClient);
  BYTE image[32];
  std::memcpy(image, this, 32);
  ComputeHeaderDigest(image, m_Digest);
  out.Copy(this, 32);
}

bool MessageHeader::Check() const {
  BYTE image[32];
  std::memcpy(image, this, 32);
  BYTE digest[16];
  ComputeHeaderDigest(image, digest);
  return std::memcmp(digest, m_Digest, 16) == 0;
}

bool MessageHeader::CopyFrom(const BYTE* data, size_t n) {
  if (!data || n < 32) return false;
  std::memcpy(this, data, 32);
  return true;
}
