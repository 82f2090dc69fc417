/*
 * Bounds-checked reading of single pixels from an image's byte buffer.
 */
#include "simhost/Image.h"

#include "simhost/HostError.h"

namespace kestrel::simhost {

Pixel Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    throw HostError("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                    std::to_string(width) + "x" + std::to_string(height) + " image");
  }
  // Rows are packed without padding: in a 10-wide image, (2, 1) starts at byte 36.
  const uint8_t* pixel = &bgr[(size_t(y) * size_t(width) + size_t(x)) * 3];
  return Pixel{pixel[0], pixel[1], pixel[2]};
}

}  // namespace kestrel::simhost
