// SetDIBitsToDevice and StretchDIBits into the DIB section selected in a
// memory DC. Device coordinates are the target's pixels, y down from its top
// row, whatever the target's row order in memory.
//
// Source coordinates are DIB coordinates, whose origin is the DIB's first row
// in memory: the lower-left corner of a bottom-up DIB (ySrc counts rows from
// the bottom) and the upper-left corner of a top-down one. Either way the
// source rectangle is drawn upright.
#include <algorithm>

#include "DibTransfer.h"
#include "EntryPoint.h"

using namespace standin::gdi;

namespace {

// The top of a source rectangle, counted from the DIB's top row.
int64_t topOfSource(const DibFormat& format, int64_t ySrc, int64_t height) {
  return format.topDown ? ySrc : format.height - ySrc - height;
}

// A negative extent spans the `extent` positions before `origin`, reversed.
void normalise(int64_t& origin, int64_t& extent, bool& mirrored) {
  if (extent >= 0) return;
  origin += extent;
  extent = -extent;
  mirrored = !mirrored;
}

}  // namespace

// The scan lines startScan..startScan + scanLines - 1 (DIB coordinates) are in
// `bits`; only the part of the source rectangle that lies in them is drawn, so
// a caller can band a large DIB over several calls. Returns the number of
// those scan lines that lie in the DIB, 0 when nothing could be drawn.
int WINAPI SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                             UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT colorUse) {
  return standin::entry<int>(0, [&]() -> int {
    std::lock_guard<std::mutex> lock(gdiLock());
    DibSection* target = targetOf(dc);
    auto format = DibFormat::describe(info, colorUse);
    if (!target || !format || !bits || width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX ||
        startScan >= static_cast<UINT>(format->height))
      return 0;
    SourceDib source{*format, static_cast<const uint8_t*>(bits), static_cast<int>(startScan),
                     static_cast<int>(std::min<UINT>(scanLines, format->height - startScan))};
    if (source.scanCount == 0) return 0;
    AxisMapping columns{xSrc, width, width, false, format->width};
    AxisMapping rows{topOfSource(*format, ySrc, height), height, height, false, format->height};
    transfer(source, *target, xDest, yDest, columns, rows, Filter::Nearest);
    return source.scanCount;
  });
}

// Maps the source rectangle onto the destination rectangle; where the signs
// of the two widths (or heights) differ the picture is mirrored along that
// axis. HALFTONE averages the source pixels under each destination pixel;
// every other mode takes the source pixel under its centre, as COLORONCOLOR.
// Only SRCCOPY is supported; other raster operations fail. Returns the number
// of source scan lines, 0 on failure.
int WINAPI StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                         int srcHeight, const void* bits, const BITMAPINFO* info, UINT colorUse, DWORD rop) {
  return standin::entry<int>(0, [&]() -> int {
    std::lock_guard<std::mutex> lock(gdiLock());
    DibSection* target = targetOf(dc);
    auto format = DibFormat::describe(info, colorUse);
    if (!target || !format || !bits || rop != SRCCOPY || destWidth == 0 || destHeight == 0 || srcWidth == 0 ||
        srcHeight == 0)
      return 0;
    int64_t dx = xDest, dy = yDest, dw = destWidth, dh = destHeight;
    int64_t sx = xSrc, sy = ySrc, sw = srcWidth, sh = srcHeight;
    bool mirrorX = false, mirrorY = false;
    normalise(dx, dw, mirrorX);
    normalise(dy, dh, mirrorY);
    normalise(sx, sw, mirrorX);
    normalise(sy, sh, mirrorY);
    SourceDib source{*format, static_cast<const uint8_t*>(bits), 0, format->height};
    AxisMapping columns{sx, sw, dw, mirrorX, format->width};
    AxisMapping rows{topOfSource(*format, sy, sh), sh, dh, mirrorY, format->height};
    transfer(source, *target, dx, dy, columns, rows, stretchModeOf(dc) == HALFTONE ? Filter::Box : Filter::Nearest);
    return static_cast<int>(sh);
  });
}
