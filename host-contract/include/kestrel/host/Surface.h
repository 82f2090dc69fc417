// The host's surface services, from its runtime library MMFS2. This header is
// the plug-ins' one binding to them: whatever provides the functions (a thin
// import layer over the host's MMFS2, or a library of the same name) defines
// them with these signatures. Every call is synchronous on the host's thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kestrel/Platform.h"

#if defined(_WIN32) && defined(KESTREL_MMFS2_DLL_EXPORTS)
#define KESTREL_MMFS2_API extern "C" __declspec(dllexport)
#elif defined(_WIN32)
// Plain declarations, not dllimport: the functions may come from a DLL's
// import library or from an import layer linked into the plug-in.
#define KESTREL_MMFS2_API extern "C"
#else
#define KESTREL_MMFS2_API extern "C" __attribute__((visibility("default")))
#endif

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

// The window's surface, or null when the host has none for that window.
// `windowId` is RunHeader::windowId or the word at offset 12 of the editor's
// context. `which` 0 is the window's own surface.
KESTREL_MMFS2_API kestrel::Surface* KESTREL_STDCALL mmfs2WindowSurface(int32_t windowId, int32_t which);

KESTREL_MMFS2_API void KESTREL_STDCALL mmfs2ConstructSurface(kestrel::Surface* storage);
KESTREL_MMFS2_API void KESTREL_STDCALL mmfs2DestructSurface(kestrel::Surface* surface);

// Bits per pixel of a created surface (8, 24 or 32), or of a prototype; 0 for
// a surface without pixels.
KESTREL_MMFS2_API int32_t KESTREL_STDCALL mmfs2SurfaceDepth(kestrel::Surface* surface);

// Looks up the prototype that creates surfaces of `depth` bits; writes it to
// `*prototype` (null when there is none) and returns whether there is one.
KESTREL_MMFS2_API BOOL KESTREL_STDCALL mmfs2SurfacePrototype(kestrel::Surface** prototype, int32_t depth, int32_t type,
                                                             int32_t driver);

// A heap surface, or null; released by mmfs2DeleteSurface.
KESTREL_MMFS2_API kestrel::Surface* KESTREL_STDCALL mmfs2NewSurface();
KESTREL_MMFS2_API void KESTREL_STDCALL mmfs2DeleteSurface(kestrel::Surface* surface);

// Gives the surface pixels: width by height, in the format of `prototype` (one
// from mmfs2SurfacePrototype, or any surface with pixels, such as the window's), all
// black, replacing any it had. A width or height below 1 leaves the surface
// without pixels, and every later call on it does nothing.
KESTREL_MMFS2_API void KESTREL_STDCALL mmfs2CreateSurface(kestrel::Surface* surface, int32_t width, int32_t height,
                                                          kestrel::Surface* prototype);

// Set-up applied to a new display surface, called with 1 and then with 0.
KESTREL_MMFS2_API void KESTREL_STDCALL mmfs2SetUpSurface(kestrel::Surface* surface, int32_t value);
// Further set-up of an 8-bit display surface from the window surface.
KESTREL_MMFS2_API void KESTREL_STDCALL mmfs2SetUp8BitSurface(kestrel::Surface* surface, kestrel::Surface* windowSurface,
                                                             int32_t value);

// Fills (left, top)..(right, bottom), right and bottom excluded, with `fill`
// when `filled`, then draws a border of `borderWidth` pixels (none when 0)
// in `border` inside that rectangle, clipped to the surface. Colours are
// 0x00BBGGRR.
KESTREL_MMFS2_API void KESTREL_STDCALL mmfs2DrawRectangle(kestrel::Surface* surface, int32_t left, int32_t top,
                                                          int32_t right, int32_t bottom, COLORREF fill,
                                                          int32_t borderWidth, COLORREF border, BOOL filled);

// Replaces the surface's pixels by the bitmap resource `id` of `module`; the
// surface takes the bitmap's size. A surface with pixels keeps its depth, one
// without takes the bitmap's. FALSE when there is no such bitmap.
KESTREL_MMFS2_API BOOL KESTREL_STDCALL mmfs2LoadBitmap(kestrel::Surface* surface, HINSTANCE module, int32_t id,
                                                       int32_t flags);

// Copies the whole `source` onto `target` at (x, y), as mmfs2BlitArea does.
KESTREL_MMFS2_API BOOL KESTREL_STDCALL mmfs2Blit(kestrel::Surface* source, kestrel::Surface* target, int32_t x,
                                                 int32_t y, int32_t mode, int32_t operation, int32_t parameter,
                                                 int32_t flags);

// Copies width by height pixels of `source` from (sourceX, sourceY) onto
// `target` at (x, y), combined as `mode`, `operation` and `parameter` say
// (operation 0 is a plain copy), clipped to both surfaces and converted
// between their depths. Operation 1 blends: `parameter` 0 gives the source,
// 128 the target, values between mix them.
KESTREL_MMFS2_API BOOL KESTREL_STDCALL mmfs2BlitArea(kestrel::Surface* source, kestrel::Surface* target, int32_t x,
                                                     int32_t y, int32_t sourceX, int32_t sourceY, int32_t width,
                                                     int32_t height, int32_t mode, int32_t operation, int32_t parameter,
                                                     int32_t flags);

// A GDI device context that draws into the surface's pixels; give it back
// with mmfs2ReleaseDC before the surface is blitted.
KESTREL_MMFS2_API HDC KESTREL_STDCALL mmfs2GetDC(kestrel::Surface* surface);
KESTREL_MMFS2_API void KESTREL_STDCALL mmfs2ReleaseDC(kestrel::Surface* surface, HDC dc);

// Announces that (x, y, width, height) of the window surface is about to be
// drawn; called right before an object blits itself there.
KESTREL_MMFS2_API void KESTREL_STDCALL mmfs2PrepareArea(kestrel::Surface* windowSurface, int32_t x, int32_t y,
                                                        int32_t width, int32_t height, int32_t flags);

// Asks the host to show `rect` of the window again at the next refresh.
KESTREL_MMFS2_API void KESTREL_STDCALL mmfs2MarkForRedraw(int32_t windowId, const RECT* rect);
