#pragma once

#include <cstddef>
#include <cstdint>

#include "kestrel/host/RunObject.h"

namespace kestrel {

// The main object keeps no state in its record (the error policy is the
// plug-in's, ErrorPolicy.cpp); its one payload word is never touched.
struct MainRecord {
  RunObject object;
  uint32_t reserved;  // 344
};
static_assert(offsetof(MainRecord, reserved) == 344, "reserved");
static_assert(sizeof(MainRecord) == 348, "the main object reports 348 bytes");

}  // namespace kestrel
