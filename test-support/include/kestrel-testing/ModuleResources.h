// A loaded module's resources as the host reads them, through Win32's
// resource functions (the real ones, or the stand-in's, which a program that
// includes this links).
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include <winapi/windows.h>
#endif

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::testing {

// A resource's bytes, or none when the module has no such resource.
inline std::vector<uint8_t> resourceBytes(HMODULE module, LPCSTR name, LPCSTR type) {
  HRSRC resource = FindResourceA(module, name, type);
  if (resource == nullptr) return {};
  const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, resource)));
  if (data == nullptr) return {};
  return std::vector<uint8_t>(data, data + SizeofResource(module, resource));
}
inline std::vector<uint8_t> resourceBytes(HMODULE module, int id, LPCSTR type) {
  return resourceBytes(module, MAKEINTRESOURCEA(id), type);
}

// A string of the module's string table; empty when it has none.
inline std::string loadString(HMODULE module, UINT id) {
  char text[256] = {};
  const int length = LoadStringA(module, id, text, sizeof text);
  return std::string(text, size_t(length > 0 ? length : 0));
}

}  // namespace kestrel::testing
