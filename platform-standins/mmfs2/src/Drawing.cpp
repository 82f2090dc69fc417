// The drawing services: rectangles, bitmaps from resources and blits.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CallLog.h"
#include "Guarded.h"
#include "mmfs2/standin.h"
#include "ServiceDefinitions.h"
#include "SurfacePixels.h"

using kestrel::Surface;

namespace mmfs2 {
namespace {

RGBQUAD fromColorRef(COLORREF color) { return {BYTE(color >> 16), BYTE(color >> 8), BYTE(color), 0}; }

// The first pixel takes the colour through GDI, which makes it what the
// surface's depth and palette hold; the rest of the area is copies of it, a
// row built by doubling and then row after row.
void fill(Surface& surface, Area area, COLORREF color) {
  Area visible = clipped(surface, area);
  if (visible.empty()) return;
  const RGBQUAD pixel = fromColorRef(color);
  writeArea(surface, {visible.x, visible.y, 1, 1}, &pixel);
  const PixelRows rows = rowsOf(surface);
  uint8_t* first = rows.at(visible.x, visible.y);
  const size_t rowBytes = static_cast<size_t>(visible.width) * rows.bytesPerPixel;
  for (size_t done = rows.bytesPerPixel; done < rowBytes; done *= 2)
    std::memcpy(first + done, first, std::min(done, rowBytes - done));
  for (int32_t y = 1; y < visible.height; ++y) std::memcpy(rows.at(visible.x, visible.y + y), first, rowBytes);
}

enum BlitOperation : int32_t { kCopy = 0, kBlend = 1 };

// Source over target, byte by byte into the target: `parameter` 0 keeps the
// source only, 128 the target only.
void blend(const uint8_t* source, uint8_t* target, size_t bytes, int32_t parameter) {
  const int weight = std::clamp(parameter, 0, 128);
  for (size_t i = 0; i < bytes; ++i) target[i] = uint8_t((source[i] * (128 - weight) + target[i] * weight + 64) / 128);
}

// Between surfaces of one depth whose pixels are colours, nothing converts:
// rows are copied, or blended, as they are. On one surface the rows go in the
// order that reads each before it is written over, and a blended row is read
// out first, since source and target may overlap within it.
void blitRows(Surface& source, Surface& target, Area from, Area to, bool blended, int32_t parameter) {
  const PixelRows in = rowsOf(source), out = rowsOf(target);
  const size_t rowBytes = static_cast<size_t>(from.width) * in.bytesPerPixel;
  const bool sameSurface = &source == &target;
  const bool upwards = sameSurface && to.y > from.y;
  std::vector<uint8_t> sourceRow;
  for (int32_t i = 0; i < from.height; ++i) {
    const int32_t row = upwards ? from.height - 1 - i : i;
    const uint8_t* pixels = in.at(from.x, from.y + row);
    uint8_t* onTarget = out.at(to.x, to.y + row);
    if (!blended) {
      std::memmove(onTarget, pixels, rowBytes);
      continue;
    }
    if (sameSurface) {
      sourceRow.assign(pixels, pixels + rowBytes);
      pixels = sourceRow.data();
    }
    blend(pixels, onTarget, rowBytes, parameter);
  }
}

// Other depths, and palettes, convert through GDI: both areas are read as
// colours before anything is written. An area that cannot be read (no memory
// for it) is not drawn.
void blitThroughColours(Surface& source, Surface& target, Area from, Area to, bool blended, int32_t parameter) {
  std::vector<RGBQUAD> pixels = readArea(source, from);
  if (pixels.empty()) return;
  if (blended) {
    std::vector<RGBQUAD> under = readArea(target, to);
    if (under.size() != pixels.size()) return;
    blend(reinterpret_cast<const uint8_t*>(pixels.data()), reinterpret_cast<uint8_t*>(under.data()),
          under.size() * sizeof(RGBQUAD), parameter);
    pixels.swap(under);
  }
  writeArea(target, to, pixels.data());
}

// Copies source area `from` to (x, y) of the target, both clipped: the
// source to its pixels first, then the target. A blit of a surface onto
// itself reads every pixel before it writes over it.
BOOL blit(Surface* sourceSurface, Surface* targetSurface, int32_t x, int32_t y, Area from, int32_t operation,
          int32_t parameter) {
  Surface* source = withPixels(sourceSurface);
  Surface* target = withPixels(targetSurface);
  if (!source || !target) return FALSE;
  Area visible = clipped(*source, from);
  x += visible.x - from.x;
  y += visible.y - from.y;
  Area onTarget = clipped(*target, {x, y, visible.width, visible.height});
  if (onTarget.empty()) return TRUE;
  visible = {visible.x + onTarget.x - x, visible.y + onTarget.y - y, onTarget.width, onTarget.height};
  const bool blended = operation == kBlend;
  if (source->depth == target->depth && source->depth != 8)
    blitRows(*source, *target, visible, onTarget, blended, parameter);
  else
    blitThroughColours(*source, *target, visible, onTarget, blended, parameter);
  return TRUE;
}

}  // namespace
}  // namespace mmfs2

using namespace mmfs2;

// Borders are drawn inside the rectangle; a border wider than half the
// rectangle covers it.
void KESTREL_STDCALL mmfs2_drawRectangle(Surface* surface, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                         COLORREF fillColor, int32_t borderWidth, COLORREF border, BOOL filled) {
  mmfs2::guarded([&] {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("drawRectangle(%d,%d,%d,%d,0x%06X,%d,0x%06X,%d)", left, top, right, bottom, unsigned(fillColor),
            borderWidth, unsigned(border), filled);
    Surface* s = withPixels(surface);
    if (!s || right <= left || bottom <= top) return;
    int32_t width = right - left, height = bottom - top;
    if (filled) fill(*s, {left, top, width, height}, fillColor);
    if (borderWidth <= 0) return;
    int32_t across = std::min(borderWidth, width), down = std::min(borderWidth, height);
    fill(*s, {left, top, width, down}, border);
    fill(*s, {left, bottom - down, width, down}, border);
    fill(*s, {left, top, across, height}, border);
    fill(*s, {right - across, top, across, height}, border);
  });
}

// The surface takes the bitmap's size. It keeps its depth (and, at 8 bits,
// its palette) when it has pixels; a surface without any takes the bitmap's
// depth and palette (24 bits for depths the surfaces do not have).
BOOL KESTREL_STDCALL mmfs2_loadBitmap(Surface* surface, HINSTANCE module, int32_t id, int32_t flags) {
  return mmfs2::guarded<BOOL>(FALSE, [&]() -> BOOL {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("loadBitmap(%d,%d)", id, flags);
    Surface* s = live(surface);
    if (!s || s->inert || s->kind == Surface::Kind::Prototype) return FALSE;
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
    auto* info = resource ? static_cast<const BITMAPINFO*>(LockResource(LoadResource(module, resource))) : nullptr;
    const void* bits = info ? packedDibBits(info) : nullptr;
    if (!bits) return FALSE;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    std::vector<RGBQUAD> palette = paletteOf(*s);
    int32_t depth = s->depth;
    if (!s->hasPixels()) {
      depth = header.biBitCount == 8 || header.biBitCount == 32 ? header.biBitCount : 24;
      // The colour table follows the header, whatever the header's size.
      auto* colors = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + header.biSize);
      if (depth == 8) palette.assign(colors, static_cast<const RGBQUAD*>(bits));
    }
    if (!createPixels(*s, depth, header.biWidth, std::abs(header.biHeight), palette)) return FALSE;
    return drawDib(*s, info, bits, 0, 0);
  });
}

// Every mode copies; operation 1 blends (see blend), any other copies.
BOOL KESTREL_STDCALL mmfs2_blit(Surface* source, Surface* target, int32_t x, int32_t y, int32_t mode, int32_t operation,
                                int32_t parameter, int32_t flags) {
  return mmfs2::guarded<BOOL>(FALSE, [&]() -> BOOL {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("blit(%d,%d,%d,%d,%d,%d)", x, y, mode, operation, parameter, flags);
    Surface* s = live(source);
    return blit(source, target, x, y, {0, 0, s ? s->width : 0, s ? s->height : 0}, operation, parameter);
  });
}

BOOL KESTREL_STDCALL mmfs2_blitArea(Surface* source, Surface* target, int32_t x, int32_t y, int32_t sourceX,
                                    int32_t sourceY, int32_t width, int32_t height, int32_t mode, int32_t operation,
                                    int32_t parameter, int32_t flags) {
  return mmfs2::guarded<BOOL>(FALSE, [&]() -> BOOL {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("blitArea(%d,%d,%d,%d,%d,%d,%d,%d,%d,%d)", x, y, sourceX, sourceY, width, height, mode, operation,
            parameter, flags);
    return blit(source, target, x, y, {sourceX, sourceY, width, height}, operation, parameter);
  });
}

BOOL StandinMmfs2Fill(Surface* surface, COLORREF color) {
  return mmfs2::guarded<BOOL>(FALSE, [&]() -> BOOL {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Surface* s = withPixels(surface);
    if (!s) return FALSE;
    fill(*s, {0, 0, s->width, s->height}, color);
    return TRUE;
  });
}
