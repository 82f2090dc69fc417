// The surface services this library defines, one mmfs2_<service> each, with
// the signatures of the host's table: a definition that strays from the table
// does not compile. They carry no exported name; the library exports them by
// ordinal only (cmake/SurfaceLibrary.cmake).
#pragma once

#include "kestrel/host/Surface.h"

#define MMFS2_DECLARE_SERVICE(name, convention, arguments, result, parameters) \
  extern "C" result convention mmfs2_##name parameters;
KESTREL_SURFACE_SERVICES(MMFS2_DECLARE_SERVICE)
#undef MMFS2_DECLARE_SERVICE
