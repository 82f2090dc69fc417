// No C++ exception leaves an entry point of the stand-ins: each scenario of
// calls runs again and again with the n-th allocation of the process (through
// operator new, which this program replaces) failing, for every n the calls
// reach. Each call must return, failed or not; afterwards, with nothing
// failing, the scenario's own clean-up must leave no DC, bitmap, menu or
// surface behind, so a call that failed half-way left nothing half-made.
#include <gtest/gtest.h>
#include <mmfs2/standin.h>
#include <winapi/standin.h>
#include <winapi/windows.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Dib.h"
#include "kestrel-testing/BoundSurfaces.h"
#include "NamedCases.h"

namespace {

// Allocations left before the one that fails; -1 while none is armed.
std::atomic<long> allocationsBeforeFailure{-1};

}  // namespace

// Every form of new and delete is replaced, the nothrow ones too: a block
// made by the runtime's own form and released through one of these (or the
// other way round) is a mismatch for AddressSanitizer, and a nothrow
// allocation that could not fail would leave its failure path untried.
void* operator new(size_t size) {
  if (allocationsBeforeFailure.load() >= 0 && allocationsBeforeFailure.fetch_sub(1) == 0) throw std::bad_alloc();
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Out of line, so that the compiler does not see free() meet what these
// operators new made and take it for a mismatch.
__attribute__((noinline)) void operator delete(void* block) noexcept { std::free(block); }
__attribute__((noinline)) void operator delete(void* block, size_t) noexcept { std::free(block); }
__attribute__((noinline)) void operator delete[](void* block) noexcept { std::free(block); }
__attribute__((noinline)) void operator delete[](void* block, size_t) noexcept { std::free(block); }
__attribute__((noinline)) void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
__attribute__((noinline)) void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

using kestrel::Surface;
using kestrel::testing::named_cases::operator<<;

// What a scenario made, for its clean-up. Room for it is made before any
// failure is armed, so that only the stand-ins' own allocations fail.
struct Made {
  Made() {
    menus.reserve(4);
    dcs.reserve(4);
    bitmaps.reserve(4);
    surfaces.reserve(4);
  }
  std::vector<HMENU> menus;
  std::vector<HDC> dcs;
  std::vector<HBITMAP> bitmaps;
  std::vector<Surface*> surfaces;
  HMODULE module = nullptr;
  bool window = false;
};

// What the scenarios draw, made once.
const kestrel::testing::dib::Dib& letters() {
  static const kestrel::testing::dib::Dib dib({"ABCD", "EFGH", "IJKL"}, 24, true);
  return dib;
}
const kestrel::testing::dib::DibInfo& eightBits() {
  static const kestrel::testing::dib::DibInfo info(5, -4, 8, kestrel::testing::dib::letterPalette());
  return info;
}

constexpr int32_t kWindow = 77;

struct Scenario {
  const char* name;
  std::function<void(Made&)> calls;
};

Surface* prototype(int32_t depth) {
  Surface* found = nullptr;
  kestrel::testing::boundSurfaces().surfacePrototype(&found, depth, 1, 0);
  return found;
}

const Scenario kScenarios[] = {
    {"Menus",
     [](Made& made) {
       HMENU bar = CreateMenu(), popup = CreatePopupMenu();
       made.menus = {bar, popup};
       AppendMenuA(popup, MF_STRING, 7, "seven");
       if (AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "popup")) made.menus = {bar};
       char text[16];
       GetMenuStringA(bar, 7, text, sizeof text, MF_BYCOMMAND);
       GetMenuState(bar, 0, MF_BYPOSITION);
       GetSubMenu(bar, 0);
     }},
    {"DibSectionsAndTransfers",
     [](Made& made) {
       HDC dc = CreateCompatibleDC(nullptr);
       made.dcs.push_back(dc);
       void* bits = nullptr;
       HBITMAP bitmap = CreateDIBSection(nullptr, eightBits().info(), DIB_RGB_COLORS, &bits, nullptr, 0);
       made.bitmaps.push_back(bitmap);
       HGDIOBJ previous = SelectObject(dc, bitmap);
       const kestrel::testing::dib::Dib& source = letters();
       SetDIBitsToDevice(dc, 0, 0, 4, 3, 0, 0, 0, 3, source.bits(), source.info(), DIB_RGB_COLORS);
       SetStretchBltMode(dc, HALFTONE);
       StretchDIBits(dc, 0, 0, 3, 2, 0, 0, 4, 3, source.bits(), source.info(), DIB_RGB_COLORS, SRCCOPY);
       RGBQUAD colors[4];
       GetDIBColorTable(dc, 0, 4, colors);
       SetDIBColorTable(dc, 0, 4, colors);
       if (previous) SelectObject(dc, previous);
     }},
    {"ModuleAndResources",
     [](Made& made) {
       made.module = LoadLibraryA("loader-test-module.mfx");
       GetProcAddress(made.module, "loaderTestAnswer");
       char path[256], text[64];
       GetModuleFileNameA(made.module, path, sizeof path);
       LoadStringA(made.module, 100, text, sizeof text);
       HRSRC resource = FindResourceA(made.module, MAKEINTRESOURCEA(20), RT_RCDATA);
       LockResource(LoadResource(made.module, resource));
       SizeofResource(made.module, resource);
       made.menus.push_back(LoadMenuA(made.module, MAKEINTRESOURCEA(30)));
     }},
    {"MessageBoxes",
     [](Made&) {
       StandinQueueMessageBoxAnswer(IDNO);
       MessageBoxA(nullptr, "a rather long text that no short string holds in place", "caption", MB_YESNO);
       StandinClearMessageBoxes();
     }},
    {"Surfaces",
     [](Made& made) {
       made.window = StandinMmfs2CreateWindowSurface(kWindow, 6, 5, 24) != nullptr;
       Surface* window = kestrel::testing::boundSurfaces().windowSurface(kWindow, 0);
       for (int32_t depth : {8, 32}) {
         Surface* surface = kestrel::testing::boundSurfaces().newSurface();
         made.surfaces.push_back(surface);
         kestrel::testing::boundSurfaces().createSurface(surface, 4, 3, prototype(depth));
         kestrel::testing::boundSurfaces().setUpSurface(surface, 1);
         kestrel::testing::boundSurfaces().setUp8BitSurface(surface, window, 0);
         HDC dc = kestrel::testing::boundSurfaces().getDC(surface);
         kestrel::testing::boundSurfaces().releaseDC(surface, dc);
         kestrel::testing::boundSurfaces().drawRectangle(surface, 0, 0, 3, 2, 0x00112233, 1, 0x00445566, TRUE);
         kestrel::testing::boundSurfaces().prepareArea(window, 0, 0, 4, 3, 0);
         kestrel::testing::boundSurfaces().blitArea(surface, window, 1, 1, 0, 0, 4, 3, 0, 1, 64, 0);
         kestrel::testing::boundSurfaces().markForRedraw(kWindow, nullptr);
       }
       StandinMmfs2Fill(window, 0x00808080);
       uint8_t pixels[6 * 5 * 3];
       StandinMmfs2ReadPixels(window, pixels, int32_t(sizeof pixels));
       StandinMmfs2CallLog();
     }},
};

class EntryPointTest : public ::testing::TestWithParam<Scenario> {
 protected:
  static void cleanUp(const Made& made) {
    for (HMENU menu : made.menus) DestroyMenu(menu);
    for (HDC dc : made.dcs) DeleteDC(dc);
    for (HBITMAP bitmap : made.bitmaps) DeleteObject(bitmap);
    for (Surface* surface : made.surfaces) kestrel::testing::boundSurfaces().deleteSurface(surface);
    if (made.module) FreeLibrary(made.module);
    if (made.window) StandinMmfs2DestroyWindowSurface(kWindow);
    StandinMmfs2ClearCallLog();  // else each run would log, and allocate, more than the last
  }

  struct Counts {
    int dcs = StandinLiveDcCount(), bitmaps = StandinLiveBitmapCount(), menus = StandinLiveMenuCount();
    int surfaces = StandinMmfs2LiveSurfaceCount();
    std::string text() const {
      return std::to_string(dcs) + " DCs, " + std::to_string(bitmaps) + " bitmaps, " + std::to_string(menus) +
             " menus, " + std::to_string(surfaces) + " surfaces";
    }
  };
};

TEST_P(EntryPointTest, EveryCallReturnsWhicheverAllocationFails) {
  const Scenario& scenario = GetParam();
  const Counts before;
  letters();
  eightBits();
  for (long failing = 0;; ++failing) {
    Made made;
    allocationsBeforeFailure = failing;
    ASSERT_NO_THROW(scenario.calls(made)) << "allocation " << failing << " failing";
    const bool reached = allocationsBeforeFailure.exchange(-1) < 0;
    cleanUp(made);
    ASSERT_EQ(Counts().text(), before.text()) << "with allocation " << failing << " failing";
    if (!reached) break;  // the calls made fewer allocations: every one has failed once
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, EntryPointTest, ::testing::ValuesIn(kScenarios),
                         kestrel::testing::named_cases::byName<Scenario>);

}  // namespace
