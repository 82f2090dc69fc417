// Pixel work on surfaces. Surfaces are DIB sections, so reading, writing and
// converting between depths go through SetDIBitsToDevice like any other
// drawing; work that converts nothing (a copy between surfaces of one depth,
// a fill once its first pixel is made) moves whole rows of the bits.
#pragma once

#include <vector>

#include "SurfaceObject.h"

namespace mmfs2 {

struct Area {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
};

// The part of `area` inside the surface.
Area clipped(const kestrel::Surface& surface, Area area);

// Gives the surface width by height pixels of `depth` bits, black, replacing
// any it had; an 8-bit surface gets `palette` (a grey ramp when empty).
bool createPixels(kestrel::Surface& surface, int32_t depth, int32_t width, int32_t height,
                  const std::vector<RGBQUAD>& palette);
void releasePixels(kestrel::Surface& surface);

std::vector<RGBQUAD> greyRamp();
// The colour table of an 8-bit surface; empty for other depths.
std::vector<RGBQUAD> paletteOf(kestrel::Surface& surface);
void setPalette(kestrel::Surface& surface, const RGBQUAD* colors, int count);

// The pixels of `area` (inside the surface) as top-down 32-bit BGRX.
std::vector<RGBQUAD> readArea(kestrel::Surface& surface, Area area);
// Puts top-down 32-bit BGRX pixels of area's size at area's place.
void writeArea(kestrel::Surface& surface, Area area, const RGBQUAD* pixels);

// A surface's own pixels, top row first, `stride` bytes from one row to the
// next. Getting them lets GDI finish what it was drawing into them.
struct PixelRows {
  uint8_t* bits;
  size_t stride;
  size_t bytesPerPixel;

  uint8_t* at(int32_t x, int32_t y) const {
    return bits + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * bytesPerPixel;
  }
};
PixelRows rowsOf(kestrel::Surface& surface);
// Where the pixels of a packed DIB (a BITMAPINFO followed by its colour table
// and its bits, as an RT_BITMAP resource holds it) begin; null for a DIB the
// surfaces do not take: other than uncompressed 8, 24 or 32 bits per pixel.
const void* packedDibBits(const BITMAPINFO* info);
// Draws a whole DIB with its top-left corner at (x, y).
bool drawDib(kestrel::Surface& surface, const BITMAPINFO* info, const void* bits, int32_t x, int32_t y);

}  // namespace mmfs2
