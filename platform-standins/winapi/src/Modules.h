// The loaded modules, shared by the loader and the resource functions.
#pragma once

#include "winapi/resource_table.h"

namespace standin {

// The resource table of `module` (null: the program itself), or null when the
// handle is not a loaded module or the module carries no resources. Sets the
// last error on failure.
const StandinResourceTable* resourceTableOf(HMODULE module);

}  // namespace standin
