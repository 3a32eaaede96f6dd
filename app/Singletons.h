// Small process-wide helper classes. CSingletonLog is made as a local object by the record writer
// and the button board's record dump, which pass it their lines; it keeps nothing.
// CSingletonGameParas and CSingletonMessageBuf have no members; nothing makes them.
#pragma once

class CSingletonLog {
 public:
  virtual ~CSingletonLog() = default;
  void Log(const char*) {}
};

class CSingletonGameParas {
 public:
  virtual ~CSingletonGameParas() = default;
};

class CSingletonMessageBuf {
 public:
  virtual ~CSingletonMessageBuf() = default;
};
