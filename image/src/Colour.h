// Host colours are 0x00BBGGRR; Kestrel pictures keep their channels in blue,
// green, red order, and a one-channel picture takes the first value as its
// grey level.
#pragma once

#include <cstdint>

#include "cv-legacy/cv-legacy.h"

namespace kestrel::image {

inline CvScalar pictureColour(int32_t hostColour) {
  const uint32_t bits = uint32_t(hostColour);
  return cvScalar((bits >> 16) & 0xFF, (bits >> 8) & 0xFF, bits & 0xFF, 0);
}

}  // namespace kestrel::image
