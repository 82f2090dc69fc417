// Whether the process's address space has room, now, for what a detection
// pass on OpenCV's worker pool needs. The pool starts its threads on first
// use, and its threads start one another; when one cannot be created (no
// room left for its stack, as under an address-space limit or late in a
// 32-bit process's life) the pool throws from inside a worker thread, where
// nothing can catch it, and the process ends.
#pragma once

#include <cstddef>

namespace kestrel::cvlegacy {

// True when `blocks` regions of `blockBytes` and one of `extraBytes` can be
// reserved at the same time. They are only reserved (no memory is
// committed) and given back at once.
bool addressSpaceFor(std::size_t blocks, std::size_t blockBytes, std::size_t extraBytes);

} // namespace kestrel::cvlegacy
