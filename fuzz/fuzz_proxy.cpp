// The proxy handshakes on arbitrary proxy answers, for each kind.
#include <cstddef>
#include <cstdint>

#include "platform/sock/ProxyHandshake.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const short kind = static_cast<short>(1 + data[0] % 4);
  sock::ProxyHandshake h(kind, "10.0.0.1", 7000, data[0] & 0x80 ? "user" : "", "pw");
  size_t at = 1;
  // Feed in pieces whose sizes come from the input itself.
  while (at < size && h.GetStatus() == sock::ProxyHandshake::Status::InProgress) {
    const size_t piece = 1 + data[at] % 16;
    const size_t n = piece < size - at ? piece : size - at;
    h.Feed(data + at, n);
    h.TakeOutput();
    at += n;
  }
  h.TakeRest();
  return 0;
}
