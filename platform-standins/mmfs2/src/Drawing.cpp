// The drawing services: rectangles, bitmaps from resources and blits.
#include <algorithm>
#include <cstdlib>

#include "CallLog.h"
#include "SurfacePixels.h"
#include "mmfs2/standin.h"

using kestrel::Surface;

namespace mmfs2 {
namespace {

RGBQUAD fromColorRef(COLORREF color) {
  return {BYTE(color >> 16), BYTE(color >> 8), BYTE(color), 0};
}

void fill(Surface& surface, Area area, COLORREF color) {
  Area visible = clipped(surface, area);
  if (visible.empty()) return;
  writeArea(surface, visible,
            std::vector<RGBQUAD>(static_cast<size_t>(visible.width) * visible.height, fromColorRef(color)));
}

enum BlitOperation : int32_t { kCopy = 0, kBlend = 1 };

// Source over target: `parameter` 0 keeps the source only, 128 the target only.
void blend(std::vector<RGBQUAD>& source, const std::vector<RGBQUAD>& target, int32_t parameter) {
  int weight = std::clamp(parameter, 0, 128);
  auto mix = [weight](BYTE s, BYTE t) { return BYTE((s * (128 - weight) + t * weight + 64) / 128); };
  for (size_t i = 0; i < source.size(); ++i) {
    source[i] = {mix(source[i].rgbBlue, target[i].rgbBlue), mix(source[i].rgbGreen, target[i].rgbGreen),
                 mix(source[i].rgbRed, target[i].rgbRed), mix(source[i].rgbReserved, target[i].rgbReserved)};
  }
}

// Copies source area `from` to (x, y) of the target, both clipped: the
// source to its pixels first, then the target. Reading the source before
// writing makes a blit of a surface onto itself safe.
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
  std::vector<RGBQUAD> pixels = readArea(*source, visible);
  if (operation == kBlend) blend(pixels, readArea(*target, onTarget), parameter);
  writeArea(*target, onTarget, pixels);
  return TRUE;
}

}  // namespace
}  // namespace mmfs2

using namespace mmfs2;

// Borders are drawn inside the rectangle; a border wider than half the
// rectangle covers it.
void KESTREL_STDCALL mmfs2DrawRectangle(Surface* surface, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                        COLORREF fillColor, int32_t borderWidth, COLORREF border, BOOL filled) {
  std::lock_guard<std::recursive_mutex> guard(lock());
  logCall("drawRectangle(%d,%d,%d,%d,0x%06X,%d,0x%06X,%d)", left, top, right, bottom, unsigned(fillColor), borderWidth,
          unsigned(border), filled);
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
}

// The surface takes the bitmap's size. It keeps its depth (and, at 8 bits,
// its palette) when it has pixels; a surface without any takes the bitmap's
// depth and palette (24 bits for depths the surfaces do not have).
BOOL KESTREL_STDCALL mmfs2LoadBitmap(Surface* surface, HINSTANCE module, int32_t id, int32_t flags) {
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
}

// Every mode copies; operation 1 blends (see blend), any other copies.
BOOL KESTREL_STDCALL mmfs2Blit(Surface* source, Surface* target, int32_t x, int32_t y, int32_t mode,
                               int32_t operation, int32_t parameter, int32_t flags) {
  std::lock_guard<std::recursive_mutex> guard(lock());
  logCall("blit(%d,%d,%d,%d,%d,%d)", x, y, mode, operation, parameter, flags);
  Surface* s = live(source);
  return blit(source, target, x, y, {0, 0, s ? s->width : 0, s ? s->height : 0}, operation, parameter);
}

BOOL KESTREL_STDCALL mmfs2BlitArea(Surface* source, Surface* target, int32_t x, int32_t y, int32_t sourceX,
                                   int32_t sourceY, int32_t width, int32_t height, int32_t mode, int32_t operation,
                                   int32_t parameter, int32_t flags) {
  std::lock_guard<std::recursive_mutex> guard(lock());
  logCall("blitArea(%d,%d,%d,%d,%d,%d,%d,%d,%d,%d)", x, y, sourceX, sourceY, width, height, mode, operation,
          parameter, flags);
  return blit(source, target, x, y, {sourceX, sourceY, width, height}, operation, parameter);
}

BOOL StandinMmfs2Fill(Surface* surface, COLORREF color) {
  std::lock_guard<std::recursive_mutex> guard(lock());
  Surface* s = withPixels(surface);
  if (!s) return FALSE;
  fill(*s, {0, 0, s->width, s->height}, color);
  return TRUE;
}
