/*
 * Creates a display surface from a host prototype that matches the frame window's depth, or 24
 * bits without a window. The prototype must exist before the surface can be created from it.
 */
#include "DisplaySurface.h"

#include "kestrel/host/RunHeader.h"

namespace kestrel::image {

Surface* makeDisplaySurface(const RunObject& object, int32_t width, int32_t height) {
  constexpr int32_t kDepthWithoutWindow = 24;
  Surface* window = mmfs2WindowSurface(object.runHeader->windowId, 0);
  const int32_t depth = window != nullptr ? mmfs2SurfaceDepth(window) : kDepthWithoutWindow;

  // Starts as null so that a call that supplies no prototype can be recognised.
  Surface* prototype = nullptr;
  mmfs2SurfacePrototype(&prototype, depth, 1, 0);
  if (prototype == nullptr) {
    return nullptr;
  }
  Surface* surface = mmfs2NewSurface();
  if (surface == nullptr) {
    return nullptr;
  }
  mmfs2CreateSurface(surface, width, height, prototype);
  mmfs2SetUpSurface(surface, 1);
  mmfs2SetUpSurface(surface, 0);
  // An 8-bit surface takes the window's palette.
  if (mmfs2SurfaceDepth(surface) == 8) {
    mmfs2SetUp8BitSurface(surface, window, 0);
  }
  return surface;
}

}  // namespace kestrel::image
