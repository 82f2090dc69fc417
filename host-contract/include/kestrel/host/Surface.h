// The host's surface services, from its runtime library MMFS2. The host has
// that library loaded before it loads a plug-in, and its functions are bound
// by ordinal: this header is the one binding table, naming each service with
// its calling convention and signature. The ordinals are the host's and come
// from a binding file beside the plug-ins (kestrel/SurfaceBinding.h); nothing
// imports the services by name. Every call is synchronous on the host's
// thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kestrel/Platform.h"

namespace kestrel {

// A host surface. Temporary surfaces live in storage of the caller
// (SurfaceStorage, constructed and destructed in place); the display surface of
// an image object comes from newSurface and goes back through deleteSurface.
struct Surface;

struct SurfaceStorage {
  alignas(8) uint8_t bytes[64];
  Surface* surface() { return reinterpret_cast<Surface*>(bytes); }
};

}  // namespace kestrel

// X(name, calling convention, argument count, result type, (parameter list)),
// in the order of the host's documentation. The name is the one the binding
// file gives an ordinal to; the argument count is part of the contract, since
// a stdcall callee removes exactly that many 32-bit words from the stack.
//
// windowSurface: the window's surface, or null when the host has none for
// that window. `windowId` is RunHeader::windowId or the word at offset 12 of
// the editor's context; `which` 0 is the window's own surface.
// constructSurface, destructSurface: a surface in storage of the caller.
// surfaceDepth: bits per pixel of a created surface (8, 24 or 32) or of a
// prototype; 0 for a surface without pixels.
// surfacePrototype: writes the prototype that creates surfaces of `depth`
// bits to `*prototype` (null when there is none) and returns whether there
// is one.
// newSurface, deleteSurface: a heap surface, or null.
// createSurface: gives the surface width by height pixels in the format of
// `prototype` (one from surfacePrototype, or any surface with pixels), all
// black, replacing any it had. A width or height below 1 leaves it without
// pixels, and every later call on it does nothing.
// setUpSurface: set-up of a new display surface, called with 1, then with 0.
// setUp8BitSurface: further set-up of an 8-bit display surface from the
// window surface.
// drawRectangle: fills (left, top)..(right, bottom), right and bottom
// excluded, with `fill` when `filled`, then draws a border of `borderWidth`
// pixels (none when 0) in `border` inside it, clipped. Colours are 0x00BBGGRR.
// loadBitmap: replaces the surface's pixels by bitmap resource `id` of
// `module`; the surface takes the bitmap's size (a surface with pixels keeps
// its depth). FALSE when there is no such bitmap.
// blit: copies the whole `source` onto `target` at (x, y), as blitArea does.
// blitArea: copies width by height pixels of `source` from (sourceX,
// sourceY) onto `target` at (x, y), combined as `mode`, `operation` and
// `parameter` say (operation 0 copies; 1 blends: `parameter` 0 gives the
// source, 128 the target), clipped to both and converted between depths.
// getDC, releaseDC: a GDI context drawing into the surface's pixels, given
// back before the surface is blitted.
// prepareArea: announces that (x, y, width, height) of the window surface is
// about to be drawn, right before an object blits itself there.
// markForRedraw: asks the host to show `rect` of the window again.
#define KESTREL_SURFACE_SERVICES(X)                                                                                  \
  X(windowSurface, KESTREL_STDCALL, 2, kestrel::Surface*, (int32_t windowId, int32_t which))                         \
  X(constructSurface, KESTREL_STDCALL, 1, void, (kestrel::Surface * storage))                                        \
  X(destructSurface, KESTREL_STDCALL, 1, void, (kestrel::Surface * surface))                                         \
  X(surfaceDepth, KESTREL_STDCALL, 1, int32_t, (kestrel::Surface * surface))                                         \
  X(surfacePrototype, KESTREL_STDCALL, 4, BOOL,                                                                      \
    (kestrel::Surface * *prototype, int32_t depth, int32_t type, int32_t driver))                                    \
  X(newSurface, KESTREL_STDCALL, 0, kestrel::Surface*, ())                                                           \
  X(deleteSurface, KESTREL_STDCALL, 1, void, (kestrel::Surface * surface))                                           \
  X(createSurface, KESTREL_STDCALL, 4, void,                                                                         \
    (kestrel::Surface * surface, int32_t width, int32_t height, kestrel::Surface * prototype))                       \
  X(setUpSurface, KESTREL_STDCALL, 2, void, (kestrel::Surface * surface, int32_t value))                             \
  X(setUp8BitSurface, KESTREL_STDCALL, 3, void,                                                                      \
    (kestrel::Surface * surface, kestrel::Surface * windowSurface, int32_t value))                                   \
  X(drawRectangle, KESTREL_STDCALL, 9, void,                                                                         \
    (kestrel::Surface * surface, int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF fill,            \
     int32_t borderWidth, COLORREF border, BOOL filled))                                                             \
  X(loadBitmap, KESTREL_STDCALL, 4, BOOL, (kestrel::Surface * surface, HINSTANCE module, int32_t id, int32_t flags)) \
  X(blit, KESTREL_STDCALL, 8, BOOL,                                                                                  \
    (kestrel::Surface * source, kestrel::Surface * target, int32_t x, int32_t y, int32_t mode, int32_t operation,    \
     int32_t parameter, int32_t flags))                                                                              \
  X(blitArea, KESTREL_STDCALL, 12, BOOL,                                                                             \
    (kestrel::Surface * source, kestrel::Surface * target, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY,   \
     int32_t width, int32_t height, int32_t mode, int32_t operation, int32_t parameter, int32_t flags))              \
  X(getDC, KESTREL_STDCALL, 1, HDC, (kestrel::Surface * surface))                                                    \
  X(releaseDC, KESTREL_STDCALL, 2, void, (kestrel::Surface * surface, HDC dc))                                       \
  X(prepareArea, KESTREL_STDCALL, 6, void,                                                                           \
    (kestrel::Surface * windowSurface, int32_t x, int32_t y, int32_t width, int32_t height, int32_t flags))          \
  X(markForRedraw, KESTREL_STDCALL, 2, void, (int32_t windowId, const RECT* rect))

namespace kestrel {

// The services as bound: one function pointer each, in the table's order.
struct SurfaceServices {
#define KESTREL_SURFACE_SERVICE_POINTER(name, convention, arguments, result, parameters) \
  result(convention* name) parameters;
  KESTREL_SURFACE_SERVICES(KESTREL_SURFACE_SERVICE_POINTER)
#undef KESTREL_SURFACE_SERVICE_POINTER
};

// The services' names, in the table's order: what a binding file names.
inline constexpr const char* kSurfaceServiceNames[] = {
#define KESTREL_SURFACE_SERVICE_NAME(name, convention, arguments, result, parameters) #name,
    KESTREL_SURFACE_SERVICES(KESTREL_SURFACE_SERVICE_NAME)
#undef KESTREL_SURFACE_SERVICE_NAME
};
inline constexpr int kSurfaceServiceCount = int(sizeof kSurfaceServiceNames / sizeof kSurfaceServiceNames[0]);

static_assert(sizeof(SurfaceServices) == kSurfaceServiceCount * sizeof(void*),
              "one pointer per service, nothing between them");

// The name of the host's surface library as a loaded module.
inline constexpr char kSurfaceLibraryModule[] = "MMFS2.dll";

}  // namespace kestrel
