// The palette index an RGB colour is drawn with on an 8-bit target: the
// closest colour of the table, the lowest index among equals. What a pixel
// becomes on an 8-bit DIB section, whatever the pipeline that made it.
#pragma once

#include <unordered_map>

#include "DibFormat.h"

namespace standin::gdi {

class PaletteMatcher {
 public:
  explicit PaletteMatcher(const DibFormat& format) : format_(format) {}

  uint8_t match(RGBQUAD color) {
    uint32_t key = color.rgbRed | color.rgbGreen << 8 | color.rgbBlue << 16;
    // Neighbouring pixels are mostly alike: the last answer saves the lookup.
    if (key == lastKey_) return lastIndex_;
    auto cached = cache_.find(key);
    uint8_t index = cached != cache_.end() ? cached->second : search(key, color);
    lastKey_ = key;
    lastIndex_ = index;
    return index;
  }

 private:
  uint8_t search(uint32_t key, RGBQUAD color) {
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int i = 0; i < format_.colorCount && bestDistance > 0; ++i) {
      const RGBQUAD& entry = format_.colors[i];
      int dr = entry.rgbRed - color.rgbRed, dg = entry.rgbGreen - color.rgbGreen, db = entry.rgbBlue - color.rgbBlue;
      int distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) {
        best = i;
        bestDistance = distance;
      }
    }
    cache_.emplace(key, static_cast<uint8_t>(best));
    return static_cast<uint8_t>(best);
  }

  const DibFormat& format_;
  std::unordered_map<uint32_t, uint8_t> cache_;
  uint32_t lastKey_ = UINT32_MAX;  // no colour has this key: its top byte is never set
  uint8_t lastIndex_ = 0;
};

}  // namespace standin::gdi
