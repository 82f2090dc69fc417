// A surface library of another host: every service of the table at the
// stand-in's ordinals, none of which may be called by a plug-in that was not
// given a binding for it. Each call is counted, and answers nothing.
#include <atomic>

#include "kestrel/host/Surface.h"

namespace {

std::atomic<int> calls{0};

template <typename Result>
Result nothing() {
  return Result();
}

}  // namespace

// The services take their parameters from the table and read none of them.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define FOREIGN_SERVICE(name, convention, arguments, result, parameters) \
  extern "C" result convention mmfs2_##name parameters {                 \
    ++calls;                                                             \
    return nothing<result>();                                            \
  }
KESTREL_SURFACE_SERVICES(FOREIGN_SERVICE)

// How often any service was called.
#if defined(_WIN32)
extern "C" __declspec(dllexport) int ForeignMmfs2Calls() { return calls; }
#else
extern "C" __attribute__((visibility("default"))) int ForeignMmfs2Calls() { return calls; }
#endif
