#include "SurfaceLibrary.h"

#include <string>

#include "simhost/HostError.h"
#include "kestrel/host/Surface.h"

namespace kestrel::simhost {
namespace {

#if defined(_WIN32)
constexpr char kStandinFile[] = "MMFS2.dll";
#else
constexpr char kStandinFile[] = "libMMFS2.so";
#endif

HMODULE surfaceLibrary() {
  if (HMODULE loaded = GetModuleHandleA(kSurfaceLibraryModule)) {
    return loaded;
  }
  // Kept for the life of the process, as the host keeps its own.
  HMODULE module = LoadLibraryA(kStandinFile);
  if (module == nullptr) {
    throw HostError(std::string("the surface library ") + kStandinFile + " cannot be loaded");
  }
  return module;
}

template <typename Function>
bool bind(HMODULE module, const char* name, Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  return function != nullptr;
}

// Null unless every extension is there.
const WindowSurfaceHooks* bindHooks(HMODULE module) {
  static WindowSurfaceHooks hooks;
  const bool all = bind(module, "StandinMmfs2CreateWindowSurface", hooks.create) &&
                   bind(module, "StandinMmfs2DestroyWindowSurface", hooks.destroy) &&
                   bind(module, "StandinMmfs2Fill", hooks.fill) &&
                   bind(module, "StandinMmfs2SurfaceWidth", hooks.width) &&
                   bind(module, "StandinMmfs2SurfaceHeight", hooks.height) &&
                   bind(module, "StandinMmfs2ReadPixels", hooks.readPixels);
  return all ? &hooks : nullptr;
}

}  // namespace

const WindowSurfaceHooks* windowSurfaceHooks() {
  static const WindowSurfaceHooks* hooks = bindHooks(surfaceLibrary());
  return hooks;
}

}  // namespace kestrel::simhost
