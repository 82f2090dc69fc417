// Binding the host's surface services at run time. The host has its surface
// library loaded (kSurfaceLibraryModule) before any plug-in; the services are
// bound from that module by ordinal, never by name, and never from a file
// loaded for the purpose. The ordinals are the host's: an integrator who has
// the host's documentation writes them in a binding file beside the plug-ins,
// one "service = ordinal" a line:
//
//   # MMFS2 ordinals of this host
//   windowSurface = 12
//   constructSurface = 13
//   ...
//
// Blank lines and lines starting with '#' are ignored. Every service of
// KESTREL_SURFACE_SERVICES is named exactly once, with a decimal ordinal from
// 1 to 65535, and no two services share one. A binding either binds every
// service or none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kestrel/Platform.h"
#include "kestrel/host/Surface.h"

namespace kestrel {

inline constexpr char kSurfaceOrdinalsFileName[] = "mmfs2-ordinals.txt";
// Larger is no binding file: the whole list takes under a kilobyte.
inline constexpr size_t kSurfaceOrdinalsFileLimit = 64 * 1024;

// The ordinal of each service, in the table's order.
struct SurfaceOrdinals {
  uint16_t of[kSurfaceServiceCount] = {};
};

// Reads a binding file's text into `ordinals`. "" when every service has its
// ordinal; otherwise what is wrong, e.g. `line 3: "blot" is not a surface
// service`, and `ordinals` is not to be used.
std::string parseSurfaceOrdinals(std::string_view text, SurfaceOrdinals& ordinals);

// Binds every service of `module` at its ordinal into `services`. "" when all
// are there; otherwise which ordinal the module does not export, and
// `services` is not to be used.
std::string bindSurfaceServices(HMODULE module, const SurfaceOrdinals& ordinals, SurfaceServices& services);

struct SurfaceBinding {
  bool bound = false;
  SurfaceServices services{};
  std::string problem;  // why nothing is bound
};

// The surface library this process has loaded, bound with the binding file
// in `folder` (with its trailing separator). Loads no library.
SurfaceBinding bindLoadedSurfaceLibrary(const std::string& folder);

// The folder of `module`'s file with its trailing separator, or "" when the
// module has no file name.
std::string moduleFolder(HMODULE module);

}  // namespace kestrel
