// The host's own process memory, set up for displaying frames.
#pragma once

namespace kestrel::simhost {

// Large blocks stay in the heap for the next display instead of going back
// to the system. The host does it once, before its first window; a program
// that measures plug-ins against work done without the host does it at its
// start, so that both run under the same allocator.
void keepDisplayBlocksInTheHeap();

}  // namespace kestrel::simhost
