// Property values handed to the host. The host's compiler lays out a class
// with a virtual destructor as one table of five slots, destructor first, and
// calls them with `this` in ECX. GCC would give the destructor two slots, so
// the table is built by hand here with exactly the host's slots; the host
// never sees a C++ virtual table of ours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kestrel/Platform.h"
#include "kestrel/host/FourCC.h"

namespace kestrel {

struct CPropValue;

struct CPropValueTable {
  // 0: the host's "deleting destructor": destroys the object and, when bit 0
  // of `flags` is set, frees its memory. Returns the object's address.
  void*(KESTREL_THISCALL* destroy)(CPropValue* self, unsigned flags);
  // 1: destroys the object and frees its memory.
  void(KESTREL_THISCALL* dispose)(CPropValue* self);
  // 2: a new copy owned by the caller, or null when memory runs out.
  CPropValue*(KESTREL_THISCALL* clone)(CPropValue* self);
  // 3: 1 when equal to `other`, else 0.
  BOOL(KESTREL_THISCALL* equals)(CPropValue* self, CPropValue* other);
  // 4: four-character code of the value's type, e.g. 'INT '.
  uint32_t(KESTREL_THISCALL* typeCode)(CPropValue* self);
};
static_assert(sizeof(CPropValueTable) == 5 * sizeof(void*), "the host sees five slots");
static_assert(offsetof(CPropValueTable, destroy) == 0, "destructor first");
static_assert(offsetof(CPropValueTable, typeCode) == 16, "TypeCode is slot 4");

struct CPropValue {
  const CPropValueTable* table;
};
static_assert(sizeof(CPropValue) == 4, "only the table pointer");

struct CPropIntValue {
  CPropValue base;
  int32_t value;

  // A heap value for the host, which frees it through slot 0 or 1.
  static CPropIntValue* create(int32_t value);
};
static_assert(offsetof(CPropIntValue, value) == 4, "value follows the table pointer");
static_assert(sizeof(CPropIntValue) == 8, "8 bytes in all");

constexpr uint32_t kIntTypeCode = fourCC("INT ");  // 0x494E5420

}  // namespace kestrel
