// The plug-ins the framework's tests load through the simulated host, by
// file name: the framework's test plug-in from the test-module folder, the
// collections next to the test program, as the host finds them next to
// itself.
#pragma once

#include <memory>
#include <string>

#include "kestrel-host/Plugin.h"
#include "kestrel-testing/FilledBuffer.h"
#include "kestrel-testing/TestFiles.h"

namespace kestrel::testing {

inline constexpr char kTestPluginFile[] = "kestrel-testplugin.mfx";
inline constexpr char kSwappedPluginFile[] = "kestrel-testplugin-swapped.mfx";
inline constexpr char kPointsFile[] = "kestrel-points.mfx";
inline constexpr char kRectanglesFile[] = "kestrel-rectangles.mfx";

inline std::string pluginPath(const std::string& fileName) {
  const bool testModule = fileName == kTestPluginFile || fileName == kSwappedPluginFile;
  return testModule ? testModuleFile(fileName) : pluginFile(fileName);
}

inline std::unique_ptr<host::Plugin> loadPlugin(const std::string& fileName) {
  return host::Plugin::load(pluginPath(fileName));
}

}  // namespace kestrel::testing
