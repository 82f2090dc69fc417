/*
 * Makes and deletes an image object's drawing surface through the host's surface services. The
 * frame window's depth selects a prototype, and the new surface is created from that prototype at
 * the requested size. Unbound services, no prototype or no new surface each end the attempt with
 * null.
 */
#include "DisplaySurface.h"

#include "kestrel/HostSurfaces.h"
#include "kestrel/host/RunHeader.h"

namespace kestrel::image {

Surface* makeDisplaySurface(const RunObject& object, int32_t width, int32_t height) {
  const SurfaceServices* host = hostSurfaces();
  if (host == nullptr) {
    return nullptr;
  }
  constexpr int32_t kDepthWithoutWindow = 24;
  Surface* window = host->windowSurface(object.runHeader->windowId, 0);
  // Without a frame window there is no depth to match, so 24 bits are asked for.
  const int32_t depth = window != nullptr ? host->surfaceDepth(window) : kDepthWithoutWindow;

  Surface* prototype = nullptr;
  host->surfacePrototype(&prototype, depth, 1, 0);
  if (prototype == nullptr) {
    return nullptr;
  }
  Surface* surface = host->newSurface();
  if (surface == nullptr) {
    return nullptr;
  }
  host->createSurface(surface, width, height, prototype);
  host->setUpSurface(surface, 1);
  host->setUpSurface(surface, 0);
  // An 8-bit surface takes the window's palette.
  if (host->surfaceDepth(surface) == 8) {
    host->setUp8BitSurface(surface, window, 0);
  }
  return surface;
}

// A surface exists only where the services were bound.
void deleteDisplaySurface(Surface* surface) { hostSurfaces()->deleteSurface(surface); }

}  // namespace kestrel::image
