// The host's own process memory, set up for displaying frames.
#pragma once

namespace kestrel::host {

// Once per process, before the first window: large blocks stay in the heap
// for the next display instead of going back to the system.
void keepDisplayBlocksInTheHeap();

}  // namespace kestrel::host
