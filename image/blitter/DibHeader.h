// The device-independent-bitmap description of an 8-bit picture, as GDI's
// transfers take it: the bitmap header and room for a full palette, built on
// the caller's stack for every transfer.
#pragma once

#include <cstdint>

#include "kestrel/Platform.h"

namespace kestrel {

// BITMAPINFO with all 256 palette entries; GDI reads the palette only for
// 8-bit pictures.
struct DibHeader {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];

  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};
static_assert(sizeof(DibHeader) == 1064, "header and 256 palette entries");

// `origin` 0 means rows stored top-down (a negative height for GDI), any other
// value bottom-up. 8 bits per pixel get a grey ramp as palette; deeper
// pictures leave the palette unwritten.
void BuildDibHeader(DibHeader& header, int32_t width, int32_t height, int32_t bitsPerPixel, int32_t origin);

}  // namespace kestrel
