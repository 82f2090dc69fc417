// The entries of a .res file, the standard binary format windres writes and
// modules here carry (winapi/embedded_resources.h). Each entry is
//   DWORD DataSize, DWORD HeaderSize,
//   the type and the name: each 0xFFFF and a WORD id, or a null-terminated
//   UTF-16 string (windres writes names in upper case),
//   padding to 32 bits, DWORD DataVersion, WORD MemoryFlags, WORD LanguageId,
//   DWORD Version, DWORD Characteristics,
// with the data HeaderSize bytes after the entry's start and the next entry
// on the first 32-bit boundary after the data. A .res starts with an empty
// entry of type 0, which marks the format as the 32-bit one and is no resource.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "winapi/windows.h"

namespace standin {

// An integer id (`text` empty) or a name, as the module's code page shows it.
struct ResourceKey {
  WORD id = 0;
  std::string text;
};

struct ResourceEntry {
  ResourceKey type;
  ResourceKey name;
  const uint8_t* data = nullptr;  // inside the file's bytes
  DWORD size = 0;
};

// Every entry of the file, or nothing when an entry runs past the end or its
// header is not well formed. Languages are not kept: every resource here is
// the module's only one of its type and name.
std::optional<std::vector<ResourceEntry>> readResourceFile(const uint8_t* data, size_t size);

}  // namespace standin
