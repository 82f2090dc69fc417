// The record GetRunObjectInfos fills: where the host finds the routine tables
// and how it treats the object. Byte 25 is the host's and is never written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrel {

#pragma pack(push, 2)
struct RunObjectInfos {
  void* conditionRoutines;   // 0, null-terminated table, condition number = index
  void* actionRoutines;      // 4
  void* expressionRoutines;  // 8
  int16_t conditionCount;    // 12
  int16_t actionCount;       // 14
  int16_t expressionCount;   // 16
  int16_t editDataSize;      // 18, sizeof(EditObject)
  uint32_t objectFlags;      // 20
  uint8_t priority;          // 24
  uint8_t hostReserved;      // 25, not written
  uint16_t preferenceFlags;  // 26
  uint32_t identifier;       // 28, copied by the host into RunObject::identifier
  uint16_t version;          // 32
};
#pragma pack(pop)
static_assert(offsetof(RunObjectInfos, actionRoutines) == 4, "action routines");
static_assert(offsetof(RunObjectInfos, expressionRoutines) == 8, "expression routines");
static_assert(offsetof(RunObjectInfos, conditionCount) == 12, "condition count");
static_assert(offsetof(RunObjectInfos, actionCount) == 14, "action count");
static_assert(offsetof(RunObjectInfos, expressionCount) == 16, "expression count");
static_assert(offsetof(RunObjectInfos, editDataSize) == 18, "edit data size");
static_assert(offsetof(RunObjectInfos, objectFlags) == 20, "object flags");
static_assert(offsetof(RunObjectInfos, priority) == 24, "priority");
static_assert(offsetof(RunObjectInfos, preferenceFlags) == 26, "preference flags");
static_assert(offsetof(RunObjectInfos, identifier) == 28, "identifier");
static_assert(offsetof(RunObjectInfos, version) == 32, "version");
static_assert(sizeof(RunObjectInfos) == 34, "bytes 0..33");

// The layout above is version 1 of the record.
constexpr uint16_t kRunObjectInfosVersion = 1;

// How a Kestrel object asks the host to treat it, the same for every object:
// the host's object flag bits 0x0004 and 0x0200, its preference bits 0x0001,
// 0x0002, 0x0040 and 0x0080, and the usual priority. The host reads them; the
// objects rely on nothing they choose.
constexpr uint32_t kKestrelObjectFlags = 0x0004 | 0x0200;
constexpr uint16_t kKestrelPreferenceFlags = 0x0001 | 0x0002 | 0x0040 | 0x0080;
constexpr uint8_t kKestrelPriority = 100;

}  // namespace kestrel
