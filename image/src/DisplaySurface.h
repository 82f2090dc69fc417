// The host surface an image object draws its picture into before the host
// blits it into the frame window.
#pragma once

#include <cstdint>

#include "kestrel/host/RunObject.h"
#include "kestrel/host/Surface.h"

namespace kestrel::image {

// A new surface of width by height pixels in the frame window's format, or
// null when the host can make none or its surface services are not bound.
Surface* makeDisplaySurface(const RunObject& object, int32_t width, int32_t height);

// Gives a surface from makeDisplaySurface back to the host.
void deleteDisplaySurface(Surface* surface);

}  // namespace kestrel::image
