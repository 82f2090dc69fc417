// The MMFS2 stand-in's surface services as a plug-in gets them: bound by
// ordinal from the loaded library, through the binding file in the test
// program's folder. A program that includes this links the stand-in (so it
// is loaded) and kestrel-surface-binding.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "kestrel/SurfaceBinding.h"

namespace kestrel::testing {

inline const SurfaceServices& boundSurfaces() {
  static const SurfaceBinding binding = bindLoadedSurfaceLibrary(moduleFolder(nullptr));
  if (!binding.bound) {
    // Nothing a test checks means anything without the services.
    std::fprintf(stderr, "the MMFS2 stand-in cannot be bound: %s\n", binding.problem.c_str());
    std::abort();
  }
  return binding.services;
}

}  // namespace kestrel::testing
