// Extensions of the MMFS2 stand-in for the simulated host and the tests: the
// window surfaces the host owns, reading any surface's pixels back, and the
// log of every surface service a plug-in called. None of these calls is
// logged. Plain C calls (not stdcall), like the Win32 stand-in's extensions.
#pragma once

#include "kestrel/host/Surface.h"

#if defined(_WIN32) && defined(KESTREL_MMFS2_DLL_EXPORTS)
#define MMFS2_STANDIN_EXPORT extern "C" __declspec(dllexport)
#elif defined(_WIN32)
#define MMFS2_STANDIN_EXPORT extern "C"
#else
#define MMFS2_STANDIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The surface of window `windowId`, width by height pixels of 8, 24 or 32
// bits, all black (an 8-bit one with a grey ramp as palette); replaces an
// earlier one of that id. Null for a size below 1 or another depth.
MMFS2_STANDIN_EXPORT kestrel::Surface* StandinMmfs2CreateWindowSurface(int32_t windowId, int32_t width, int32_t height,
                                                                       int32_t depth);
MMFS2_STANDIN_EXPORT BOOL StandinMmfs2DestroyWindowSurface(int32_t windowId);

// The colour table of an 8-bit surface (at most 256 entries from index 0).
MMFS2_STANDIN_EXPORT BOOL StandinMmfs2SetPalette(kestrel::Surface* surface, const RGBQUAD* colors, int32_t count);

// Fills a whole surface with one colour (0x00BBGGRR), as the host clears a
// window before a frame is drawn.
MMFS2_STANDIN_EXPORT BOOL StandinMmfs2Fill(kestrel::Surface* surface, COLORREF color);

// Size of a surface's pixels; 0 for a surface without pixels or an unknown one.
MMFS2_STANDIN_EXPORT int32_t StandinMmfs2SurfaceWidth(kestrel::Surface* surface);
MMFS2_STANDIN_EXPORT int32_t StandinMmfs2SurfaceHeight(kestrel::Surface* surface);

// The pixels as 24-bit rows, top row first, each pixel blue, green, red, rows
// of exactly width * 3 bytes. Fails when `bufferSize` is smaller than
// width * height * 3 or the surface has no pixels.
MMFS2_STANDIN_EXPORT BOOL StandinMmfs2ReadPixels(kestrel::Surface* surface, uint8_t* bgr, int32_t bufferSize);

// Surfaces made by mmfs2_constructSurface or mmfs2_newSurface and not yet
// destructed or deleted, for leak checks.
MMFS2_STANDIN_EXPORT int32_t StandinMmfs2LiveSurfaceCount();

// The log of surface services in call order, one line per call, e.g.
// "windowSurface(1,0)", "create(32,32)", "blitArea(0,0,0,0,32,32,0,0,0,0)",
// "markForRedraw(1,{0,0,32,32})". It keeps the latest 65536 calls. Texts stay
// valid until the next call into the library.
MMFS2_STANDIN_EXPORT int32_t StandinMmfs2CallCount();
MMFS2_STANDIN_EXPORT const char* StandinMmfs2Call(int32_t index);
// All lines, each ended by '\n'.
MMFS2_STANDIN_EXPORT const char* StandinMmfs2CallLog();
MMFS2_STANDIN_EXPORT void StandinMmfs2ClearCallLog();
