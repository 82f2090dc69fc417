// The host's surface library, as a host has it loaded before any plug-in: the
// one the process has already (a test may load a library of its own first),
// else the MMFS2 stand-in from the program's folder. The plug-ins bind its
// services by ordinal themselves; the host uses only the stand-in's
// extensions (mmfs2/standin.h), bound by name, to own window surfaces and
// read them back.
#pragma once

#include <cstdint>

#include "kestrel/Platform.h"

namespace kestrel {
struct Surface;
}

namespace kestrel::simhost {

struct WindowSurfaceHooks {
  kestrel::Surface* (*create)(int32_t windowId, int32_t width, int32_t height, int32_t depth);
  BOOL (*destroy)(int32_t windowId);
  BOOL (*fill)(kestrel::Surface* surface, COLORREF color);
  int32_t (*width)(kestrel::Surface* surface);
  int32_t (*height)(kestrel::Surface* surface);
  BOOL (*readPixels)(kestrel::Surface* surface, uint8_t* bgr, int32_t bufferSize);
};

// Loads the surface library when the process has none; throws HostError when
// it cannot. Null when the library has no window surfaces for the host (a
// library that is not the stand-in): frames then run without a picture of
// their window.
const WindowSurfaceHooks* windowSurfaceHooks();

}  // namespace kestrel::simhost
