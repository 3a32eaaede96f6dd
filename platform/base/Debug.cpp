/*
 * Plain and formatted lines meet in one function, which hands the CP936 bytes to the installed
 * sink and, when enabled, writes them to standard error as UTF-8.
 */
#include "platform/base/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/base/CString.h"
#include "platform/base/Cp936.h"

namespace {
DebugSink& Sink() {
  static DebugSink sink;
  return sink;
}
}  // namespace

void OutputDebugString(const char* text) {
  if (!text) return;
  if (Sink()) Sink()(text);
  // The environment is read once, at the first non-null line; changing the variable later has no
  // effect.
  static const bool toStderr = std::getenv("TAVELO_DEBUG") != nullptr;
  if (toStderr) std::fputs(Cp936ToUtf8(text).c_str(), stderr);
}

void DebugPrintf(const char* fmt, ...) {
  CString s;
  va_list args;
  va_start(args, fmt);
  s.FormatV(fmt, args);
  va_end(args);
  OutputDebugString(s);
}

DebugSink SetDebugSink(DebugSink sink) {
  DebugSink old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}
