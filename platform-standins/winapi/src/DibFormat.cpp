#include "DibFormat.h"

#include <cstdlib>

namespace standin::gdi {

std::optional<DibFormat> DibFormat::describe(const BITMAPINFO* info, UINT usage) {
  if (!info || usage != DIB_RGB_COLORS) return std::nullopt;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biCompression != BI_RGB ||
      header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN)
    return std::nullopt;
  if (header.biBitCount != 8 && header.biBitCount != 24 && header.biBitCount != 32) return std::nullopt;
  DibFormat format;
  format.width = header.biWidth;
  format.height = std::abs(header.biHeight);
  format.topDown = header.biHeight < 0;
  format.bitCount = header.biBitCount;
  // A row longer than an int can count describes no bitmap a 32-bit process holds.
  const int64_t stride = (static_cast<int64_t>(format.width) * format.bitCount + 31) / 32 * 4;
  if (stride > INT32_MAX) return std::nullopt;
  format.stride = static_cast<int>(stride);
  // The table starts right after the header, whatever size the header is.
  format.colors = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + header.biSize);
  format.colorCount = static_cast<int>(header.biClrUsed);
  if (format.bitCount == 8 && format.colorCount == 0) format.colorCount = 256;
  if (format.colorCount > 256) return std::nullopt;
  return format;
}

}  // namespace standin::gdi
