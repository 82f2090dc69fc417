// GDI handles come from one counter for DCs and bitmaps and are never reused,
// so a deleted or foreign handle is recognised and fails as on Windows.
#include "GdiObjects.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "EntryPoint.h"
#include "winapi/standin.h"

namespace standin::gdi {
namespace {

struct DeviceContext {
  HGDIOBJ selected = nullptr;
  int stretchMode = BLACKONWHITE;
};

struct GdiRegistry {
  std::map<ULONG_PTR, DeviceContext> dcs;
  std::map<ULONG_PTR, DibSection> bitmaps;
  ULONG_PTR nextHandle = 0x00400000;

  ULONG_PTR newHandle() {
    ULONG_PTR handle = nextHandle;
    nextHandle += 4;
    return handle;
  }
};

GdiRegistry& registry() {
  static GdiRegistry instance;
  return instance;
}

// Selectable in any number of DCs; deleting it does nothing.
const HGDIOBJ kStockBitmap = reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>(0x003F0000));

template <typename Object>
Object* find(std::map<ULONG_PTR, Object>& objects, const void* handle) {
  auto it = objects.find(reinterpret_cast<ULONG_PTR>(handle));
  return it == objects.end() ? nullptr : &it->second;
}

DeviceContext* findDc(HDC dc) { return find(registry().dcs, dc); }
DibSection* findBitmap(HGDIOBJ object) { return find(registry().bitmaps, object); }

}  // namespace

std::mutex& gdiLock() {
  static std::mutex lock;
  return lock;
}

DibSection* targetOf(HDC dc) {
  DeviceContext* context = findDc(dc);
  return context ? findBitmap(context->selected) : nullptr;
}

int stretchModeOf(HDC dc) {
  DeviceContext* context = findDc(dc);
  return context ? context->stretchMode : 0;
}

}  // namespace standin::gdi

using namespace standin::gdi;

HDC WINAPI CreateCompatibleDC(HDC reference) {
  return standin::entry<HDC>(nullptr, [&]() -> HDC {
    std::lock_guard<std::mutex> lock(gdiLock());
    if (reference && !findDc(reference)) return nullptr;
    ULONG_PTR handle = registry().newHandle();
    registry().dcs[handle].selected = kStockBitmap;
    return reinterpret_cast<HDC>(handle);
  });
}

// The selected bitmap survives its DC and can be selected elsewhere.
BOOL WINAPI DeleteDC(HDC dc) {
  return standin::entry<BOOL>(FALSE, [&]() -> BOOL {
    std::lock_guard<std::mutex> lock(gdiLock());
    DeviceContext* context = findDc(dc);
    if (!context) return FALSE;
    if (DibSection* bitmap = findBitmap(context->selected)) bitmap->selectedIn = nullptr;
    registry().dcs.erase(reinterpret_cast<ULONG_PTR>(dc));
    return TRUE;
  });
}

// Pixels start zeroed. Sections over a file mapping are not supported.
HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
  return standin::entry<HBITMAP>(nullptr, [&]() -> HBITMAP {
    std::lock_guard<std::mutex> lock(gdiLock());
    if (bits) *bits = nullptr;
    if ((dc && !findDc(dc)) || section || offset) return nullptr;
    auto format = DibFormat::describe(info, usage);
    // A 32-bit process cannot hold much more than this in one piece.
    constexpr int64_t kLargestImage = int64_t{1} << 29;
    if (!format || static_cast<int64_t>(format->stride) * format->height > kLargestImage) return nullptr;
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[format->imageSize()]());
    if (!pixels) return nullptr;
    // Made whole before it is registered: a failure on the way leaves no
    // half-made bitmap behind.
    DibSection bitmap;
    bitmap.format = *format;
    if (format->bitCount == 8) {
      bitmap.colors.assign(format->colors, format->colors + format->colorCount);
      bitmap.format.colors = bitmap.colors.data();
    } else {
      bitmap.format.colors = nullptr;
      bitmap.format.colorCount = 0;
    }
    bitmap.bits = std::move(pixels);
    ULONG_PTR handle = registry().newHandle();
    DibSection& registered = registry().bitmaps.emplace(handle, std::move(bitmap)).first->second;
    if (bits) *bits = registered.bits.get();
    return reinterpret_cast<HBITMAP>(handle);
  });
}

// A bitmap can be selected in one DC at a time, as on Windows.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
  return standin::entry<HGDIOBJ>(nullptr, [&]() -> HGDIOBJ {
    std::lock_guard<std::mutex> lock(gdiLock());
    DeviceContext* context = findDc(dc);
    if (!context) return nullptr;
    DibSection* bitmap = findBitmap(object);
    if (object != kStockBitmap && (!bitmap || (bitmap->selectedIn && bitmap->selectedIn != dc))) return nullptr;
    HGDIOBJ previous = context->selected;
    if (DibSection* old = findBitmap(previous)) old->selectedIn = nullptr;
    context->selected = object;
    if (bitmap) bitmap->selectedIn = dc;
    return previous;
  });
}

// Fails for a bitmap still selected in a DC, as Windows documents.
BOOL WINAPI DeleteObject(HGDIOBJ object) {
  return standin::entry<BOOL>(FALSE, [&]() -> BOOL {
    std::lock_guard<std::mutex> lock(gdiLock());
    if (object == kStockBitmap) return TRUE;
    DibSection* bitmap = findBitmap(object);
    if (!bitmap || bitmap->selectedIn) return FALSE;
    registry().bitmaps.erase(reinterpret_cast<ULONG_PTR>(object));
    return TRUE;
  });
}

int WINAPI SetStretchBltMode(HDC dc, int mode) {
  return standin::entry<int>(0, [&]() -> int {
    std::lock_guard<std::mutex> lock(gdiLock());
    DeviceContext* context = findDc(dc);
    if (!context || mode < BLACKONWHITE || mode > HALFTONE) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    int previous = context->stretchMode;
    context->stretchMode = mode;
    return previous;
  });
}

int WINAPI GetStretchBltMode(HDC dc) {
  return standin::entry<int>(0, [&]() -> int {
    std::lock_guard<std::mutex> lock(gdiLock());
    return stretchModeOf(dc);
  });
}

namespace {

// The entries start..start+count of the colour table of the DIB section in
// `dc`, cut to the table; null when there is none.
RGBQUAD* colorTableRange(HDC dc, UINT start, UINT& count) {
  DibSection* bitmap = targetOf(dc);
  if (!bitmap || bitmap->colors.empty() || start >= bitmap->colors.size()) return nullptr;
  count = std::min<UINT>(count, static_cast<UINT>(bitmap->colors.size()) - start);
  return bitmap->colors.data() + start;
}

}  // namespace

UINT WINAPI GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors) {
  return standin::entry<UINT>(0u, [&]() -> UINT {
    std::lock_guard<std::mutex> lock(gdiLock());
    RGBQUAD* table = colors ? colorTableRange(dc, start, count) : nullptr;
    if (!table) return 0;
    std::memcpy(colors, table, count * sizeof(RGBQUAD));
    return count;
  });
}

UINT WINAPI SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors) {
  return standin::entry<UINT>(0u, [&]() -> UINT {
    std::lock_guard<std::mutex> lock(gdiLock());
    RGBQUAD* table = colors ? colorTableRange(dc, start, count) : nullptr;
    if (!table) return 0;
    std::memcpy(table, colors, count * sizeof(RGBQUAD));
    return count;
  });
}

BOOL WINAPI GdiFlush() { return TRUE; }

int StandinLiveDcCount() {
  return standin::entry<int>(0, [&]() -> int {
    std::lock_guard<std::mutex> lock(gdiLock());
    return static_cast<int>(registry().dcs.size());
  });
}

int StandinLiveBitmapCount() {
  return standin::entry<int>(0, [&]() -> int {
    std::lock_guard<std::mutex> lock(gdiLock());
    return static_cast<int>(registry().bitmaps.size());
  });
}
