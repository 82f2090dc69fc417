// The identifiers our plug-ins report to the host. The host only compares
// them; the collections share one because both are the same kind of object
// to an author's events, and ObjectKind.h tells them apart.
#pragma once

#include <cstdint>

#include "kestrel/host/FourCC.h"

namespace kestrel {

constexpr uint32_t kCameraIdentifier = fourCC("KSTC");      // 0x4B535443
constexpr uint32_t kImageIdentifier = fourCC("KSTI");       // 0x4B535449
constexpr uint32_t kCollectionIdentifier = fourCC("KSTP");  // 0x4B535450, points and rectangles alike
constexpr uint32_t kMainIdentifier = fourCC("KSTM");        // 0x4B53544D

}  // namespace kestrel
