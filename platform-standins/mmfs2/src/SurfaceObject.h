// What a host surface is in the stand-in. The pixels are a top-down DIB
// section, so GDI draws into them through a memory DC and depth conversions
// are GDI's.
#pragma once

#include <mutex>

#include "kestrel/host/Surface.h"

struct kestrel::Surface {
  enum class Kind : uint8_t { Storage, Heap, Prototype, Window };

  Kind kind = Kind::Storage;
  // Created with a width or height below 1: no pixels, and every later call
  // does nothing.
  bool inert = false;
  int32_t depth = 0;  // bits per pixel of the pixels (or of a prototype); 0 before create
  int32_t width = 0;
  int32_t height = 0;
  HBITMAP bitmap = nullptr;
  uint8_t* bits = nullptr;
  HDC lentDc = nullptr;  // handed out by mmfs2_getDC, until mmfs2_releaseDC
  HGDIOBJ lentDcPrevious = nullptr;

  bool hasPixels() const { return bitmap != nullptr; }
};

static_assert(sizeof(kestrel::Surface) <= sizeof(kestrel::SurfaceStorage), "a surface fits in SurfaceStorage");
static_assert(alignof(kestrel::Surface) <= alignof(kestrel::SurfaceStorage), "SurfaceStorage aligns a surface");

namespace mmfs2 {

// Held by every service for its whole call.
std::recursive_mutex& lock();

// `surface` if it is a live surface (constructed and not destructed, a
// prototype or a window surface), else null. Call with lock() held.
kestrel::Surface* live(kestrel::Surface* surface);
// A live surface that has pixels, else null.
kestrel::Surface* withPixels(kestrel::Surface* surface);

}  // namespace mmfs2
