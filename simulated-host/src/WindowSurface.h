// A window of the host (the frame window or an editor window) and the
// surface the MMFS2 stand-in keeps for it, which the plug-ins reach by the
// window's identifier. With another surface library the window has no
// surface of the host's: plug-ins find none, and it has no pixels to read.
#pragma once

#include <cstdint>

#include "simhost/Image.h"
#include "kestrel/Platform.h"

namespace kestrel {
struct Surface;
}

namespace kestrel::simhost {

struct WindowSurfaceHooks;

// Identifiers are unique in the process; windows are never reused.
int32_t nextWindowId();

class WindowSurface {
 public:
  WindowSurface(int32_t id, int width, int height, int depth);
  ~WindowSurface();
  WindowSurface(const WindowSurface&) = delete;
  WindowSurface& operator=(const WindowSurface&) = delete;

  int32_t id() const { return id_; }
  // Every pixel in one colour, 0x00BBGGRR.
  void fill(COLORREF colour);
  Image read() const;

 private:
  int32_t id_;
  const WindowSurfaceHooks* hooks_;
  kestrel::Surface* surface_;  // null without the stand-in
};

}  // namespace kestrel::simhost
