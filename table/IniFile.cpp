/*
 * Reads and writes settings files of sections and key=value lines. For reading, the whole file is
 * split into lines at opening, and each Read call searches them again from the top, so the order
 * of the calls does not matter. For writing, lines go through a stream to a replacement file,
 * which takes the target's place only in Close. A reader leaves the caller's value untouched when
 * the key is not found, and a null value pointer just tests for the key.
 */
#include "table/IniFile.h"

#include <unistd.h>

#include <climits>
#include <string>

#include "platform/base/HostPath.h"
#include "platform/sys/AtomicFile.h"

CIniFile::CIniFile() = default;
CIniFile::~CIniFile() { Close(); }

void CIniFile::Close() {
  if (m_pReplace) {
    // The flush brings out errors still hidden in the buffer, and ferror catches those of earlier
    // writes; after either, the replacement is not committed.
    const bool flushed = m_file && std::fflush(m_file.get()) == 0 && !std::ferror(m_file.get());
    // The stream is closed before the commit, so nothing can be written to the file after it.
    m_file.reset();
    m_bWriteFailed = !flushed || !m_pReplace->Commit();
    m_pReplace.reset();
  }
  m_file.reset();
  m_lines.clear();
  m_nextLine = 0;
  m_bReading = false;
  m_bWriting = false;
}

bool CIniFile::OpenRead() {
  // Finishes a write still in progress, so the text read below includes it if the commit succeeds.
  Close();
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(ToHostPath(GetPath().str()).c_str(), "rb"));
  if (!file) return false;
  std::string text;
  char chunk[16384];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) text.append(chunk, n);
  // Lines end at LF; the CRs and LFs at a line's end are not part of it. A last line without its
  // LF is a line too.
  for (size_t at = 0; at < text.size();) {
    // "ab\r\n\r\ncd" gives three lines: "ab", an empty one and "cd".
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    size_t cut = end;
    while (cut > at && text[cut - 1] == '\r') --cut;
    m_lines.emplace_back(text.substr(at, cut - at));
    at = end + 1;
  }
  m_bReading = true;
  return true;
}

bool CIniFile::OpenWrite() {
  Close();
  auto replace = std::make_unique<AtomicFile>();
  if (!replace->Create(ToHostPath(GetPath().str()))) return false;
  // The stream gets its own descriptor, because closing the stream closes it while the replacement
  // still holds the first one for the commit.
  const int fd = ::dup(replace->Descriptor());
  if (fd < 0) return false;
  m_file.reset(::fdopen(fd, "wb"));
  if (!m_file) {
    ::close(fd);
    return false;
  }
  // Handed over only when the stream is ready; on the earlier returns the local object is
  // destroyed without a commit.
  m_pReplace = std::move(replace);
  m_bWriting = true;
  return true;
}

// The pointer refers to the stored lines and is valid until the next Close, which both Open calls
// also make.
const CString* CIniFile::ReadLine() {
  return m_bReading && m_nextLine < m_lines.size() ? &m_lines[m_nextLine++] : nullptr;
}

// Matches the text anywhere in a line and leaves the position just after that line, where
// FindValue goes on.
bool CIniFile::FindLine(const char* text) {
  if (!m_bReading) return false;
  m_nextLine = 0;
  while (const CString* line = ReadLine())
    if (line->Find(text) >= 0) return true;
  return false;
}

bool CIniFile::WriteLine(const char* text) {
  if (!m_file || !m_bWriting) return false;
  // No line end is added; the callers bring their own CR LF.
  return std::fputs(text ? text : "", m_file.get()) >= 0;
}

bool CIniFile::WriteSection(const char* name) { return WriteLine(CString("[") + name + "]\r\n"); }

bool CIniFile::WriteBool(const char* key, bool value) {
  return WriteLine(CString(key) + "=" + (value ? "1" : "0") + "\r\n");
}

bool CIniFile::WriteInt(const char* key, int value) {
  CString s;
  s.Format("%s=%d\r\n", key, value);
  return WriteLine(s);
}

bool CIniFile::WriteString(const char* key, const char* value) {
  return WriteLine(CString(key) + "=" + value + "\r\n");
}

CString CIniFile::Trim(const CString& text) {
  CString s = text;
  s.Trim(' ');
  return s;
}

// Searches from the section's line to the end of the file; a line without '=' or with a '['
// anywhere, even in its value, is passed over. The first '=' splits the line, so "a=b=c" has the
// value "b=c".
bool CIniFile::FindValue(const char* section, const char* key, Match match, CString& value) {
  if (!m_bReading || !section || !key) return false;
  if (!FindLine(section)) return false;
  while (const CString* line = ReadLine()) {
    const int eq = line->Find('=');
    if (eq < 0 || line->Find('[') >= 0) continue;
    const CString keyPart = line->Left(eq);
    if (keyPart.IsEmpty()) continue;
    const int at = keyPart.Find(key);
    // The key "Size" finds "FontSize=12" as a substring but not as a prefix; "SizeX=3" is found
    // both ways.
    if (match == Match::Substring ? at < 0 : at != 0) continue;
    value = Trim(line->Mid(eq + 1));
    return true;
  }
  return false;
}

int LeadingNumber(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + (*p - '0');
    // Held at one above INT_MAX, so long digit strings cannot overflow and -2147483648 can still
    // be reached; a positive number is brought down to INT_MAX below.
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  return static_cast<int>(n);
}

void CIniFile::ReadNumbers(const CString& value, int* numbers, int count) {
  int start = 0;
  for (int i = 0; i < count; ++i) {
    // With four numbers wanted, "10,20" gives 10, 20, 0, 0: after the last comma start becomes -1
    // and the rest are zeros.
    if (start < 0 || start > value.GetLength()) {
      numbers[i] = 0;
      continue;
    }
    numbers[i] = LeadingNumber(value.GetString() + start);
    const int comma = value.Find(',', start);
    start = comma < 0 ? -1 : comma + 1;
  }
}

bool CIniFile::ReadBool(const char* section, const char* key, bool* value) {
  CString s;
  if (!FindValue(section, key, Match::Substring, s)) return false;
  // Only a value of exactly "1" is true; any other, "true" included, reads as false.
  if (value) *value = s == "1";
  return true;
}

bool CIniFile::ReadInt(const char* section, const char* key, int* value) {
  CString s;
  if (!FindValue(section, key, Match::Substring, s)) return false;
  if (value) *value = LeadingNumber(s);
  return true;
}

bool CIniFile::ReadString(const char* section, const char* key, CString* value) {
  CString s;
  if (!FindValue(section, key, Match::Prefix, s)) return false;
  if (value) *value = s;
  return true;
}

bool CIniFile::ReadColor(const char* section, const char* key, COLORREF* value) {
  CString s;
  if (!FindValue(section, key, Match::Prefix, s)) return false;
  int n[3];
  // Missing parts count as 0, so "255,128" gives red 255, green 128 and blue 0.
  ReadNumbers(s, n, 3);
  if (value) *value = RGB(n[0], n[1], n[2]);
  return true;
}

bool CIniFile::ReadRect(const char* section, const char* key, RECT* value) {
  CString s;
  if (!FindValue(section, key, Match::Prefix, s)) return false;
  int n[4];
  ReadNumbers(s, n, 4);
  // The numbers are taken as left, top, right and bottom, not as a width and height.
  if (value) *value = RECT{n[0], n[1], n[2], n[3]};
  return true;
}

bool CIniFile::ReadSize(const char* section, const char* key, SIZE* value) {
  CString s;
  if (!FindValue(section, key, Match::Prefix, s)) return false;
  int n[2];
  ReadNumbers(s, n, 2);
  if (value) *value = SIZE{n[0], n[1]};
  return true;
}

bool CIniFile::ReadPoint(const char* section, const char* key, POINT* value) {
  CString s;
  if (!FindValue(section, key, Match::Prefix, s)) return false;
  int n[2];
  ReadNumbers(s, n, 2);
  if (value) *value = POINT{n[0], n[1]};
  return true;
}
