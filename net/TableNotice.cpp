/*
 * Keeps the one sink in a function-local static, built on first use, so even another file's static
 * initializer may install it.
 */
#include "net/TableNotice.h"

#include <utility>

#include "platform/base/Debug.h"

namespace {
TableNoticeSink& Sink() {
  static TableNoticeSink sink;
  return sink;
}
}  // namespace

TableNoticeSink SetTableNoticeSink(TableNoticeSink sink) { return std::exchange(Sink(), std::move(sink)); }

void AddTableNotice(const char* text) {
  if (!text) return;
  if (Sink()) {
    Sink()(text);
    return;
  }
  DebugPrintf("%s\n", text);
}
