// The program's own ini-style reader and writer, used for Tavelo.ini and the game window's skin file.
// A section is found by a substring of its line; a key by a substring of its key part (flag and
// integer reads) or by a prefix (string and number-list reads). The search for keys runs from the
// section line to the end of the file: later sections are searched too. The file is CP936 text;
// lines are read with CR and LF removed and written with CR LF.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class AtomicFile;

class CIniFile {
 public:
  CIniFile();
  virtual void Close();
  virtual ~CIniFile();

  CIniFile(const CIniFile&) = delete;
  CIniFile& operator=(const CIniFile&) = delete;

  // The folder includes its trailing separator; the name gets ".ini" appended.
  void SetDirectory(const char* folder) { m_strDirectory = folder; }
  void SetName(const char* name) { m_strFileName = CString(name) + ".ini"; }
  CString GetPath() const { return m_strDirectory + m_strFileName; }

  bool OpenRead();
  // Starts a new file: it replaces the old one, whole, when Close succeeds (WriteFailed tells).
  bool OpenWrite();
  // The last file written could not be put in place.
  bool WriteFailed() const { return m_bWriteFailed; }
  bool IsOpen() const { return m_file != nullptr || m_bReading; }

  // From the start of the file, reads lines until one contains `text`; false at the end of the file.
  bool FindLine(const char* text);

  // Each writes only while the file is open and returns whether it wrote.
  bool WriteSection(const char* name);
  bool WriteBool(const char* key, bool value);
  bool WriteInt(const char* key, int value);
  bool WriteString(const char* key, const char* value);
  bool WriteLine(const char* text);

  // Each returns whether the key was found, and writes its output only then.
  bool ReadBool(const char* section, const char* key, bool* value);
  bool ReadInt(const char* section, const char* key, int* value);
  bool ReadString(const char* section, const char* key, CString* value);
  bool ReadColor(const char* section, const char* key, COLORREF* value);
  bool ReadRect(const char* section, const char* key, RECT* value);
  bool ReadSize(const char* section, const char* key, SIZE* value);
  bool ReadPoint(const char* section, const char* key, POINT* value);

  // The text without leading and trailing spaces (the space character only).
  static CString Trim(const CString& text);

 private:
  enum class Match { Substring, Prefix };
  // The next line without its CR and LF; null at the end of the file.
  const CString* ReadLine();
  bool FindValue(const char* section, const char* key, Match match, CString& value);
  // Up to `count` comma-separated leading decimal numbers; missing ones are 0.
  static void ReadNumbers(const CString& value, int* numbers, int count);

  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  CString m_strDirectory;
  CString m_strFileName;
  std::unique_ptr<std::FILE, FileCloser> m_file;
  std::unique_ptr<AtomicFile> m_pReplace;  // the file being written
  // A file opened for reading is read whole at once; each key's search goes over its lines.
  std::vector<CString> m_lines;
  size_t m_nextLine = 0;
  bool m_bReading = false;
  bool m_bWriting = false;
  bool m_bWriteFailed = false;
};

// The leading decimal number of a text (optional sign, then digits; 0 when there is none),
// held to the range of int.
int LeadingNumber(const char* text);
