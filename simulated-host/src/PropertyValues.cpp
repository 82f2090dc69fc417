/*
 * Makes integer property values that a plug-in can destroy, copy and compare through the function
 * table each one carries. Clones get the same table, so they behave like the value they came from.
 */
#include "PropertyValues.h"

#include <new>

namespace kestrel::simhost {
namespace {

kestrel::CPropIntValue* asInt(kestrel::CPropValue* value) { return reinterpret_cast<kestrel::CPropIntValue*>(value); }

void* KESTREL_THISCALL destroy(kestrel::CPropValue* self, unsigned flags) {
  // Bit 0 asks for the memory to be freed as well; without it the value stays allocated.
  if (flags & 1u) delete asInt(self);
  return self;
}

void KESTREL_THISCALL dispose(kestrel::CPropValue* self) { delete asInt(self); }

uint32_t KESTREL_THISCALL typeCode(kestrel::CPropValue*) { return kestrel::kIntTypeCode; }

// Declared early because the table names clone and clone names the table.
kestrel::CPropValue* KESTREL_THISCALL clone(kestrel::CPropValue* self);

BOOL KESTREL_THISCALL equals(kestrel::CPropValue* self, kestrel::CPropValue* other) {
  // The type is checked before the cast; another type has no integer to read.
  return other != nullptr && other->table->typeCode(other) == kestrel::kIntTypeCode &&
                 asInt(other)->value == asInt(self)->value
             ? TRUE
             : FALSE;
}

const kestrel::CPropValueTable kHostIntTable{destroy, dispose, clone, equals, typeCode};

kestrel::CPropValue* KESTREL_THISCALL clone(kestrel::CPropValue* self) {
  // No exception may cross into the plug-in, so failed allocation returns null.
  auto* copy = new (std::nothrow) kestrel::CPropIntValue{{&kHostIntTable}, asInt(self)->value};
  return copy ? &copy->base : nullptr;
}

}  // namespace

void HostIntValueDeleter::operator()(kestrel::CPropIntValue* value) const { delete value; }

HostIntValue makeHostIntValue(int32_t value) {
  return HostIntValue(new kestrel::CPropIntValue{{&kHostIntTable}, value});
}

}  // namespace kestrel::simhost
