// The common operations of every wire body record. A record is a plain value whose layout in memory
// is its wire layout; it lists its 16- and 32-bit fields in Fields(), and pad or raw byte ranges are
// simply not listed (they are never converted).
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/base/ByteOrder.h"
#include "platform/base/MessageBuffer.h"

struct SwapFields {
  template <class T>
  void operator()(T& field) const {
    SwapInPlace(field);
  }
  template <class T, size_t N>
  void operator()(T (&fields)[N]) const {
    for (T& f : fields) SwapInPlace(f);
  }
};

template <class T, int N>
struct WireBody {
  static constexpr int Size() { return N; }

  // Converts every field between network and host order in place (the swap is the same both ways).
  void Read() {
    static_assert(sizeof(T) == N, "a body record has exactly its wire size");
    static_cast<T*>(this)->Fields(SwapFields{});
  }

  // Converts to network order in place and fills out with the body.
  void Write(MessageBuffer& out) {
    Read();
    out.Copy(this, N);
  }
  // The same with a frame header (any type with Write(MessageBuffer&) and Size()) written first:
  // out holds the header's bytes followed by the body. A null header writes the body alone.
  template <class Header>
  void Write(MessageBuffer& out, Header* header) {
    if (!header) {
      Write(out);
      return;
    }
    Read();
    MessageBuffer head;
    header->Write(head);
    out.Join(head.GetData(), Header::Size(), this, N);
  }

  // A checked read of a received body: false (record untouched) when fewer than Size() bytes are
  // given; otherwise the first Size() bytes are copied and converted to host order.
  bool ReadFrom(const void* data, size_t n) {
    if (!data || n < static_cast<size_t>(N)) return false;
    std::memcpy(static_cast<T*>(this), data, N);
    Read();
    return true;
  }
};
