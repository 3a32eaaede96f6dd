/*
 * Pins down the byte format that CArchive stores and loads through a CMemFile. The tests that
 * check the format write through Stored, compare the raw result with a literal list from Bytes
 * and, for numbers and string lengths, load the same bytes back through a second archive.
 * Comparing raw bytes matters because a round trip alone would also pass if writer and reader
 * shared one mistake. The other tests feed damaged, oversized or buffer-crossing data and look at
 * the exception or the values that come back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"

namespace {

// Lets hex values and characters such as 'a' stand in one list; each int is cut to its low byte.
std::vector<BYTE> Bytes(std::initializer_list<int> list) {
  std::vector<BYTE> v;
  for (int b : list) v.push_back(static_cast<BYTE>(b));
  return v;
}

template <class Fill>
std::vector<BYTE> Stored(Fill fill) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  fill(ar);
  // Close comes before GetWritten, because stored values may still sit in the archive's buffer
  // until then.
  ar.Close();
  return file.GetWritten();
}

TEST(CArchive, NumbersAreLittleEndian) {
  const auto bytes = Stored([](CArchive& ar) {
    ar << static_cast<BYTE>(0xAB) << static_cast<SHORT>(-2) << static_cast<WORD>(0x1234)
       << static_cast<LONG>(-50001336) << static_cast<DWORD>(0x89ABCDEF) << 1.0;
  });
  // The negative LONG is two's complement: -50001336 is 0xFD050A48, so 0x48 comes first and 0xFD
  // last.
  EXPECT_EQ(bytes, Bytes({0xAB,                                      // BYTE
                          0xFE, 0xFF,                                // SHORT -2
                          0x34, 0x12,                                // WORD
                          0x48, 0x0A, 0x05, 0xFD,                    // LONG -50001336
                          0xEF, 0xCD, 0xAB, 0x89,                    // DWORD
                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}));  // 1.0
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  BYTE b;
  SHORT s;
  WORD w;
  LONG l;
  DWORD d;
  double x;
  ar >> b >> s >> w >> l >> d >> x;
  EXPECT_EQ(b, 0xAB);
  EXPECT_EQ(s, -2);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(l, -50001336);
  EXPECT_EQ(d, 0x89ABCDEFu);
  EXPECT_EQ(x, 1.0);
}

TEST(CArchive, StringLengthPrefixes) {
  struct Case {
    int length;
    std::vector<BYTE> prefix;
  };
  // The lengths sit on both sides of each change of prefix. Up to 254 one byte is enough; 0xFF
  // announces a 16-bit length, and 0xFF 0xFF 0xFF a 32-bit one. 0xFFFE already takes the long
  // form, since as 16 bits it would read FF FE FF, the UTF-16 marker refused further down. 70000
  // is 0x00011170, hence 70 11 01 00.
  const Case cases[] = {
      {0, Bytes({0x00})},
      {254, Bytes({0xFE})},
      {255, Bytes({0xFF, 0xFF, 0x00})},
      {0xFFFD, Bytes({0xFF, 0xFD, 0xFF})},
      {0xFFFE, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
      {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const CString text('x', c.length);
    const auto bytes = Stored([&](CArchive& ar) { ar << text; });
    // This must be an ASSERT: the prefix range taken next would run past the end of a shorter
    // result.
    ASSERT_EQ(bytes.size(), c.prefix.size() + static_cast<size_t>(c.length));
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CString back;
    ar >> back;
    EXPECT_EQ(back, text);
  }
}

TEST(CArchive, Cp936TextIsStoredAsItsBytes) {
  const auto bytes = Stored([](CArchive& ar) { ar << CString("黑方"); });
  // The prefix counts bytes, not characters: two characters of two bytes each give 0x04.
  EXPECT_EQ(bytes, Bytes({0x04, 0xBA, 0xDA, 0xB7, 0xBD}));
}

TEST(CArchive, DamagedInputThrowsBeforeAllocating) {
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    int cause;
  };
  // The huge length is 0x7FFFFFFF with no text behind it. In the cut prefix, 0xFF promises a
  // 16-bit length but one byte follows.
  const Case cases[] = {
      {"empty", {}, CArchiveException::endOfFile},
      {"short number", Bytes({0x01}), CArchiveException::endOfFile},
      {"string past the end", Bytes({0x05, 'a', 'b'}), CArchiveException::endOfFile},
      {"huge 32-bit length", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), CArchiveException::endOfFile},
      {"cut inside the prefix", Bytes({0xFF, 0x10}), CArchiveException::endOfFile},
      {"UTF-16 marker", Bytes({0xFF, 0xFE, 0xFF, 0x01, 'a', 0}), CArchiveException::badSchema},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMemFile file(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
    CArchive ar(&file, CArchive::load);
    CString s;
    SHORT n;
    try {
      // Only the lone 0x01 is read as a SHORT, which needs two bytes. Read as a string it would
      // also run out of data, so the number path would go untested.
      if (c.bytes.size() == 1 && c.bytes[0] == 0x01)
        ar >> n;
      else
        ar >> s;
      ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, c.cause);
    }
  }
}

TEST(CArchive, ALongestStringCanBeSet) {
  const auto bytes = Stored([](CArchive& ar) { ar << CString('x', 300) << CString('y', 301); });
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  // The limit is inclusive: the string of 300 loads, the one of 301 is refused with badIndex
  // although all its bytes are there.
  ar.SetMaxStringLength(300);
  CString s;
  ar >> s;
  EXPECT_EQ(s.GetLength(), 300);
  try {
    ar >> s;
    ADD_FAILURE() << "no exception";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
  }
}

TEST(CArchive, StreamsLongerThanItsBufferThroughAFile) {
  // Strings and numbers that cross the 4096-byte buffer boundary come back intact.
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store, 4096);
    // Each record takes 2 bytes for the number, 1 for the length and 0 to 6 for the text. With
    // sizes from 3 to 9 the buffer boundaries fall at varying places inside the records.
    for (int i = 0; i < 3000; ++i) ar << static_cast<SHORT>(i) << CString('a' + i % 26, i % 7);
    ar << CString('z', 9000);
    ar.Close();
  }
  const std::vector<BYTE> bytes = file.GetWritten();
  CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&in, CArchive::load, 4096);
  for (int i = 0; i < 3000; ++i) {
    SHORT n;
    CString s;
    ar >> n >> s;
    ASSERT_EQ(n, i);
    ASSERT_EQ(s, CString('a' + i % 26, i % 7));
  }
  CString last;
  ar >> last;
  EXPECT_EQ(last.GetLength(), 9000);
  BYTE b;
  // The data ends right after the last string, so one more byte must throw; loading has consumed
  // exactly what storing wrote.
  EXPECT_THROW(ar >> b, CArchiveException);
}

TEST(CArchive, DirectionIsChecked) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  EXPECT_TRUE(ar.IsStoring());
  SHORT n;
  EXPECT_THROW(ar >> n, CArchiveException);
}

}  // namespace
