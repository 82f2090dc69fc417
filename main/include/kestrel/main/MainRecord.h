#pragma once

#include <cstddef>
#include <cstdint>

#include "kestrel/host/RunObject.h"

namespace kestrel {

namespace mainobject {
struct DetectionOptions;
}

// The main object's record: the error policy is the plug-in's
// (ErrorPolicy.cpp); the record holds only the detection options its
// "Set detection options" chose, null until then (the defaults).
struct MainRecord {
  RunObject object;
  mainobject::DetectionOptions* detection;  // 344, owned; null: the defaults
};
static_assert(offsetof(MainRecord, detection) == 344, "detection");
static_assert(sizeof(MainRecord) == 348, "the main object reports 348 bytes");

}  // namespace kestrel
