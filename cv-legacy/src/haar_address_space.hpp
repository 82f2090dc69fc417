// Whether the process's address space has room, now, for regions of given
// sizes: the stacks of threads yet to start, buffers yet to be allocated.
#pragma once

#include <cstddef>

namespace kestrel::cvlegacy {

// True when `blocks` regions of `blockBytes` and one of `extraBytes` can be
// reserved at the same time. They are only reserved (no memory is
// committed) and given back at once.
bool addressSpaceFor(std::size_t blocks, std::size_t blockBytes, std::size_t extraBytes);

} // namespace kestrel::cvlegacy
