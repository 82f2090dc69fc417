// The host's surface services as this plug-in has them: bound once, on first
// use, from the host's loaded surface library with the binding file beside
// the plug-in (kestrel/SurfaceBinding.h). Unbound, everything that draws into
// a host surface does nothing, and nothing calls an address that was not
// bound.
#pragma once

#include "kestrel/host/Surface.h"

namespace kestrel {

// The bound services, or null.
const SurfaceServices* hostSurfaces();

// Reports kErrorSurfacesNotBound with why, the first time only: a frame that
// displays an image object every loop would otherwise report every loop.
void reportSurfacesNotBound();

}  // namespace kestrel
