// The test plug-in's record, read by the tests through the simulated host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kestrel/host/RunObject.h"

namespace kestrel::testplugin {

struct TestRecord {
  RunObject object;
  int32_t received[8];  // parameters the last reading action got
  int32_t receivedCount;
  int32_t ignoredCalls;  // calls of the action that reads nothing
  char lastSwapped;      // 'A' or 'B': which of the two swapped actions ran
};
static_assert(offsetof(TestRecord, received) == 344, "payload from 344");

}  // namespace kestrel::testplugin
