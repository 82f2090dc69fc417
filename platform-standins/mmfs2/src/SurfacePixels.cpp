/*
 * Makes, frees, reads and draws the pixels of surfaces, each a top-down DIB section held in the
 * surface's bitmap and bits. Drawing and palette access go through SurfaceDc, which borrows the
 * lent DC or makes a temporary one, while rowsOf hands out the memory itself. DibInfo describes
 * pixels to GDI for both creation and conversion. These functions take no lock and mostly leave
 * checks to their callers, so a surface needs pixels before it is read or drawn into.
 */
#include "SurfacePixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace mmfs2 {
namespace {

// A BITMAPINFO with room for a full colour table.
struct DibInfo {
  BITMAPINFOHEADER header{};
  RGBQUAD colors[256]{};

  DibInfo(int32_t width, int32_t height, int32_t depth) {
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = -height;  // top-down: row y is the y-th in memory
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(depth);
    header.biCompression = BI_RGB;
  }

  // The table may hold at most 256 entries, the size of colors. An empty one leaves biClrUsed at
  // 0, as 24 and 32-bit pixels need.
  void setColors(const std::vector<RGBQUAD>& table) {
    header.biClrUsed = static_cast<DWORD>(table.size());
    std::copy(table.begin(), table.end(), colors);
  }

  // Works because colors directly follows header, the layout GDI expects of a BITMAPINFO; a member
  // put between them would break it.
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

// A DC drawing into the surface: the one lent to the plug-in if it holds one
// (a bitmap is selected in one DC at a time), else a DC of our own.
class SurfaceDc {
 public:
  explicit SurfaceDc(kestrel::Surface& surface) : dc_(surface.lentDc) {
    if (dc_) return;
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, surface.bitmap);
    owned_ = true;
  }
  ~SurfaceDc() {
    // A lent DC keeps its bitmap selected for its holder; only a DC made here is undone.
    if (!owned_) return;
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  // A copy would delete the same DC twice.
  SurfaceDc(const SurfaceDc&) = delete;
  SurfaceDc& operator=(const SurfaceDc&) = delete;

  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
  bool owned_ = false;
};

DibInfo describe(kestrel::Surface& surface) {
  DibInfo info(surface.width, surface.height, surface.depth);
  info.setColors(paletteOf(surface));
  return info;
}

}  // namespace

// On a 100 by 25 surface, {-5, 10, 20, 20} becomes {0, 10, 15, 15}. An area wholly outside gives a
// width or height of zero or less, which Area::empty() catches. The sums are 64-bit so that a
// large x plus width cannot wrap.
Area clipped(const kestrel::Surface& surface, Area area) {
  int32_t left = std::max(area.x, 0), top = std::max(area.y, 0);
  int32_t right = std::min<int64_t>(int64_t{area.x} + area.width, surface.width);
  int32_t bottom = std::min<int64_t>(int64_t{area.y} + area.height, surface.height);
  return {left, top, right - left, bottom - top};
}

std::vector<RGBQUAD> greyRamp() {
  std::vector<RGBQUAD> ramp(256);
  for (int i = 0; i < 256; ++i) ramp[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
  return ramp;
}

bool createPixels(kestrel::Surface& surface, int32_t depth, int32_t width, int32_t height,
                  const std::vector<RGBQUAD>& palette) {
  // The old pixels go first, so a failed creation leaves the surface with none.
  releasePixels(surface);
  DibInfo info(width, height, depth);
  if (depth == 8) info.setColors(palette.empty() ? greyRamp() : palette);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, info.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return false;
  surface.bitmap = bitmap;
  surface.bits = static_cast<uint8_t*>(bits);
  surface.depth = depth;
  surface.width = width;
  surface.height = height;
  return true;
}

// A DC still lent to the plug-in goes with the pixels: it could not draw
// anywhere once they are gone.
void releasePixels(kestrel::Surface& surface) {
  if (surface.lentDc) {
    // The bitmap must leave the lent DC before DeleteObject below, since GDI does not delete a
    // bitmap that is still selected.
    SelectObject(surface.lentDc, surface.lentDcPrevious);
    DeleteDC(surface.lentDc);
    surface.lentDc = nullptr;
  }
  if (surface.bitmap) DeleteObject(surface.bitmap);
  surface.bitmap = nullptr;
  surface.bits = nullptr;
  surface.width = surface.height = 0;
}

std::vector<RGBQUAD> paletteOf(kestrel::Surface& surface) {
  // releasePixels leaves depth as it was, so depth alone does not prove that there is a bitmap.
  if (surface.depth != 8 || !surface.hasPixels()) return {};
  std::vector<RGBQUAD> table(256);
  SurfaceDc dc(surface);
  // GetDIBColorTable returns the number of entries it copied, 0 on failure, so a failure yields an
  // empty table.
  table.resize(GetDIBColorTable(dc.get(), 0, 256, table.data()));
  return table;
}

void setPalette(kestrel::Surface& surface, const RGBQUAD* colors, int count) {
  if (surface.depth != 8 || !surface.hasPixels() || count <= 0) return;
  SurfaceDc dc(surface);
  // A short list replaces only the first entries: 16 colours change 0 to 15 and leave the rest.
  // Pixels keep their indices, so what is already drawn changes colour.
  SetDIBColorTable(dc.get(), 0, static_cast<UINT>(std::min(count, 256)), colors);
}

// What can throw comes first, so that no DC or bitmap is left behind.
std::vector<RGBQUAD> readArea(kestrel::Surface& surface, Area area) {
  std::vector<RGBQUAD> pixels(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
  const DibInfo source = describe(surface);
  const DibInfo readerInfo(area.width, area.height, 32);
  void* bits = nullptr;
  HBITMAP reader = CreateDIBSection(nullptr, readerInfo.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = reader ? CreateCompatibleDC(nullptr) : nullptr;
  HGDIOBJ previous = dc ? SelectObject(dc, reader) : nullptr;
  // previous is set only if the bitmap, the DC and the selection all succeeded, so it stands for
  // all three here.
  const bool read =
      previous &&
      SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(area.width), static_cast<DWORD>(area.height), area.x, area.y, 0,
                        static_cast<UINT>(surface.height), surface.bits, source.info(), DIB_RGB_COLORS) != 0;
  // One copy is enough because 32-bit rows are multiples of four bytes and so have no padding.
  if (read) std::memcpy(pixels.data(), bits, pixels.size() * sizeof(RGBQUAD));
  if (previous) SelectObject(dc, previous);
  if (dc) DeleteDC(dc);
  if (reader) DeleteObject(reader);
  if (!read) pixels.clear();
  return pixels;
}

void writeArea(kestrel::Surface& surface, Area area, const RGBQUAD* pixels) {
  DibInfo info(area.width, area.height, 32);
  SurfaceDc dc(surface);
  SetDIBitsToDevice(dc.get(), area.x, area.y, static_cast<DWORD>(area.width), static_cast<DWORD>(area.height), 0, 0, 0,
                    static_cast<UINT>(area.height), pixels, info.info(), DIB_RGB_COLORS);
}

PixelRows rowsOf(kestrel::Surface& surface) {
  // GDI may batch drawing calls; without the flush the rows could lack the latest ones.
  GdiFlush();
  // Rows are rounded up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 units, 16 bytes.
  const size_t stride = (static_cast<size_t>(surface.width) * static_cast<size_t>(surface.depth) + 31) / 32 * 4;
  return {surface.bits, stride, static_cast<size_t>(surface.depth) / 8};
}

const void* packedDibBits(const BITMAPINFO* info) {
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // A negative height passes, as it marks a top-down DIB.
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB || header.biWidth <= 0 ||
      header.biHeight == 0)
    return nullptr;
  if (header.biBitCount != 8 && header.biBitCount != 24 && header.biBitCount != 32) return nullptr;
  // The colour table follows the header, whatever the header's size; an 8-bit
  // DIB that gives no count has a full one.
  DWORD colors = header.biClrUsed;
  if (header.biBitCount == 8 && colors == 0) colors = 256;
  if (colors > 256) return nullptr;
  // An 8-bit DIB with a 40-byte header and no colour count has its pixels at 40 + 256 * 4 = 1064;
  // a 24-bit one without colours, at 40.
  return reinterpret_cast<const BYTE*>(info) + header.biSize + colors * sizeof(RGBQUAD);
}

bool drawDib(kestrel::Surface& surface, const BITMAPINFO* info, const void* bits, int32_t x, int32_t y) {
  SurfaceDc dc(surface);
  // The height's sign only gives the row order, so the row count is its absolute value.
  UINT rows = static_cast<UINT>(std::abs(info->bmiHeader.biHeight));
  return SetDIBitsToDevice(dc.get(), x, y, static_cast<DWORD>(info->bmiHeader.biWidth), rows, 0, 0, 0, rows, bits, info,
                           DIB_RGB_COLORS) != 0;
}

}  // namespace mmfs2
