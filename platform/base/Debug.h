// The debugger output. Diagnostics are printf-style lines; they go to standard error when the
// environment variable TAVELO_DEBUG is set, and to an installed sink (tests) in any case.
#pragma once

#include <functional>
#include <string>

void OutputDebugString(const char* text);
void DebugPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Replaces the sink that sees every line (nullptr removes it). Returns the previous sink.
using DebugSink = std::function<void(const std::string&)>;
DebugSink SetDebugSink(DebugSink sink);
