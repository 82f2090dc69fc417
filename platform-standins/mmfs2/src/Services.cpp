// Set-up, device contexts and redraw requests: recorded in the call log,
// with what the stand-in can do about them.
#include <algorithm>
#include <cstring>

#include "CallLog.h"
#include "Guarded.h"
#include "mmfs2/standin.h"
#include "ServiceDefinitions.h"
#include "SurfacePixels.h"

using kestrel::Surface;
using namespace mmfs2;

// Answers the set-up, device context and redraw services, and the StandinMmfs2 calls that set a
// palette or read a surface's size and pixels. Each body runs inside guarded, which turns a C++
// exception into the failure value, and holds the one recursive lock. The mmfs2_ services log
// before they look at the surface, so a call that then does nothing is still recorded. Surfaces
// pass through withPixels, so null, dead and pixel-less ones end the call early. mmfs2_getDC and
// mmfs2_releaseDC share lentDc and lentDcPrevious, which the pixel code also uses while the DC is
// out.
void KESTREL_STDCALL mmfs2_setUpSurface(Surface*, int32_t value) {
  mmfs2::guarded([&] {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("setUp(%d)", value);
  });
}

// An 8-bit surface takes the palette of the window surface, or a grey ramp
// when the window has no palette.
void KESTREL_STDCALL mmfs2_setUp8BitSurface(Surface* surface, Surface* windowSurface, int32_t value) {
  mmfs2::guarded([&] {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("setUp8Bit(%d)", value);
    Surface* s = withPixels(surface);
    if (!s || s->depth != 8) return;
    Surface* window = withPixels(windowSurface);
    // paletteOf is also empty for a 24 or 32-bit window, so that case ends in the grey ramp too.
    std::vector<RGBQUAD> palette = window ? paletteOf(*window) : std::vector<RGBQUAD>();
    if (palette.empty()) palette = greyRamp();
    setPalette(*s, palette.data(), static_cast<int>(palette.size()));
  });
}

// The same DC again while one is lent out.
HDC KESTREL_STDCALL mmfs2_getDC(Surface* surface) {
  return mmfs2::guarded<HDC>(nullptr, [&]() -> HDC {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("getDC()");
    Surface* s = withPixels(surface);
    if (!s) return nullptr;
    if (!s->lentDc) {
      s->lentDc = CreateCompatibleDC(nullptr);
      // The bitmap stays selected here until release; the object it displaced is kept because it
      // must go back in before the DC is deleted.
      s->lentDcPrevious = SelectObject(s->lentDc, s->bitmap);
    }
    return s->lentDc;
  });
}

void KESTREL_STDCALL mmfs2_releaseDC(Surface* surface, HDC dc) {
  mmfs2::guarded([&] {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("releaseDC()");
    Surface* s = withPixels(surface);
    // Only the DC now lent out is taken back, so a second release or a foreign DC changes nothing.
    if (!s || !dc || s->lentDc != dc) return;
    SelectObject(dc, s->lentDcPrevious);
    DeleteDC(dc);
    s->lentDc = nullptr;
  });
}

void KESTREL_STDCALL mmfs2_prepareArea(Surface*, int32_t x, int32_t y, int32_t width, int32_t height, int32_t flags) {
  mmfs2::guarded([&] {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("prepareArea(%d,%d,%d,%d,%d)", x, y, width, height, flags);
  });
}

// A null rectangle asks for the whole window, as with InvalidateRect.
void KESTREL_STDCALL mmfs2_markForRedraw(int32_t windowId, const RECT* rect) {
  mmfs2::guarded([&] {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (rect)
      logCall("markForRedraw(%d,{%d,%d,%d,%d})", windowId, int(rect->left), int(rect->top), int(rect->right),
              int(rect->bottom));
    else
      logCall("markForRedraw(%d,null)", windowId);
  });
}

// TRUE means the arguments passed the checks; a count above 256 is accepted and setPalette uses
// the first 256 colours.
BOOL StandinMmfs2SetPalette(Surface* surface, const RGBQUAD* colors, int32_t count) {
  return mmfs2::guarded<BOOL>(FALSE, [&]() -> BOOL {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Surface* s = withPixels(surface);
    if (!s || s->depth != 8 || !colors || count <= 0) return FALSE;
    setPalette(*s, colors, count);
    return TRUE;
  });
}

int32_t StandinMmfs2SurfaceWidth(Surface* surface) {
  return mmfs2::guarded<int32_t>(0, [&]() -> int32_t {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Surface* s = withPixels(surface);
    return s ? s->width : 0;
  });
}

int32_t StandinMmfs2SurfaceHeight(Surface* surface) {
  return mmfs2::guarded<int32_t>(0, [&]() -> int32_t {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Surface* s = withPixels(surface);
    return s ? s->height : 0;
  });
}

// 24-bit rows are the surface's own; other depths are read as colours.
BOOL StandinMmfs2ReadPixels(Surface* surface, uint8_t* bgr, int32_t bufferSize) {
  return mmfs2::guarded<BOOL>(FALSE, [&]() -> BOOL {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Surface* s = withPixels(surface);
    // Computed in 64 bits because 30000 by 30000 pixels need 2,700,000,000 bytes, more than an
    // int32_t holds.
    if (!s || !bgr || bufferSize < 0 || static_cast<int64_t>(s->width) * s->height * 3 > bufferSize) return FALSE;
    if (s->depth == 24) {
      const PixelRows rows = rowsOf(*s);
      const size_t rowBytes = static_cast<size_t>(s->width) * 3;
      // Copied row by row because the surface pads its rows to four bytes and the caller's buffer
      // has no padding: at width 5, 15 bytes are copied from each 16-byte row.
      for (int32_t y = 0; y < s->height; ++y, bgr += rowBytes) std::memcpy(bgr, rows.at(0, y), rowBytes);
      return TRUE;
    }
    std::vector<RGBQUAD> pixels = readArea(*s, {0, 0, s->width, s->height});
    // readArea reports failure as an empty vector; nothing has been written to the caller's buffer
    // by then.
    if (pixels.empty()) return FALSE;
    for (const RGBQUAD& pixel : pixels) {
      *bgr++ = pixel.rgbBlue;
      *bgr++ = pixel.rgbGreen;
      *bgr++ = pixel.rgbRed;
    }
    return TRUE;
  });
}
