// The five plug-ins as an author installs them: copied from the build into a
// folder of their own, which holds no binding file unless a test writes one,
// and loaded from there. Each copy is a module of its own, with a binding of
// its own.
#pragma once

#include <string>

#include "kestrel-testing/PluginTests.h"

namespace kestrel::testing {

Plugins loadCopiedPlugins(const std::string& folder);

// The surface library of a test, loaded before the host loads its own, from
// `subfolder` of the test-module folder; null when it cannot be loaded.
HMODULE loadTestSurfaceLibrary(const std::string& subfolder);

}  // namespace kestrel::testing
