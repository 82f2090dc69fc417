// Memory device contexts and DIB sections. A DC draws into the DIB section
// selected in it; a fresh DC holds the stock 1 by 1 monochrome bitmap, as on
// Windows, which the stand-in cannot draw into.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "DibFormat.h"

namespace standin::gdi {

struct DibSection {
  DibFormat format;  // format.colors points into `colors`
  std::vector<RGBQUAD> colors;
  std::unique_ptr<uint8_t[]> bits;
  HDC selectedIn = nullptr;
};

// Held by every GDI entry point for its whole call.
std::mutex& gdiLock();

// The DIB section that `dc` draws into, or null (not a DC, or the stock
// bitmap is selected). Call with gdiLock held.
DibSection* targetOf(HDC dc);

// The stretch mode of `dc`, 0 when it is not a DC. Call with gdiLock held.
int stretchModeOf(HDC dc);

}  // namespace standin::gdi
