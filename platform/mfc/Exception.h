// The framework's exceptions. They are thrown by value and caught by reference.
#pragma once

#include "platform/base/CString.h"
#include "platform/mfc/Object.h"

class CException : public CObject {};

class CFileException : public CException {
 public:
  // OsErrorToException does not yield removeCurrentDir, directoryFull, sharingViolation,
  // lockViolation or endOfFile; an errno value it has no case for becomes genericException.
  enum Cause {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };

  explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
  // The cause that matches an errno value.
  static int OsErrorToException(int error);

  int m_cause;
  // In the exceptions CFile throws, this is the errno value from which m_cause was derived.
  LONG m_lOsError;
  CString m_strFileName;
};

class CArchiveException : public CException {
 public:
  // The numbers are not shared with CFileException::Cause: endOfFile is 3 here and 14 there, so a
  // cause means something only together with the exception's type.
  enum Cause {
    none,
    genericException,
    readOnly,
    endOfFile,
    writeOnly,
    badIndex,
    badClass,
    badSchema,
  };

  explicit CArchiveException(int cause = none, const char* fileName = nullptr)
      : m_cause(cause), m_strFileName(fileName) {}

  int m_cause;
  CString m_strFileName;
};
