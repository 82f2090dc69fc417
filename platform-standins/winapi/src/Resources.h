// The bytes of a resource, for the functions that parse them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "winapi/windows.h"

namespace standin {

struct ResourceBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Empty when `module` has no resource `name` of `type` (last error set).
ResourceBytes findResourceBytes(HMODULE module, LPCSTR name, LPCSTR type);

// Reads little-endian words out of resource data without running past its end.
class WordReader {
 public:
  explicit WordReader(ResourceBytes bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  WORD word();
  // A null-terminated UTF-16 string.
  std::u16string text();
  std::u16string counted(size_t length);
  void skip(size_t bytes);

 private:
  ResourceBytes bytes_;
  size_t offset_ = 0;
  bool ok_ = true;
};

}  // namespace standin
