// An HRSRC is the address of the module's table entry and an HGLOBAL the
// address of its data: resources are read-only data of the module, so loading
// and locking only hand out addresses, valid until the module is freed.
#include "Resources.h"

#include <strings.h>

#include <cstdlib>

#include "EntryPoint.h"
#include "Modules.h"

namespace standin {
namespace {

bool keyMatches(const StandinResourceKey& key, LPCSTR wanted) {
  if (IS_INTRESOURCE(wanted)) return !key.text && key.id == static_cast<WORD>(reinterpret_cast<ULONG_PTR>(wanted));
  // "#123" names the integer id 123.
  if (wanted[0] == '#') return !key.text && key.id == std::strtoul(wanted + 1, nullptr, 10);
  return key.text && strcasecmp(key.text, wanted) == 0;
}

const StandinResourceEntry* entryOf(HMODULE module, HRSRC resource) {
  const StandinResourceTable* table = resourceTableOf(module);
  if (!table) return nullptr;
  auto* entry = reinterpret_cast<const StandinResourceEntry*>(resource);
  if (entry < table->entries || entry >= table->entries + table->count) {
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
  if (offset_ + 2 > bytes_.size) {
    ok_ = false;
    offset_ = bytes_.size;
    return 0;
  }
  WORD value = static_cast<WORD>(bytes_.data[offset_] | bytes_.data[offset_ + 1] << 8);
  offset_ += 2;
  return value;
}

std::u16string WordReader::text() {
  std::u16string result;
  while (ok_) {
    WORD c = word();
    if (!ok_ || c == 0) break;
    result.push_back(static_cast<char16_t>(c));
  }
  return result;
}

std::u16string WordReader::counted(size_t length) {
  std::u16string result;
  for (size_t i = 0; i < length && ok_; ++i) result.push_back(static_cast<char16_t>(word()));
  return result;
}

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
    const StandinResourceTable* table = resourceTableOf(module);
    if (!table || !name || !type) return nullptr;
    bool typeSeen = false;
    for (DWORD i = 0; i < table->count; ++i) {
      const StandinResourceEntry& entry = table->entries[i];
      if (!keyMatches(entry.type, type)) continue;
      typeSeen = true;
      if (keyMatches(entry.name, name)) return reinterpret_cast<HRSRC>(const_cast<StandinResourceEntry*>(&entry));
    }
    SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  });
}

HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource) {
  return standin::entry<HGLOBAL>(nullptr, [&]() -> HGLOBAL {
    const StandinResourceEntry* entry = entryOf(module, resource);
    return entry ? const_cast<void*>(entry->data) : nullptr;
  });
}

LPVOID WINAPI LockResource(HGLOBAL data) { return data; }

DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource) {
  return standin::entry<DWORD>(0u, [&]() -> DWORD {
    const StandinResourceEntry* entry = entryOf(module, resource);
    return entry ? entry->size : 0;
  });
}
