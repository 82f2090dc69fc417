// An HRSRC is the address of the module's record of a resource and an HGLOBAL
// the address of its data: resources are read-only data of the module, so
// loading and locking only hand out addresses, valid until the module is freed.
#include "Resources.h"

#include <strings.h>

#include <cstdlib>

#include "EntryPoint.h"
#include "Modules.h"

namespace standin {
namespace {

// An integer key and a text key never match each other. The number after '#' is compared without
// cutting it to 16 bits, so "#65537" does not find id 1.
bool keyMatches(const ResourceKey& key, LPCSTR wanted) {
  if (IS_INTRESOURCE(wanted))
    return key.text.empty() && key.id == static_cast<WORD>(reinterpret_cast<ULONG_PTR>(wanted));
  // "#123" names the integer id 123.
  if (wanted[0] == '#') return key.text.empty() && key.id == std::strtoul(wanted + 1, nullptr, 10);
  return !key.text.empty() && strcasecmp(key.text.c_str(), wanted) == 0;
}

// Accepts a handle only if its address lies within this module's own entries; a handle from
// another module ends in ERROR_INVALID_HANDLE.
const ResourceEntry* entryOf(HMODULE module, HRSRC resource) {
  const std::vector<ResourceEntry>* entries = resourcesOf(module);
  if (!entries) return nullptr;
  auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
  if (entries->empty() || entry < entries->data() || entry >= entries->data() + entries->size()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return entry;
}

}  // namespace

ResourceBytes findResourceBytes(HMODULE module, LPCSTR name, LPCSTR type) {
  HRSRC resource = FindResourceA(module, name, type);
  if (!resource) return {};
  return {static_cast<const uint8_t*>(LockResource(LoadResource(module, resource))), SizeofResource(module, resource)};
}

WORD WordReader::word() {
  // A single leftover byte counts as a failure too. Moving to the end makes later word reads fail
  // as well.
  if (offset_ + 2 > bytes_.size) {
    ok_ = false;
    offset_ = bytes_.size;
    return 0;
  }
  WORD value = static_cast<WORD>(bytes_.data[offset_] | bytes_.data[offset_ + 1] << 8);
  offset_ += 2;
  return value;
}

// Without a terminator the units read so far are returned and ok() turns false.
std::u16string WordReader::text() {
  std::u16string result;
  while (ok_) {
    WORD c = word();
    if (!ok_ || c == 0) break;
    result.push_back(static_cast<char16_t>(c));
  }
  return result;
}

// The read that fails still appends a zero unit before the loop stops, so the result counts only
// while ok() holds.
std::u16string WordReader::counted(size_t length) {
  std::u16string result;
  for (size_t i = 0; i < length && ok_; ++i) result.push_back(static_cast<char16_t>(word()));
  return result;
}

// Landing exactly on the end is allowed; the next word then fails.
void WordReader::skip(size_t bytes) {
  if (offset_ + bytes > bytes_.size) {
    ok_ = false;
    offset_ = bytes_.size;
    return;
  }
  offset_ += bytes;
}

}  // namespace standin

using namespace standin;

HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  return standin::entry<HRSRC>(nullptr, [&]() -> HRSRC {
    const std::vector<ResourceEntry>* entries = resourcesOf(module);
    if (!entries || !name || !type) return nullptr;
    // Tells a missing name from a missing type when the error is set.
    bool typeSeen = false;
    for (const ResourceEntry& entry : *entries) {
      if (!keyMatches(entry.type, type)) continue;
      typeSeen = true;
      // The first match wins. The handle is the address of the element itself, so the module's
      // vector must not be moved or resized while handles are in use.
      if (keyMatches(entry.name, name)) return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(&entry));
    }
    SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  });
}

HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource) {
  return standin::entry<HGLOBAL>(nullptr, [&]() -> HGLOBAL {
    const ResourceEntry* entry = entryOf(module, resource);
    return entry ? const_cast<uint8_t*>(entry->data) : nullptr;
  });
}

// The HGLOBAL already is the data's address, so there is nothing to lock and null stays null.
LPVOID WINAPI LockResource(HGLOBAL data) { return data; }

DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource) {
  return standin::entry<DWORD>(0u, [&]() -> DWORD {
    const ResourceEntry* entry = entryOf(module, resource);
    return entry ? entry->size : 0;
  });
}
