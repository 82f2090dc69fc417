// How a module carries its resources on platforms without the PE format: the
// .res file that windres writes is embedded whole in the module
// (kestrel_add_resources, cmake/StandinResources.cmake) and described by a
// StandinEmbeddedResources exported under the name below, which FindResourceA
// looks up in the module with dlsym. The .res is the standard binary format:
// a sequence of entries, each a header naming the type and the name followed
// by the data in the Windows format of its type, so the functions that read
// resources parse exactly what they would on Windows.
#pragma once

#include "winapi/windows.h"

#define STANDIN_EMBEDDED_RESOURCES_SYMBOL "standinResources"

struct StandinEmbeddedResources {
  // The .res file's bytes, from `start` up to `end`; two addresses, so the
  // record is constant data of the module, complete before any code runs.
  const unsigned char* start;
  const unsigned char* end;
};
