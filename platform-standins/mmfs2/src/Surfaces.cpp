// Lifetimes of surfaces. The stand-in keeps every live surface in a registry,
// so a service called on a destructed, deleted or foreign surface does
// nothing instead of touching freed memory.
#include <map>
#include <memory>
#include <new>
#include <unordered_set>

#include "CallLog.h"
#include "Guarded.h"
#include "mmfs2/standin.h"
#include "ServiceDefinitions.h"
#include "SurfacePixels.h"

using kestrel::Surface;

namespace mmfs2 {
namespace {

struct Registry {
  std::unordered_set<Surface*> surfaces;  // constructed or new, not yet gone
  std::map<int32_t, std::unique_ptr<Surface>> windows;
  Surface prototypes[3];
};

Registry& registry() {
  static Registry instance = [] {
    Registry r;
    const int32_t depths[3] = {8, 24, 32};
    for (int i = 0; i < 3; ++i) {
      r.prototypes[i].kind = Surface::Kind::Prototype;
      r.prototypes[i].depth = depths[i];
    }
    return r;
  }();
  return instance;
}

Surface* prototypeOf(int32_t depth) {
  for (Surface& prototype : registry().prototypes)
    if (prototype.depth == depth) return &prototype;
  return nullptr;
}

bool isPrototype(const Surface* surface) {
  const Surface* first = registry().prototypes;
  return surface >= first && surface < first + 3;
}

bool isWindow(const Surface* surface) {
  for (auto& [id, window] : registry().windows)
    if (window.get() == surface) return true;
  return false;
}

// Registered first: when that fails, nothing is made.
void construct(Surface* surface, Surface::Kind kind) {
  registry().surfaces.insert(surface);
  new (surface) Surface();
  surface->kind = kind;
}

void destruct(Surface* surface) {
  releasePixels(*surface);
  registry().surfaces.erase(surface);
  surface->~Surface();
}

Surface* windowSurface(int32_t windowId) {
  auto it = registry().windows.find(windowId);
  return it == registry().windows.end() ? nullptr : it->second.get();
}

}  // namespace

std::recursive_mutex& lock() {
  static std::recursive_mutex mutex;
  return mutex;
}

Surface* live(Surface* surface) {
  if (!surface) return nullptr;
  if (registry().surfaces.count(surface) || isPrototype(surface) || isWindow(surface)) return surface;
  return nullptr;
}

Surface* withPixels(Surface* surface) {
  Surface* s = live(surface);
  return s && s->hasPixels() ? s : nullptr;
}

}  // namespace mmfs2

using namespace mmfs2;

// Only the window's own surface (which = 0) exists in the stand-in.
Surface* KESTREL_STDCALL mmfs2_windowSurface(int32_t windowId, int32_t which) {
  return mmfs2::guarded<Surface*>(nullptr, [&]() -> Surface* {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("windowSurface(%d,%d)", windowId, which);
    return which == 0 ? windowSurface(windowId) : nullptr;
  });
}

// Constructing over a live surface releases its pixels first.
void KESTREL_STDCALL mmfs2_constructSurface(Surface* storage) {
  mmfs2::guarded([&] {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("construct()");
    if (!storage) return;
    if (registry().surfaces.count(storage)) destruct(storage);
    construct(storage, Surface::Kind::Storage);
  });
}

// For surfaces in caller storage only; heap surfaces go through
// mmfs2_deleteSurface.
void KESTREL_STDCALL mmfs2_destructSurface(Surface* surface) {
  mmfs2::guarded([&] {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("destruct()");
    if (registry().surfaces.count(surface) && surface->kind == Surface::Kind::Storage) destruct(surface);
  });
}

// 0 for a surface without pixels.
int32_t KESTREL_STDCALL mmfs2_surfaceDepth(Surface* surface) {
  return mmfs2::guarded<int32_t>(0, [&]() -> int32_t {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("depth()");
    Surface* s = live(surface);
    return s ? s->depth : 0;
  });
}

// One prototype per depth 8, 24 and 32, whatever the type and driver.
BOOL KESTREL_STDCALL mmfs2_surfacePrototype(Surface** prototype, int32_t depth, int32_t type, int32_t driver) {
  return mmfs2::guarded<BOOL>(FALSE, [&]() -> BOOL {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("prototype(%d,%d,%d)", depth, type, driver);
    Surface* found = prototypeOf(depth);
    if (prototype) *prototype = found;
    return found != nullptr;
  });
}

Surface* KESTREL_STDCALL mmfs2_newSurface() {
  return mmfs2::guarded<Surface*>(nullptr, [&]() -> Surface* {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("newSurface()");
    std::unique_ptr<void, void (*)(void*)> storage(::operator new(sizeof(Surface), std::nothrow),
                                                   [](void* unused) { ::operator delete(unused); });
    if (!storage) return nullptr;
    construct(static_cast<Surface*>(storage.get()), Surface::Kind::Heap);
    return static_cast<Surface*>(storage.release());
  });
}

void KESTREL_STDCALL mmfs2_deleteSurface(Surface* surface) {
  mmfs2::guarded([&] {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("deleteSurface()");
    if (!registry().surfaces.count(surface) || surface->kind != Surface::Kind::Heap) return;
    destruct(surface);
    ::operator delete(surface);
  });
}

// Prototypes and window surfaces keep what they are. The prototype is one of
// mmfs2_surfacePrototype's or any surface with pixels (the editor makes its
// temporary surfaces like the window's); the new pixels take its depth.
void KESTREL_STDCALL mmfs2_createSurface(Surface* surface, int32_t width, int32_t height, Surface* prototype) {
  mmfs2::guarded([&] {
    std::lock_guard<std::recursive_mutex> guard(lock());
    logCall("create(%d,%d)", width, height);
    Surface* s = live(surface);
    if (!s || s->inert || s->kind == Surface::Kind::Prototype || s->kind == Surface::Kind::Window ||
        !(isPrototype(prototype) || withPixels(prototype)))
      return;
    if (width <= 0 || height <= 0) {
      releasePixels(*s);
      s->inert = true;
      return;
    }
    createPixels(*s, prototype->depth, width, height, {});
  });
}

Surface* StandinMmfs2CreateWindowSurface(int32_t windowId, int32_t width, int32_t height, int32_t depth) {
  return mmfs2::guarded<Surface*>(nullptr, [&]() -> Surface* {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (width <= 0 || height <= 0 || !prototypeOf(depth)) return nullptr;
    auto window = std::make_unique<Surface>();
    window->kind = Surface::Kind::Window;
    if (!createPixels(*window, depth, width, height, {})) return nullptr;
    auto& windows = registry().windows;
    auto earlier = windows.find(windowId);
    if (earlier != windows.end()) {
      releasePixels(*earlier->second);
      earlier->second = std::move(window);
      return earlier->second.get();
    }
    try {
      return windows.emplace(windowId, std::move(window)).first->second.get();
    } catch (...) {
      releasePixels(*window);  // not taken: the map had no room for it
      throw;
    }
  });
}

BOOL StandinMmfs2DestroyWindowSurface(int32_t windowId) {
  return mmfs2::guarded<BOOL>(FALSE, [&]() -> BOOL {
    std::lock_guard<std::recursive_mutex> guard(lock());
    auto it = registry().windows.find(windowId);
    if (it == registry().windows.end()) return FALSE;
    releasePixels(*it->second);
    registry().windows.erase(it);
    return TRUE;
  });
}

int32_t StandinMmfs2LiveSurfaceCount() {
  return mmfs2::guarded<int32_t>(0, [&]() -> int32_t {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return static_cast<int32_t>(registry().surfaces.size());
  });
}
