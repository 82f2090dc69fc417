#include "WindowSurface.h"

#include "kestrel-host/DisplayMemory.h"
#include "kestrel-host/HostError.h"
#include "mmfs2/standin.h"

namespace kestrel::simhost {

namespace {

kestrel::Surface* newWindowSurface(int32_t id, int width, int height, int depth) {
  keepDisplayBlocksInTheHeap();
  return StandinMmfs2CreateWindowSurface(id, width, height, depth);
}

}  // namespace

int32_t nextWindowId() {
  static int32_t last = 0;
  return ++last;
}

WindowSurface::WindowSurface(int32_t id, int width, int height, int depth)
    : id_(id), surface_(newWindowSurface(id, width, height, depth)) {
  if (surface_ == nullptr) {
    throw HostError("the MMFS2 stand-in cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                    " window surface of " + std::to_string(depth) + " bits");
  }
}

WindowSurface::~WindowSurface() { StandinMmfs2DestroyWindowSurface(id_); }

void WindowSurface::fill(COLORREF colour) { StandinMmfs2Fill(surface_, colour); }

Image WindowSurface::read() const {
  Image image;
  image.width = StandinMmfs2SurfaceWidth(surface_);
  image.height = StandinMmfs2SurfaceHeight(surface_);
  image.bgr.resize(size_t(image.width) * size_t(image.height) * 3);
  if (!StandinMmfs2ReadPixels(surface_, image.bgr.data(), int32_t(image.bgr.size()))) {
    throw HostError("the pixels of window " + std::to_string(id_) + " cannot be read back");
  }
  return image;
}

}  // namespace kestrel::simhost
