/*
 * Pins down the 32-byte message header, its digest and the settings behind it. Write takes the
 * global sequence counter, converts the header in place and adds the digest; Check verifies that
 * network form, and Read turns it back into host order. The protocol values are global, so the
 * fixture resets them around each header test. The last two tests cover the parsing of the setting
 * texts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/GlobalState.h"
#include "platform/base/ByteOrder.h"
#include "tests/support/WireBytes.h"
#include "wire/MD5Checksum.h"
#include "wire/MessageHeader.h"
#include "wire/ProtocolValues.h"

namespace {

class MessageHeaderTest : public ::testing::Test {
 protected:
  // Sets both globals afresh so that no test depends on an earlier one; the write test expects
  // 1000 as its sequence.
  void SetUp() override {
    SetProtocolValues(DefaultProtocolValues());
    g_nSequenceClient = 1000;
  }
  // Keeps a changed digest text or start value from leaking into other tests of the same process.
  void TearDown() override { SetProtocolValues(DefaultProtocolValues()); }
};

TEST_F(MessageHeaderTest, NewHeaderDefaults) {
  ProtocolValues v = DefaultProtocolValues();
  v.m_nSequenceClientStart = 77;
  // The values must be installed before the header is constructed, because the constructor takes
  // its sequence from them.
  SetProtocolValues(v);
  MessageHeader h;
  EXPECT_EQ(h.m_nType, 0xFFFF);
  EXPECT_EQ(h.m_nLength, 0u);
  EXPECT_EQ(h.m_nSequence, 77u);
  for (BYTE b : h.m_Digest) EXPECT_EQ(b, 0);
}

TEST_F(MessageHeaderTest, WriteConvertsInPlaceTakesCounterAndDigests) {
  MessageHeader h(631, 37);
  h.m_nSequence = 5;  // replaced by the counter
  MessageBuffer out;
  h.Write(out);
  const BYTE* p = out.GetData();
  const std::vector<BYTE> start = WireBytes().u16(631).pad(2).u32(37).u32(1000);
  EXPECT_EQ(std::vector<BYTE>(p, p + 12), start);
  // Digest over type, length, sequence as sent, then the 4 text bytes.
  std::vector<BYTE> input = WireBytes().u16(631).u32(37).u32(1000);
  const ProtocolValues values = DefaultProtocolValues();
  const char* text = values.m_szDigestHeaderText;
  input.insert(input.end(), text, text + 4);
  BYTE digest[16];
  Md5OfBuffer(input.data(), input.size(), digest);
  EXPECT_EQ(std::memcmp(p + 12, digest, 16), 0);
  // The digest fills offsets 12 to 27; the last four bytes of the header stay zero.
  EXPECT_EQ(std::vector<BYTE>(p + 28, p + 32), std::vector<BYTE>(4, 0));
  // The caller's object now holds the network form.
  EXPECT_EQ(std::memcmp(&h, p, 32), 0);
  EXPECT_EQ(h.m_nSequence, SwapBytes(std::uint32_t{1000}));
  // Check expects the network form, so it is called before any Read.
  EXPECT_TRUE(h.Check());
}

TEST_F(MessageHeaderTest, CheckCoversTypeLengthSequenceOnly) {
  MessageHeader h(3010, 28);
  MessageBuffer out;
  h.Write(out);
  for (int i = 0; i < 32; ++i) {
    SCOPED_TRACE(i);
    // A fresh copy per round means just one bit differs from the valid header.
    MessageHeader copy;
    ASSERT_TRUE(copy.CopyFrom(out.GetData(), 32));
    reinterpret_cast<BYTE*>(&copy)[i] ^= 0x40;
    // Covered are the type at 0 to 1, length and sequence at 4 to 11, and the digest itself at 12
    // to 27. Flips in the reserved bytes 2, 3 and 28 to 31 go unnoticed.
    const bool covered = i < 2 || (i >= 4 && i < 28);
    EXPECT_EQ(copy.Check(), !covered);
  }
}

TEST_F(MessageHeaderTest, DigestDependsOnTheConfiguredText) {
  MessageHeader h(3011, 17);
  MessageBuffer out;
  h.Write(out);
  MessageHeader copy;
  ASSERT_TRUE(copy.CopyFrom(out.GetData(), 32));
  ProtocolValues other = DefaultProtocolValues();
  // The header was digested with the old text, while Check uses the text in force when it is
  // called.
  other.m_szDigestHeaderText[0] ^= 1;
  SetProtocolValues(other);
  EXPECT_FALSE(copy.Check());
}

TEST_F(MessageHeaderTest, ReadYieldsFull32BitSequence) {
  // The sequence is written as the words 1 and 2, which together are 0x00010002 = 65538. Reading
  // only half of the field would give 1 or 2.
  const std::vector<BYTE> wire = WireBytes().u16(3106).pad(2, 0x99).u32(768).u16(1).u16(2).pad(20);
  MessageHeader h;
  ASSERT_TRUE(h.CopyFrom(wire.data(), wire.size()));
  h.Read();
  EXPECT_EQ(h.m_nType, 3106);
  EXPECT_EQ(h.m_nLength, 768u);
  EXPECT_EQ(h.m_nSequence, 65538u);
  EXPECT_FALSE(MessageHeader().CopyFrom(wire.data(), 31));
}

TEST(ProtocolValuesTest, SettingsTextsAreCheckedBeforeUse) {
  struct Row {
    const char* key;
    const char* text;
    bool ok;
  } const rows[] = {
      {PROTOCOL_KEY_HEADERTEXT, "AB", true},
      {PROTOCOL_KEY_HEADERTEXT, "ABCDE", false},
      {PROTOCOL_KEY_HEADERTEXT, "", false},
      {PROTOCOL_KEY_TAILCONSTANT, "0xDEADBEEF", true},
      {PROTOCOL_KEY_CLIENTSTART, "4294967295", true},
      {PROTOCOL_KEY_CLIENTSTART, "4294967296", false},
      {PROTOCOL_KEY_COMMSTART, "12x", false},
      {PROTOCOL_KEY_COMMSTART, "-1", false},
      {"other", "1", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.key) + "=" + r.text);
    ProtocolValues v = DefaultProtocolValues();
    const ProtocolValues before = v;
    EXPECT_EQ(ApplyProtocolSetting(v, r.key, r.text), r.ok);
    if (!r.ok) {
      // A refused setting must leave the whole structure untouched, not only the field it names.
      EXPECT_EQ(std::memcmp(&v, &before, sizeof v), 0);
    }
  }
  ProtocolValues v = DefaultProtocolValues();
  ASSERT_TRUE(ApplyProtocolSetting(v, PROTOCOL_KEY_HEADERTEXT, "AB"));
  // A short text is filled up with zero bytes, since the digest takes four bytes whatever its
  // length.
  EXPECT_EQ(std::memcmp(v.m_szDigestHeaderText, "AB\0\0", 4), 0);
  ASSERT_TRUE(ApplyProtocolSetting(v, PROTOCOL_KEY_TAILCONSTANT, "0xDEADBEEF"));
  EXPECT_EQ(v.m_nDigestTailConstant, 0xDEADBEEFu);
}

TEST(ProtocolValuesTest, NumbersAreDecimalOrHexNeverOctal) {
  // A counter start written with a leading zero is still decimal: the digests must match the server's.
  struct Row {
    const char* text;
    bool ok;
    DWORD value;
  } const rows[] = {
      {"0100", true, 100}, {"010", true, 10},   {"0", true, 0},     {" 42 ", true, 42},
      {"0x10", true, 16},  {"0XfF", true, 255}, {"0x", false, 0},   {"0x+5", false, 0},
      {"0x-5", false, 0},  {"09", true, 9},     {"0x1G", false, 0}, {"0xFFFFFFFF", true, 0xFFFFFFFFu},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    ProtocolValues v = DefaultProtocolValues();
    const DWORD before = v.m_nSequenceCommStart;
    EXPECT_EQ(ApplyProtocolSetting(v, PROTOCOL_KEY_COMMSTART, r.text), r.ok);
    // For refused rows the value column is not used; the earlier number has to remain.
    EXPECT_EQ(v.m_nSequenceCommStart, r.ok ? r.value : before);
  }
}

}  // namespace
