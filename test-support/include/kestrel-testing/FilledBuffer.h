// A buffer that tells which bytes a call wrote: filled with a byte no
// plug-in writes, so a test sees exactly what a call copied, where its
// terminating zero went and that nothing else changed.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace kestrel::testing {

struct FilledBuffer {
  static constexpr char kFill = '\x5A';
  static constexpr size_t kSize = 256;
  char bytes[kSize];

  FilledBuffer() { std::memset(bytes, kFill, kSize); }

  bool untouchedFrom(size_t offset) const {
    for (size_t i = offset; i < kSize; ++i) {
      if (bytes[i] != kFill) return false;
    }
    return true;
  }
  bool untouched() const { return untouchedFrom(0); }

  // The text written, when it ends with a zero and nothing after the zero was
  // written; "<not terminated>" or "<written past the zero>" otherwise.
  std::string text() const {
    const void* zero = std::memchr(bytes, '\0', kSize);
    if (zero == nullptr) return "<not terminated>";
    const size_t length = size_t(static_cast<const char*>(zero) - bytes);
    if (!untouchedFrom(length + 1)) return "<written past the zero>";
    return std::string(bytes, length);
  }
};

}  // namespace kestrel::testing
