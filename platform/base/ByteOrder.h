// Byte swaps between host order and the big-endian order of the wire (the same swap both ways).
#pragma once

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the wire conversion assumes a little-endian host");

inline std::uint16_t SwapBytes(std::uint16_t v) { return __builtin_bswap16(v); }
inline std::uint32_t SwapBytes(std::uint32_t v) { return __builtin_bswap32(v); }
inline std::int16_t SwapBytes(std::int16_t v) {
  return static_cast<std::int16_t>(__builtin_bswap16(static_cast<std::uint16_t>(v)));
}
inline std::int32_t SwapBytes(std::int32_t v) {
  return static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(v)));
}

// Converts one field in place.
template <class T>
void SwapInPlace(T& field) {
  field = SwapBytes(field);
}

// Big-endian loads and stores at any byte address.
inline std::uint16_t LoadU16BE(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
inline std::uint32_t LoadU32BE(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
inline void StoreU16BE(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}
inline void StoreU32BE(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}
