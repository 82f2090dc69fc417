#include "WindowSurface.h"

#include "SurfaceLibrary.h"
#include "simhost/DisplayMemory.h"
#include "simhost/HostError.h"

namespace kestrel::simhost {

int32_t nextWindowId() {
  static int32_t last = 0;
  return ++last;
}

WindowSurface::WindowSurface(int32_t id, int width, int height, int depth)
    : id_(id), hooks_(windowSurfaceHooks()), surface_(nullptr) {
  if (hooks_ == nullptr) {
    return;
  }
  keepDisplayBlocksInTheHeap();
  surface_ = hooks_->create(id, width, height, depth);
  if (surface_ == nullptr) {
    throw HostError("the MMFS2 stand-in cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                    " window surface of " + std::to_string(depth) + " bits");
  }
}

WindowSurface::~WindowSurface() {
  if (surface_ != nullptr) {
    hooks_->destroy(id_);
  }
}

void WindowSurface::fill(COLORREF colour) {
  if (surface_ != nullptr) {
    hooks_->fill(surface_, colour);
  }
}

Image WindowSurface::read() const {
  if (surface_ == nullptr) {
    throw HostError("window " + std::to_string(id_) +
                    " has no pixels to read: the surface library loaded is not the MMFS2 stand-in");
  }
  Image image;
  image.width = hooks_->width(surface_);
  image.height = hooks_->height(surface_);
  image.bgr.resize(size_t(image.width) * size_t(image.height) * 3);
  if (!hooks_->readPixels(surface_, image.bgr.data(), int32_t(image.bgr.size()))) {
    throw HostError("the pixels of window " + std::to_string(id_) + " cannot be read back");
  }
  return image;
}

}  // namespace kestrel::simhost
