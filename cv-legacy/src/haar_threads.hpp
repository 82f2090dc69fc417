// Where the OpenCV work of one detection runs. OpenCV's worker pool starts
// its threads on first use, and its threads start one another; when one
// cannot be created (no room left in the address space for its stack, as
// under an address-space limit or late in a 32-bit process's life) the pool
// throws from inside a worker thread, where nothing can catch it, and the
// process ends.
#pragma once

#include <cstddef>
#include <functional>

namespace kestrel::cvlegacy {

// Runs `work` (colour conversion, the detection pass) on OpenCV's worker
// pool when the address space has room, now, for the pool's threads and for
// the buffers of a pass over `pixels` pixels; else on the calling thread
// alone, where whatever fails reaches the caller as an exception.
void runWhereThreadsCanStart(std::size_t pixels, const std::function<void()>& work);

} // namespace kestrel::cvlegacy
