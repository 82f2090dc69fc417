#pragma once

#include <cstdint>

namespace kestrel {

// Object identifiers pack four characters with the first in the most
// significant byte, so 'KSTI' is 0x4B535449 and reads "ITSK" in memory.
constexpr uint32_t fourCC(const char (&text)[5]) {
  return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) | (uint32_t(uint8_t(text[2])) << 8) |
         uint32_t(uint8_t(text[3]));
}

static_assert(fourCC("KSTI") == 0x4B535449, "first character in the most significant byte");

}  // namespace kestrel
