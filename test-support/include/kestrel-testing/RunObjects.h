// Run-time objects of the simulated host as the framework makes them: the
// kind word it keeps before an object's parameter reader, and an object made
// while memory runs out at the reader. Header-only, for the programs that
// link the simulated host and the Win32 stand-in.
#pragma once

#include <cstdint>

#include "simhost/Frame.h"
#include "kestrel-testing/StandinExtensions.h"

namespace kestrel::testing {

// The word just before the reader, in the same heap block.
inline uint32_t kindWordBefore(const void* reader) { return static_cast<const uint32_t*>(reader)[-1]; }

// Memory runs out exactly when CreateRunObject asks for the reader.
inline simhost::Object& createWithoutReader(simhost::Frame& frame, simhost::Plugin& plugin) {
  struct Reset {
    ~Reset() { standin::resetHeapFailure(); }
  } reset;
  standin::failHeapAllocAfter(0);
  return frame.createObject(plugin, "object", 3, 4);
}

}  // namespace kestrel::testing
