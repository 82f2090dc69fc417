/*
 * Fills in the header GDI needs to read a picture's rows directly from memory, without
 * compression.
 */
#include "DibHeader.h"

#include <cstdlib>

namespace kestrel {

void BuildDibHeader(DibHeader& header, int32_t width, int32_t height, int32_t bitsPerPixel, int32_t origin) {
  BITMAPINFOHEADER& bitmap = header.bmiHeader;
  bitmap.biSize = sizeof(BITMAPINFOHEADER);
  bitmap.biWidth = width;
  // The sign comes from the origin alone: a height of -480 with origin 1 still gives 480.
  bitmap.biHeight = origin == 0 ? -std::abs(height) : std::abs(height);
  bitmap.biPlanes = 1;
  bitmap.biBitCount = WORD(bitsPerPixel);
  bitmap.biCompression = BI_RGB;
  bitmap.biSizeImage = 0;
  bitmap.biXPelsPerMeter = 0;
  bitmap.biYPelsPerMeter = 0;
  bitmap.biClrUsed = 0;
  bitmap.biClrImportant = 0;

  if (bitsPerPixel == 8) {
    for (int level = 0; level < 256; ++level) {
      header.bmiColors[level] = RGBQUAD{BYTE(level), BYTE(level), BYTE(level), 0};
    }
  }
}

}  // namespace kestrel
