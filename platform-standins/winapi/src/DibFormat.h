// What GDI needs to know about a device-independent bitmap: size, row order,
// pixel format and colour table. Shared by the source DIBs of the transfer
// functions and by DIB sections, which are DIBs too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "winapi/windows.h"

namespace standin::gdi {

struct DibFormat {
  int width = 0;
  int height = 0;  // always positive; see topDown
  bool topDown = false;
  int bitCount = 0;  // 8, 24 or 32
  int stride = 0;    // bytes per row, a multiple of 4
  // The colour table that follows the header: what 8-bit pixels index.
  const RGBQUAD* colors = nullptr;
  int colorCount = 0;

  // The format of `info`, if it is one the stand-in draws: BI_RGB with 8, 24
  // or 32 bits per pixel, colours given as RGB values (DIB_RGB_COLORS).
  static std::optional<DibFormat> describe(const BITMAPINFO* info, UINT usage);

  // The row in memory order (first stored row = 0) that shows as row `y`
  // counted from the top.
  int storedRow(int y) const { return topDown ? y : height - 1 - y; }
  size_t imageSize() const { return static_cast<size_t>(stride) * static_cast<size_t>(height); }
};

}  // namespace standin::gdi
