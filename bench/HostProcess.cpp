// The benchmark program is a host process: its allocator is set as the
// simulated host sets it before its first window, from the start, so that
// the hand-written baselines run under the same allocator as the plug-ins.
#include "simhost/DisplayMemory.h"

namespace {

const bool kHostAllocator = (kestrel::simhost::keepDisplayBlocksInTheHeap(), true);

}  // namespace
