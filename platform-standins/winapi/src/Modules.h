// The loaded modules, shared by the loader and the resource functions.
#pragma once

#include <vector>

#include "ResourceFile.h"

namespace standin {

// The resources of `module` (null: the program itself), or null when the
// handle is not a loaded module or the module carries no resources. Sets the
// last error on failure.
const std::vector<ResourceEntry>* resourcesOf(HMODULE module);

}  // namespace standin
