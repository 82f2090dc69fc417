// The one pixel pipeline behind SetDIBitsToDevice and StretchDIBits: every
// destination pixel is the weighted average of the source pixels that feed it.
// A plain copy and nearest-neighbour stretching give each destination pixel
// one source pixel; HALFTONE gives it the source pixels under its area.
#pragma once

#include <vector>

#include "DibFormat.h"
#include "GdiObjects.h"

namespace standin::gdi {

// A source DIB whose memory holds only the scan lines firstScan onwards
// (counted in memory order), as SetDIBitsToDevice allows for banding.
struct SourceDib {
  DibFormat format;
  const uint8_t* bits = nullptr;
  int firstScan = 0;
  int scanCount = 0;

  // The pixels of row `y` counted from the top, null when that row is not in
  // memory.
  const uint8_t* row(int y) const;
};

// How one axis of the destination rectangle maps onto the source: the
// destination's `destinationLength` positions take the source's
// `sourceLength` positions from `sourceStart` on, reversed when `mirrored`.
// `sourceLimit` is the size of the source image along this axis.
struct AxisMapping {
  int64_t sourceStart;
  int64_t sourceLength;
  int64_t destinationLength;
  bool mirrored;
  int sourceLimit;
};

enum class Filter {
  Nearest,  // the source pixel under the centre of each destination pixel
  Box,      // the source pixels under it, weighted by how much of each is
};

// Draws the destination rectangle whose top-left corner is (x, y) and whose
// axes map onto `source` as `columns` and `rows` say, clipped to `target`.
void transfer(const SourceDib& source, DibSection& target, int64_t x, int64_t y, const AxisMapping& columns,
              const AxisMapping& rows, Filter filter);

}  // namespace standin::gdi
