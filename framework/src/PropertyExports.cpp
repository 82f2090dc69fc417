// Three integer properties ride along in every EditObject. No export publishes
// them to the editor, so these answer only a host that asks on its own.
#include <cstdlib>

#include "ExportDeclarations.h"

using namespace kestrel;

namespace {

// One entry of the property list: six words, ended by an entry with id 0.
struct PropertyDescription {
  uint32_t id;
  const char* name;
  const char* description;
  uint32_t typeCode;
  uint32_t reserved[2];
};
static_assert(sizeof(PropertyDescription) == 24, "six 32-bit words");

constexpr uint32_t kIntegerPropertyType = 6;

const PropertyDescription kProperties[] = {
    {0x80001, "Angle (x)", "The objects x angle.", kIntegerPropertyType, {0, 0}},
    {0x80002, "Angle (y)", "The objects y angle.", kIntegerPropertyType, {0, 0}},
    {0x80003, "Angle (z)", "The objects z angle.", kIntegerPropertyType, {0, 0}},
    {0, nullptr, nullptr, 0, {0, 0}},
};

// The EditObject field that holds a property, or null for an id not listed.
int32_t* propertyField(EditObject& edit, uint32_t id) {
  for (const PropertyDescription* p = kProperties; p->id != 0; ++p) {
    if (p->id == id) {
      int32_t* fields[] = {&edit.angleX, &edit.angleY, &edit.angleZ};
      return fields[p - kProperties];
    }
  }
  return nullptr;
}

CPropIntValue* asInt(CPropValue* value) { return reinterpret_cast<CPropIntValue*>(value); }

void* KESTREL_THISCALL destroyInt(CPropValue* self, unsigned flags) {
  if (flags & 1) {
    std::free(self);
  }
  return self;
}
void KESTREL_THISCALL disposeInt(CPropValue* self) { std::free(self); }
CPropValue* KESTREL_THISCALL cloneInt(CPropValue* self) {
  return reinterpret_cast<CPropValue*>(CPropIntValue::create(asInt(self)->value));
}
// The other value is read as an integer value whatever its type, as the host
// only compares values of one property.
BOOL KESTREL_THISCALL equalsInt(CPropValue* self, CPropValue* other) {
  return asInt(self)->value == asInt(other)->value ? 1 : 0;
}
uint32_t KESTREL_THISCALL typeCodeInt(CPropValue*) { return kIntTypeCode; }

const CPropValueTable kIntTable = {destroyInt, disposeInt, cloneInt, equalsInt, typeCodeInt};

}  // namespace

namespace kestrel {

CPropIntValue* CPropIntValue::create(int32_t value) {
  auto* object = static_cast<CPropIntValue*>(std::malloc(sizeof(CPropIntValue)));
  if (object != nullptr) {
    object->base.table = &kIntTable;
    object->value = value;
  }
  return object;
}

}  // namespace kestrel

CPropValue* KESTREL_STDCALL GetPropValue(void*, EditObject* edit, uint32_t propertyId) {
  const int32_t* field = propertyField(*edit, propertyId);
  return field ? reinterpret_cast<CPropValue*>(CPropIntValue::create(*field)) : nullptr;
}

void KESTREL_STDCALL SetPropValue(void*, EditObject* edit, uint32_t propertyId, CPropValue* value) {
  if (int32_t* field = propertyField(*edit, propertyId); field != nullptr && value != nullptr) {
    *field = asInt(value)->value;
  }
}

BOOL KESTREL_STDCALL IsPropEnabled(void*, EditObject*, uint32_t) { return TRUE; }
BOOL KESTREL_STDCALL GetPropCheck(void*, EditObject*, uint32_t) { return FALSE; }
void KESTREL_STDCALL SetPropCheck(void*, EditObject*, uint32_t, BOOL) {}
void* KESTREL_STDCALL GetPropCreateParam(void*, EditObject*, uint32_t) { return nullptr; }
void KESTREL_STDCALL ReleasePropCreateParam(void*, EditObject*, uint32_t, void*) {}
BOOL KESTREL_STDCALL EditProp(void*, EditObject*, uint32_t) { return FALSE; }
void KESTREL_STDCALL ReleaseProperties(void*, EditObject*, BOOL) {}
