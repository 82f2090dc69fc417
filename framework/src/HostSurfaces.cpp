#include "kestrel/HostSurfaces.h"

#include <atomic>
#include <string>

#include "HostTables.h"
#include "kestrel/Errors.h"
#include "kestrel/SurfaceBinding.h"

namespace kestrel {
namespace {

// A function-local static: bound by the first caller, thread-safely, and
// kept until the plug-in is unloaded.
const SurfaceBinding& binding() {
  static const SurfaceBinding bound = bindLoadedSurfaceLibrary(moduleFolder(moduleHandle()));
  return bound;
}

}  // namespace

const SurfaceServices* hostSurfaces() { return binding().bound ? &binding().services : nullptr; }

void reportSurfacesNotBound() {
  static std::atomic<bool> reported{false};
  if (!reported.exchange(true)) {
    reportError(kErrorSurfacesNotBound, "the host's surface library is not bound: " + binding().problem);
  }
}

}  // namespace kestrel
