// The record of the plug-in whose every step throws, as its tests read it:
// what each step did before it threw.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kestrel/host/RunObject.h"

namespace kestrel::throwing {

struct ThrowingRecord {
  RunObject object;
  int32_t created;   // 344: 1 once creation ran up to its throw
  int32_t displays;  // 348: displays that ran up to their throw
  int32_t reached;   // 352: what the last action wrote before it threw
};
static_assert(offsetof(ThrowingRecord, created) == 344, "payload from 344");

}  // namespace kestrel::throwing
